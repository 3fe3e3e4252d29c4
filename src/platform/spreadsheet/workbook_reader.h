// A staff list kept as a workbook (.xlsx or .ods): one of its sheets read as
// comma-separated text, one line per sheet row, so that it goes through the same
// reading and checks as a list saved as CSV, and a row's line number is its row in
// the sheet. Numbers come as the decimal text the cell stores (4.305E4 as 43050), a
// formula as the value last worked out, text as it is.
//
// The whole sheet is checked before its first line is given: an archive or sheet
// that cannot be read, or is larger than a sheet can be, is refused at opening with
// one reason, and nothing of it is read as rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>

#include "common/result.h"

namespace paycalc {

enum class WorkbookKind { Xlsx, Ods };

// The kind a file name's extension says (.xlsx, .ods, in any case); none for others.
std::optional<WorkbookKind> WorkbookKindOf(std::string_view path);

class ZipArchive;

class WorkbookSheetText : public std::streambuf {
 public:
  ~WorkbookSheetText() override;
  // Empty, or why reading stopped (the stream then fails).
  const std::string& Fault() const { return fault_; }

  struct State;

 protected:
  int_type underflow() override;

 private:
  friend Result<std::unique_ptr<WorkbookSheetText>> OpenSheetText(std::unique_ptr<ZipArchive>, WorkbookKind,
                                                                  const std::string&);
  explicit WorkbookSheetText(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
  std::string fault_;
};

// The sheet named `sheetName` (the first when empty) of the workbook at `path`, or
// why it cannot be read (error number 0).
Result<std::unique_ptr<WorkbookSheetText>> OpenWorkbookSheet(const std::string& path, WorkbookKind kind,
                                                             const std::string& sheetName);
// The same from the workbook's bytes, which must outlive the result.
Result<std::unique_ptr<WorkbookSheetText>> OpenWorkbookSheet(std::span<const std::uint8_t> bytes, WorkbookKind kind,
                                                             const std::string& sheetName);
// The same, the kind told by the parts the archive holds (bytes that came without a
// file name, from a pipe): content.xml for an .ods, xl/workbook.xml for an .xlsx.
Result<std::unique_ptr<WorkbookSheetText>> OpenWorkbookSheet(std::span<const std::uint8_t> bytes,
                                                             const std::string& sheetName);

// Whether bytes begin as a zip archive does (its first member's header), as every
// workbook does and no staff list's text can.
bool LooksLikeZip(std::string_view start);

}  // namespace paycalc
