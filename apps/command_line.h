// The command line and the settings file, read into the options of a run: pure
// functions of their text, so that what a command line and a settings file give is
// tested as a table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/printer/printer_destination.h"
#include "platform/printer/printer_link.h"
#include "platform/settings_file.h"
#include "platform/spreadsheet/text_encoding.h"

namespace paycalc {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool mono = false;
  bool smooth = false;
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the screen
  std::optional<std::string> keys;
  std::optional<std::string> screenshot;
  std::optional<std::string> at;
  std::optional<std::string> record;
  std::string printer = DefaultPrinterDestination;  // as given, or from the settings file
  int printerStallMs = DefaultPrinterStallMs;
  std::optional<std::string> batch;
  std::optional<std::string> out;
  std::optional<std::string> sheet;          // --sheet: a workbook's sheet by name
  std::optional<TextEncoding> encoding;      // --encoding of a CSV list
  bool byteOrderMark = false;                // --bom: the CSV sheets begin with the mark
  std::optional<std::string> batchTemplate;  // --batch-template FILE
  std::optional<int> jobs;
  std::optional<std::string> pages;
  bool desktop = false;     // started from a menu entry
  bool responsive = false;  // a waiting key ends the waits that only hold the user up
  // Given on the command line, which then wins over the settings file.
  bool printerGiven = false;
  bool scaleGiven = false;
  // Where a printer from the settings file came from, and what is used when it
  // cannot be opened ("" when the printer was not from the file).
  std::string printerSource;
  std::string printerFallback;
  std::string firstArgument;
  bool haveFirstArgument = false;
};

// The options the arguments (without the program's name) give, or in `usage` what
// is wrong with them, one line without the program's name.
struct CommandLine {
  Options options;
  std::string usage;
};
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// What is wrong with options that go together only in some runs ("" when nothing),
// checked after --help and --version have had their turn; the options of a headless
// run without --headless once the settings file is read.
std::string CheckCombination(const Options& options);
std::string CheckWindowOrHeadless(const Options& options);

// The settings file's settings as the defaults of what the command line left out;
// `path` names the file in where a printer came from.
void MergeSettings(Options& options, const Settings& settings, const std::string& path);

// Whether path ends in `ending` (lower case), in any case.
bool HasEnding(const std::string& path, std::string_view ending);

}  // namespace paycalc
