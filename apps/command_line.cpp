/*
 * Turns argument text into Options, checks which options may stand together, and fills what was
 * left open from the settings file. ParseCommandLine runs first and stops at the first mistake;
 * the two checks return a message, empty when all is well. MergeSettings relies on the marks
 * parsing leaves, such as printerGiven and scaleGiven, to tell a value the user gave from a
 * default.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <limits>
#include <utility>

#include "batch/batch.h"
#include "platform/spreadsheet/workbook_reader.h"

namespace paycalc {

namespace {

// The whole number the text is, when it lies from low to high.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
  int n = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, n);
  // The whole text must be the number: "2.5" stops at the point and "" has no digits, so both give
  // nothing, as does a number too large for int.
  if (error != std::errc() || stop != end || n < low || n > high) return std::nullopt;
  return n;
}

}  // namespace

bool HasEnding(const std::string& path, std::string_view ending) {
  // A name that is nothing but the ending does not count: ".png" fails, "a.png" passes.
  if (path.size() <= ending.size()) return false;
  std::string end = path.substr(path.size() - ending.size());
  // The cast matters for bytes above 127, such as UTF-8 text: tolower is undefined for negative
  // values other than EOF.
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ending;
}

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  Options& options = line.options;
  // These stay text until the loop ends, so when an option is repeated only its last value is
  // checked.
  std::optional<std::string> printer, scale, printerStall, jobs, encoding;
  const std::pair<std::string_view, std::optional<std::string>*> valueOptions[] = {
      {"--keys", &options.keys},
      {"--screenshot", &options.screenshot},
      {"--at", &options.at},
      {"--record", &options.record},
      {"--printer", &printer},
      {"--scale", &scale},
      {"--batch", &options.batch},
      {"--out", &options.out},
      {"--sheet", &options.sheet},
      {"--encoding", &encoding},
      {"--batch-template", &options.batchTemplate},
      {"--jobs", &jobs},
      {"--pages", &options.pages},
      {"--printer-timeout", &printerStall}};
  const std::pair<std::string_view, bool*> flags[] = {{"--help", &options.help},
                                                      {"-h", &options.help},
                                                      {"--version", &options.version},
                                                      {"--headless", &options.headless},
                                                      {"--mono", &options.mono},
                                                      {"--smooth", &options.smooth},
                                                      {"--fullscreen", &options.fullscreen},
                                                      {"--desktop", &options.desktop},
                                                      {"--bom", &options.byteOrderMark},
                                                      {"--responsive", &options.responsive}};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    const auto valued = std::find_if(std::begin(valueOptions), std::end(valueOptions),
                                     [&](const auto& option) { return option.first == arg; });
    const auto flag =
        std::find_if(std::begin(flags), std::end(flags), [&](const auto& option) { return option.first == arg; });
    if (valued != std::end(valueOptions)) {
      // The next argument is taken as the value whatever it looks like: "--out --bom" names a file
      // "--bom" and leaves the flag unset.
      if (i + 1 >= arguments.size()) {
        line.usage = std::string(arg) + " needs a value";
        return line;
      }
      *valued->second = std::string(arguments[++i]);
    } else if (flag != std::end(flags)) {
      *flag->second = true;
    } else if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      line.usage = "unknown option " + std::string(arg);
      return line;
    } else if (!options.haveFirstArgument) {
      // Anything that is neither a known option nor longer than two characters with a leading "--"
      // lands here, so "-x" and a bare "--" count as plain arguments. The first is kept and later
      // ones are passed over.
      options.firstArgument = arg;
      options.haveFirstArgument = true;
    }
  }
  // Values are checked in a fixed order, not the order typed: with a bad --scale and a bad --jobs,
  // the message is about --scale.
  if (scale) {
    const auto n = WholeNumber(*scale, 1, 8);
    if (!n) {
      line.usage = "--scale takes a whole number from 1 to 8";
      return line;
    }
    options.scale = *n;
    options.scaleGiven = true;
  }
  if (printerStall) {
    const auto n = WholeNumber(*printerStall, 1, std::numeric_limits<int>::max());
    if (!n) {
      line.usage = "--printer-timeout takes a whole number of milliseconds from 1";
      return line;
    }
    options.printerStallMs = *n;
  }
  if (jobs) {
    options.jobs = WholeNumber(*jobs, 1, BatchOptions::MaxJobs);
    if (!options.jobs) {
      line.usage = "--jobs takes a whole number from 1 to " + std::to_string(BatchOptions::MaxJobs);
      return line;
    }
  }
  if (encoding) {
    options.encoding = TextEncodingNamed(*encoding);
    if (!options.encoding) {
      line.usage = "--encoding takes utf-8 or cp874";
      return line;
    }
  }
  if (printer) {
    options.printer = *printer;
    options.printerGiven = true;
  }
  return line;
}

std::string CheckCombination(const Options& options) {
  if ((options.out || options.jobs || options.sheet || options.encoding || options.byteOrderMark) && !options.batch) {
    return "--out, --jobs, --sheet, --encoding and --bom go with --batch";
  }
  if (options.batchTemplate && options.batch) return "--batch-template goes without --batch";
  // Without --out the mark is accepted here, since there is no file name to judge.
  if (options.byteOrderMark && options.out && WorkbookKindOf(*options.out)) {
    return "--bom goes with a CSV --out, not a workbook";
  }
  if (options.screenshot && !HasEnding(*options.screenshot, ".png")) {
    return "--screenshot writes PNG pictures only, and " + *options.screenshot + " does not end in .png";
  }
  if (options.batch) {
    if (options.pages && *options.pages != "printer" && !HasEnding(*options.pages, ".pdf")) {
      return "--pages with --batch takes FILE.pdf or printer, and " + *options.pages + " does not end in .pdf";
    }
    // An empty optional also differs from "printer", so --printer in a batch run is refused when
    // --pages is missing, not only when it names a PDF file.
    if (options.printerGiven && options.pages != "printer") return "--printer goes with --pages printer in --batch";
  }
  return "";
}

std::string CheckWindowOrHeadless(const Options& options) {
  const bool headlessOnly = options.keys || options.screenshot || options.at || options.record;
  if (headlessOnly && !options.headless) return "--keys, --screenshot, --at and --record go with --headless";
  return "";
}

void MergeSettings(Options& options, const Settings& settings, const std::string& path) {
  // The command line can only switch these on, so false means "not given" and the file may decide.
  // A flag that is already true is never switched off by the file.
  if (!options.mono) options.mono = settings.mono.value_or(false);
  if (!options.fullscreen) options.fullscreen = settings.fullscreen.value_or(false);
  if (!options.smooth) options.smooth = settings.smooth.value_or(false);
  // A menu entry is for work, not for the reference timing: responsive unless the
  // file says no.
  if (!options.responsive) options.responsive = settings.responsive.value_or(options.desktop);
  if (!options.scaleGiven && settings.scale) options.scale = *settings.scale;
  // The pages folder: --pages, the file's, or for a menu entry the documents folder.
  const std::string menuPages = options.desktop ? "@documents" : "";
  // The first source that has a value wins, even an empty one: an empty --pages hides the file's
  // folder and the menu entry's, and the printer below is then left alone.
  std::string pages = options.pages.value_or(settings.pages.value_or(menuPages));
  const bool pagesFromFile = !options.pages && settings.pages;
  // The destination with neither file nor options considered: the default printer, or
  // "pdf:@documents" for a menu entry. It becomes the fallback on every merge, whatever the
  // printer's source.
  const std::string plain = menuPages.empty() ? std::string(DefaultPrinterDestination) : "pdf:" + menuPages;
  if (!options.printerGiven && settings.printer) {
    options.printer = *settings.printer;
    options.printerSource = path + ", line " + std::to_string(settings.printerLine);
  }
  // The pages folder only replaces the default destination, so this must come after the file's
  // printer is applied. With --pages out and no other printer, the result is "pdf:out"; a
  // different printer named in the file or by --printer stays.
  if (options.printer == DefaultPrinterDestination && !pages.empty()) {
    options.printer = "pdf:" + pages;
    if (pagesFromFile) options.printerSource = path + ", line " + std::to_string(settings.pagesLine);
  }
  options.printerFallback = plain;
}

}  // namespace paycalc
