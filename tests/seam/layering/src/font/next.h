#pragma once
#include_next <tax/tax_sheet.h>
