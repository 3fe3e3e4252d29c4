// A run on the virtual clock, with key scripts, screenshots and records.
#pragma once

#include "command_line.h"

namespace paycalc {

int RunHeadless(const char* program, const Options& options);

}  // namespace paycalc
