// What the run modes share: the program's name in reports, where the picture is
// looked for, the usage report, the printer of a run, the end signals and the
// guard that turns the program's end into an exit code.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "common/result.h"
#include "platform/printer_port.h"

namespace paycalc {

// The program's file name, without the folder it was started from.
std::string ProgramName(const char* path);

// Where LOGO.PIC is looked for when the current directory has none.
std::vector<std::string> DataFolders();

// Reports a wrong command line; gives the exit code, EX_USAGE.
int Usage(const char* program, const std::string& message);

// The printer destination. A failure is said in one line, and its number is the
// exit code (the error number, or EX_USAGE for a destination that is wrong). Each
// page it keeps as files is reported on standard error and to shown (the window's
// title), when given.
Result<std::unique_ptr<PrinterPort>> OpenPrinter(const char* program, const Options& options,
                                                 std::function<void(const std::string&)> shown = {});

// Runs the program on the installed host: its exit code.
int RunGuarded(const std::string& firstArgument);
// Says that memory ran out, in a line made while there was memory; gives ENOMEM.
int ReportOutOfMemory();
// Puts the program's name before the out-of-memory line.
void NameOutOfMemoryLine(const std::string& programName);

// The signals end the run cleanly at its next wait.
void EndCleanlyOn(std::initializer_list<int> signals);
// A printer or output that goes away, or a file grown past the size limit, is a
// failed write reported with its error number, never a silent death by signal.
void FailWritesInsteadOfSignals();

}  // namespace paycalc
