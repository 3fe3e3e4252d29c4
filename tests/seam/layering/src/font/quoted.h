#pragma once
#include "tax/tax_sheet.h"
