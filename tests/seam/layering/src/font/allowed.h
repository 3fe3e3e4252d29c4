#pragma once
// What a font file may include: its own folder (by either name), the folders below it,
// and system and library headers.
#include <common/amount.h>
#include <sys/stat.h>

#include <vector>

#include "common/amount.h"
#include "font/glyph_table.h"
#include "glyph_table.h"
