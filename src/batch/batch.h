// Batch sheets: a whole staff list computed at once, without a window. Each row of
// the input is what a user would type into the name entry and the person's form; it
// goes through the dialogue's checks and, when they all accept it, comes out as the
// amounts the tax sheet shows.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>

#include "common/edition.h"

namespace paycalc {

// Exit statuses of a batch run.
inline constexpr int BatchAllComputed = 0;
inline constexpr int BatchRowsRefused = 1;
inline constexpr int BatchUnreadable = 2;

// Reads the UTF-8 sheet from `in` (header name,grade,pay,allowance,status,spouse,
// dependants,higher_rate,deduction_a,deduction_b), writes one line per accepted row
// to `out` under its own header, one line "line N: COLUMN: REASON" per refused row
// to `err`, and last of all "rows computed: N, rows refused: M" to `err`. Returns BatchAllComputed, BatchRowsRefused
// when any row was refused, or BatchUnreadable when the input cannot be read or its header is not the one above
// (nothing is written to `out` then).
//
// The sheet is cut into blocks of at most `blockSize` characters at row ends (less
// with many jobs) and the blocks are computed on `jobs` threads; what is written,
// and the line numbers in it, are the same for any jobs and block size. Memory
// grows with the jobs and the block size (and a row longer than a block), not with
// the sheet.
struct BatchOptions {
  static constexpr std::size_t DefaultBlockSize = 256 * 1024;
  static constexpr int MaxJobs = 64;
  int jobs = 1;
  std::size_t blockSize = DefaultBlockSize;
};
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, Edition edition, const BatchOptions& options = {});

}  // namespace paycalc
