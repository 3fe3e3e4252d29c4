// --out FILE.xlsx or FILE.ods: the sheets a batch run writes, and the rows it
// refuses with their reasons, as a workbook. The run writes its sheets as CSV lines
// and its refusals as report lines; this takes both as they come and puts them in
// the workbook's two sheets, which is written whole under its name at the end.
#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/spreadsheet/workbook_writer.h"

namespace paycalc {

class BatchWorkbookOut {
 public:
  // A failure, with the error number and the system's words for it, when the file
  // cannot be made.
  static Result<std::unique_ptr<BatchWorkbookOut>> Create(const std::string& path, WorkbookKind kind);
  ~BatchWorkbookOut();

  // Where the run writes its sheets.
  std::ostream& Sheets() { return sheets_; }
  // Where the run writes its reports: passed on to `reports`, the refusals kept.
  std::streambuf* Reports(std::streambuf* reports);
  // Adds the refused rows' sheet and writes the workbook under its name; a failure
  // as for Create.
  Outcome Finish();

  class Lines;

 private:
  BatchWorkbookOut(std::unique_ptr<WorkbookWriter> writer, std::FILE* refusals);
  void SheetLine(const std::string& line);

  std::unique_ptr<WorkbookWriter> writer_;
  std::FILE* refusals_;
  std::unique_ptr<Lines> sheetLines_;
  std::unique_ptr<Lines> reportLines_;
  std::ostream sheets_;
  bool headingRead_ = false;
  int refusalsError_ = 0;
  std::vector<std::string> fields_;
  std::vector<std::string_view> views_;
};

}  // namespace paycalc
