// A --batch run on files: the sheet read from its path (a CSV list, a workbook, or
// standard input for "-"), the sheets written whole to --out (CSV or, by the
// extension, a workbook) or streamed to standard output, the pages to --pages, each
// output checked against the input and the others before anything is written.
#pragma once

#include <optional>
#include <string>

#include "common/edition.h"
#include "platform/spreadsheet/text_encoding.h"

namespace paycalc {

struct BatchRequest {
  std::string sheet;                 // --batch
  std::optional<std::string> out;    // --out
  std::optional<std::string> pages;  // --pages: FILE.pdf or printer
  std::string printer;               // where --pages printer sends the pages
  int printerStallMs = 0;
  std::optional<int> jobs;
  std::string sheetName;                 // --sheet: a workbook's sheet; empty: the first
  std::optional<TextEncoding> encoding;  // --encoding of a CSV list; none: as its first bytes show
  bool byteOrderMark = false;            // --bom: the CSV sheets begin with the mark
};

// The exit code: the run's status (0, 1, 2), 64 for outputs that name the input or
// each other, else the error number of what could not be written.
int RunBatchFiles(const char* program, Edition edition, const BatchRequest& request);

}  // namespace paycalc
