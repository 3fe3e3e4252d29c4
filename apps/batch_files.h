// A --batch run on files: the sheet read from its path, the sheets written whole to
// --out (or streamed to standard output), the pages to --pages, each output checked
// against the input and the others before anything is written.
#pragma once

#include <optional>
#include <string>

#include "common/edition.h"

namespace paycalc {

struct BatchRequest {
  std::string sheet;                 // --batch
  std::optional<std::string> out;    // --out
  std::optional<std::string> pages;  // --pages: FILE.pdf or printer
  std::string printer;               // where --pages printer sends the pages
  int printerStallMs = 0;
  std::optional<int> jobs;
};

// The exit code: the run's status (0, 1, 2), 64 for outputs that name the input or
// each other, else the error number of what could not be written.
int RunBatchFiles(const char* program, Edition edition, const BatchRequest& request);

}  // namespace paycalc
