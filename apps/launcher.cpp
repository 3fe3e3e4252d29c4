/*
 * Takes one program from its raw arguments to its exit status. Help, version, the batch template
 * and a batch run each return before the settings file is merged; what remains is a headless or a
 * window run with the merged options. A batch run consults the settings file only for the printer,
 * and only when its pages go to one. Launch wraps it all, so a bad_alloc that gets this far ends
 * as an exit status.
 */
#include "launcher.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "batch_files.h"
#include "batch_template.h"
#include "build_info.h"
#include "command_line.h"
#include "help_text.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/settings_file.h"
#include "run_headless.h"
#include "run_support.h"
#include "run_window.h"

namespace paycalc {

namespace {

// The settings file read and its problems reported, one line each: they never stop
// the program.
Settings ReadReportedSettings(const char* program, const std::string& path) {
  std::vector<SettingsProblem> problems;
  Settings settings = ReadSettings(path, problems);
  for (const SettingsProblem& problem : problems) {
    // A problem without a line number, given as 0 or less, is reported against the file as a
    // whole.
    const std::string where = problem.line > 0 ? path + ", line " + std::to_string(problem.line) : path;
    std::fprintf(stderr, "%s: %s: %s (skipped)\n", program, where.c_str(), problem.what.c_str());
  }
  return settings;
}

// The printer --pages printer sends to: --printer's, else the settings file's.
std::string BatchPrinter(const Options& options) {
  if (options.printerGiven) return options.printer;
  std::vector<SettingsProblem> problems;
  // Problems in the file are collected but not printed here. No merge has happened on this path,
  // so options.printer is still the default when the file names none.
  return ReadSettings(SettingsPath(), problems).printer.value_or(options.printer);
}

// The caller must have checked that options.batch is set, since it is dereferenced without a test.
int RunBatch(const char* program, Edition edition, const Options& options) {
  BatchRequest request;
  request.sheet = *options.batch;
  request.out = options.out;
  request.pages = options.pages;
  if (options.pages == "printer") request.printer = BatchPrinter(options);
  request.printerStallMs = options.printerStallMs;
  request.jobs = options.jobs;
  request.sheetName = options.sheet.value_or("");
  request.encoding = options.encoding;
  request.byteOrderMark = options.byteOrderMark;
  return RunBatchFiles(program, edition, request);
}

int LaunchProgram(Edition edition, int argc, char** argv) {
  SetEdition(edition);
  FailWritesInsteadOfSignals();
  // Every message starts with the program's own name, not the path it was started by.
  const std::string programName = ProgramName(argc > 0 ? argv[0] : "paycalc");
  // Points into programName, which therefore has to stay alive and unchanged until this function
  // returns.
  const char* program = programName.c_str();
  NameOutOfMemoryLine(programName);
  // An argc of 0 gives an empty list instead of stepping past the end of argv. The views refer to
  // argv's own strings, without a copy.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine line = ParseCommandLine(arguments);
  if (!line.usage.empty()) return Usage(program, line.usage);
  Options& options = line.options;
  SetReportProgram(programName);
  // Answered before the combinations are checked, so "--help --jobs 2" prints the help although
  // --jobs lacks --batch.
  if (options.help) {
    std::printf(HelpText, program, EditionLetter(edition));
    return 0;
  }
  if (options.version) {
    std::printf("%s (pay and tax calculator, edition %c) %s\n", program, EditionLetter(edition), BuildVersion);
    if (*BuildRevision) std::printf("built from source revision %s\n", BuildRevision);
    return 0;
  }
  if (const std::string wrong = CheckCombination(options); !wrong.empty()) return Usage(program, wrong);
  if (options.batchTemplate) return WriteBatchTemplate(program, *options.batchTemplate);
  if (options.batch) return RunBatch(program, edition, options);
  const std::string settingsPath = SettingsPath();
  MergeSettings(options, ReadReportedSettings(program, settingsPath), settingsPath);
  // After this, a window run is sure to have no --keys, --screenshot, --at or --record.
  if (const std::string wrong = CheckWindowOrHeadless(options); !wrong.empty()) return Usage(program, wrong);
  return options.headless ? RunHeadless(program, options) : RunWindow(program, edition, options);
}

}  // namespace

int Launch(Edition edition, int argc, char** argv) try {
  // Before anything is opened: no file of ours may become standard error.
  OpenMissingStandardDescriptors();
  return LaunchProgram(edition, argc, argv);
} catch (const std::bad_alloc&) {
  // The stack is already unwound here and programName is gone, which is why the name was handed to
  // NameOutOfMemoryLine early in the run.
  return ReportOutOfMemory();
}

}  // namespace paycalc
