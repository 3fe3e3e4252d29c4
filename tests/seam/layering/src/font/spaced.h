#pragma once
// clang-format off
  #  include   <tax/tax_sheet.h>
// clang-format on
