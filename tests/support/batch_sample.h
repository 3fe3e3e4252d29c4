// A generated staff list for measuring and checking batch runs: every grade and pay
// rung, allowances, family statuses, dependants and deductions with and without
// decimals, ASCII and Thai names (some quoted), and about one row in three refused
// for one of the reasons the form gives. The same seed always gives the same sheet.
#pragma once

#include <cstdint>
#include <string>

namespace paycalc {

// The header line and `rows` rows, each ending in a line break.
std::string BatchSampleSheet(long rows, std::uint64_t seed = 1);

// One row (without its line break) of the sample sheet.
std::string BatchSampleRow(std::uint64_t& state);

// A staff list as a Thai office has it: every name a Thai given name and family
// name (4 to 32 codes, 3 to 21 cells), the same grades, rungs, amounts and decimals
// as the sample sheet, and one row in five refused (a few of them for a name too
// wide for the field).
std::string ThaiStaffSheet(long rows, std::uint64_t seed = 1);
std::string ThaiStaffRow(std::uint64_t& state);

}  // namespace paycalc
