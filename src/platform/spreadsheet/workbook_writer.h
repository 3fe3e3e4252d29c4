// A workbook (.xlsx or .ods) written a row at a time, its sheets one after another:
// text cells as text, figures as numbers shown with the decimals their text has, a
// heading row, columns wide enough for what they hold. The file is made under a
// hidden name beside its own and takes its name only when it is whole: a run that
// fails leaves no half-written workbook, and an earlier file of that name stays as
// it was until then. Memory stays flat however many rows are written.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/spreadsheet/workbook_reader.h"

namespace paycalc {

struct WorkbookColumn {
  std::string heading;
  bool figure = false;  // a number (a field that is not a plain decimal is kept as text)
  int width = 10;       // in characters
};

class WorkbookWriter {
 public:
  // A failure, with the error number and the system's words for it, when the file
  // cannot be made.
  static Result<std::unique_ptr<WorkbookWriter>> Create(const std::string& path, WorkbookKind kind);
  // Removes the hidden file unless Commit gave it its name.
  virtual ~WorkbookWriter() = default;

  // A new sheet, after the ones before, with its heading row.
  virtual void BeginSheet(const std::string& name, std::span<const WorkbookColumn> columns) = 0;
  // The next row of the sheet: a field for each column (fewer: the rest are empty).
  virtual void Row(std::span<const std::string_view> fields) = 0;
  // Writes the workbook and gives it its name; a failure as for Create when it
  // cannot be written.
  virtual Outcome Commit() = 0;
};

// How many decimals a figure's text shows (12.50: 2), or -1 when it is not a plain
// decimal number (digits, at most one point, perhaps a minus).
int FigureDecimals(std::string_view text);

}  // namespace paycalc
