// The program's run: start-up, the main menu loop, the exit.
#pragma once

#include <string>

namespace paycalc {

// Runs the program on the installed host. firstArgument is the command line's first
// argument ("" when absent). Returns the exit code, or ends through ProgramEnd.
int RunProgram(const std::string& firstArgument);

}  // namespace paycalc
