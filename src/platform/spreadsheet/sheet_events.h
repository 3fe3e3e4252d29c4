// The events of one sheet's XML turned into the sheet's rows: a reader per kind of
// workbook, each on a SheetRows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/spreadsheet/sheet_rows.h"
#include "platform/spreadsheet/xml_events.h"
#include "platform/spreadsheet/zip_member.h"

namespace paycalc {

class SheetEvents : public XmlEvents {
 public:
  // After the whole part: empty, or why it held no sheet to read (the one asked for
  // is not in it).
  virtual std::string Missing() const { return {}; }
};

// What an .xlsx workbook gives before its sheet is read: the member that holds the
// sheet, and the shared strings its cells refer to.
struct XlsxBook {
  std::string sheetMember;
  std::string sharedText;
  std::vector<std::uint32_t> sharedEnds;  // the end of each string in sharedText
};

// The shared strings are kept up to this size, text and index together: the names of
// half a million staff, within the memory of a batch run.
inline constexpr std::size_t MaxSharedStringBytes = 24 * 1024 * 1024;

// The member of an .xlsx workbook that names its sheets.
inline const std::string XlsxWorkbookMember = "xl/workbook.xml";

// Finds the sheet named `sheetName` (the first sheet when empty) and reads the
// shared strings; a failure (error number 0) says why the workbook cannot be read.
Outcome ReadXlsxBook(ZipArchive& archive, const std::string& sheetName, XlsxBook& book);
std::unique_ptr<SheetEvents> XlsxSheetEvents(const XlsxBook& book, SheetRows& rows);

// The member of an .ods workbook that holds its sheets; a failure (error number 0)
// says why the archive is not one.
Outcome CheckOdsBook(ZipArchive& archive);
inline const std::string OdsContentMember = "content.xml";
// The table named `sheetName` (the first when empty) of content.xml.
std::unique_ptr<SheetEvents> OdsSheetEvents(const std::string& sheetName, SheetRows& rows);

}  // namespace paycalc
