// Workbooks made in a test: a zip archive of given members, and .xlsx and .ods
// workbooks whose one sheet holds given rows of cells, written as a spreadsheet
// saves them (figures as number cells, text as text), so that reading can be
// checked against the rows they were made from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/spreadsheet/workbook_reader.h"

namespace paycalc::testing {

struct ZipMemberSpec {
  std::string name;
  std::string data;
  bool stored = false;  // not deflated
};
std::vector<std::uint8_t> BuildZip(const std::vector<ZipMemberSpec>& members);

using SheetCells = std::vector<std::vector<std::string>>;

// An .xlsx with the sheet XML as given (and shared strings when not empty).
std::vector<std::uint8_t> XlsxWithSheetXml(const std::string& sheetXml, const std::string& sharedStringsXml = "");
// An .ods whose content.xml is as given.
std::vector<std::uint8_t> OdsWithContentXml(const std::string& contentXml);

// The rows as a workbook's first sheet: a field that is a plain decimal number as
// a number cell holding that text, others as text (in .xlsx, the texts in the
// shared strings table).
std::vector<std::uint8_t> XlsxOfRows(const SheetCells& rows);
std::vector<std::uint8_t> OdsOfRows(const SheetCells& rows);

// The records of a CSV text (quoted fields unquoted), a record a line.
SheetCells CsvRecords(const std::string& csv);
// The records written back as CSV, a line each.
std::string CsvOfRecords(const SheetCells& rows);

// UTF-8 text in the Thai Windows code page (every character of the text must have one).
std::string Cp874Of(const std::string& utf8);

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A sheet of a workbook file as the reader hands it to the batch, or "refused: "
// and the reader's reason.
std::string SheetTextOf(const std::string& path, WorkbookKind kind, const std::string& sheet);

}  // namespace paycalc::testing
