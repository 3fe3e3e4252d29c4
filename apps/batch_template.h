// --batch-template FILE: an empty staff list to fill in, with the header and one
// example row, as a CSV file or a workbook (.xlsx, .ods) by the name's extension.
#pragma once

#include <string>

namespace paycalc {

// 0, or the exit status after a line on standard error.
int WriteBatchTemplate(const char* program, const std::string& path);

}  // namespace paycalc
