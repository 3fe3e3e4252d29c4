// The words of a batch run's progress line.
#pragma once

#include <cstdint>
#include <string>

#include "batch/batch.h"

namespace paycalc {

// "1,200 rows done, 3 refused, 1,197 pages written, 850 rows/s, 0:14 left": the
// pages only when pages are made, the rate once some time has passed, the time left
// only when the sheet's size is known (sheetBytes > 0) and some of it has been read.
std::string DescribeProgress(const BatchProgress& progress, bool withPages, double seconds, std::uint64_t sheetBytes);

}  // namespace paycalc
