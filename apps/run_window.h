// A run in the window.
#pragma once

#include "command_line.h"
#include "common/edition.h"

namespace paycalc {

int RunWindow(const char* program, Edition edition, const Options& options);

}  // namespace paycalc
