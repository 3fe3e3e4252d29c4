/*
 * Builds small .xlsx and .ods files in memory from rows of text and reads sheets back as text, so
 * a test can compare both ends. The row builders write the sheet's XML by hand, choosing a number
 * or a text cell for each field, and hand it to the functions that add the other package parts;
 * these in turn let libzip pack the members into bytes. The CSV and code page helpers turn the
 * same rows into the other forms a test may feed in or expect back. Nothing is shared between
 * calls, and a failure to make or write an archive is thrown.
 */
#include "support/workbook_fixture.h"

#include <zip.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "batch/batch_csv.h"

namespace paycalc::testing {
namespace {

// Takes an optional leading minus, digits and at most one point between them: "-12.50" and "007"
// are figures, while "+5", "1,000", "5." and "1e3" are text. The field's own characters go into
// the number cell, so leading and trailing zeros survive.
bool IsFigure(const std::string& text) {
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t digits = 0, points = 0;
  for (; at < text.size(); ++at) {
    if (text[at] >= '0' && text[at] <= '9') {
      ++digits;
    } else if (text[at] == '.' && points++ == 0) {
    } else {
      return false;
    }
  }
  // The digit count is tested first, so back() and text[0] are not reached for an empty string; it
  // also turns down a lone "-".
  return digits > 0 && text.back() != '.' && text[0] != '.';
}

// Works one character at a time from the input, so the ampersands it writes are not escaped again.
// Bytes of multi-byte UTF-8 characters match none of the cases and pass through unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Letters count from 1 with no zero digit, hence the n - 1 in both steps. Column 0 gives A and 25
// gives Z; for 26, n is 27, which yields A, then n becomes 1 and yields A again: AA.
std::string ColumnName(std::size_t column) {
  std::string name;
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

}  // namespace

std::vector<std::uint8_t> BuildZip(const std::vector<ZipMemberSpec>& members) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot make a zip archive");
  // zip_close gives up the archive's hold on the buffer; this extra reference keeps the finished
  // bytes readable afterwards, and the zip_source_free at the end releases it.
  zip_source_keep(buffer);
  for (const ZipMemberSpec& member : members) {
    // With the last argument 0, libzip neither copies nor frees the data. It is read only when the
    // archive is closed, so members must stay alive and unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, member.data.data(), member.data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, member.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (member.stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // The members are compressed and written here, not as they are added, so the buffer holds no
  // archive before this succeeds.
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write a zip archive");
  zip_source_open(buffer);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (zip_int64_t got; (got = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + got);
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// The two sheets are reached by different kinds of target: Staff by a path relative to xl/, Other
// by an absolute one starting with a slash. Other also holds its text inline instead of in the
// shared strings.
std::vector<std::uint8_t> XlsxWithSheetXml(const std::string& sheetXml, const std::string& sharedStringsXml) {
  std::vector<ZipMemberSpec> members{
      {"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
       "<sheet name=\"Staff\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/>"
       "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"worksheet\" Target=\"/xl/worksheets/other.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", sheetXml},
      {"xl/worksheets/other.xml",
       "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>other</t></is></c></row></sheetData></worksheet>"},
  };
  if (!sharedStringsXml.empty()) members.push_back({"xl/sharedStrings.xml", sharedStringsXml});
  return BuildZip(members);
}

// The mimetype member comes first and is stored undeflated, as the OpenDocument package format
// asks, so its text can be read straight from the start of the file.
std::vector<std::uint8_t> OdsWithContentXml(const std::string& contentXml) {
  return BuildZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", true},
                   {"META-INF/manifest.xml",
                    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>"},
                   {"content.xml", contentXml}});
}

std::vector<std::uint8_t> XlsxOfRows(const SheetCells& rows) {
  std::string sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  std::string strings;
  long count = 0;
  std::unordered_map<std::string, long> indexOf;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string row = std::to_string(r + 1);
    sheet += "<row r=\"" + row + "\">";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& field = rows[r][c];
      // An empty field writes no cell at all. The next cell's reference still tells its column:
      // {"a", "", "b"} in row 1 gives A1 and C1.
      if (field.empty()) continue;
      const std::string at = ColumnName(c) + row;
      if (IsFigure(field)) {
        sheet += "<c r=\"" + at + "\"><v>" + field + "</v></c>";
      } else {
        // Each text once in the table, as a spreadsheet keeps it.
        const auto [entry, added] = indexOf.try_emplace(field, count);
        // try_emplace leaves a known text's index alone, so the texts x, y, x get the indexes 0,
        // 1, 0. A new entry's index is its place in the table, so count and strings must grow
        // together.
        if (added) {
          ++count;
          strings += "<si><t xml:space=\"preserve\">" + Escaped(field) + "</t></si>";
        }
        sheet += "<c r=\"" + at + "\" t=\"s\"><v>" + std::to_string(entry->second) + "</v></c>";
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  const std::string shared = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
                             std::to_string(count) + "\">" + strings + "</sst>";
  return XlsxWithSheetXml(sheet, shared);
}

// Cells here carry no reference; their order alone gives the column, so an empty field must still
// write an empty cell.
std::vector<std::uint8_t> OdsOfRows(const SheetCells& rows) {
  std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
      "<table:table table:name=\"Staff\">";
  for (const auto& row : rows) {
    content += "<table:table-row>";
    for (const std::string& field : row) {
      if (field.empty()) {
        content += "<table:table-cell/>";
      } else if (IsFigure(field)) {
        content += "<table:table-cell office:value-type=\"float\" office:value=\"" + field + "\"><text:p>" + field +
                   "</text:p></table:table-cell>";
      } else {
        content +=
            "<table:table-cell office:value-type=\"string\"><text:p>" + Escaped(field) + "</text:p></table:table-cell>";
      }
    }
    // The empty tail of each row and of the table is written as repeat counts, the way
    // spreadsheets fill out a sheet. Expanding the final run alone would make 1048000 x 1024
    // cells, over a thousand million.
    content += "<table:table-cell table:number-columns-repeated=\"1014\"/></table:table-row>";
  }
  content +=
      "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
      "table:number-columns-repeated=\"1024\"/></table:table-row></table:table></office:spreadsheet></office:body>"
      "</office:document-content>";
  return OdsWithContentXml(content);
}

// Stops at the first status other than Record, so a reading error ends the rows just as the end of
// the text does.
SheetCells CsvRecords(const std::string& csv) {
  std::istringstream in(csv);
  CsvReader reader(in);
  SheetCells rows;
  while (reader.Next() == CsvReader::Status::Record) {
    rows.emplace_back(reader.Fields().begin(), reader.Fields().end());
  }
  return rows;
}

std::string CsvOfRecords(const SheetCells& rows) {
  std::string csv;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) csv += ',';
      AppendCsvField(csv, row[i]);
    }
    csv += '\n';
  }
  return csv;
}

// Thai letters take three bytes in UTF-8 and one here, at a fixed distance: U+0E01 is E0 B8 81,
// which decodes to 0x0E01 and becomes 0xA1. ASCII is copied, and characters outside U+0E01 to
// U+0E5B throw.
std::string Cp874Of(const std::string& utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x80) {
      out += utf8[at++];
      continue;
    }
    if ((byte & 0xF0) != 0xE0 || at + 2 >= utf8.size()) throw std::runtime_error("not Thai text");
    const unsigned code = ((byte & 0x0F) << 12) | ((utf8[at + 1] & 0x3F) << 6) | (utf8[at + 2] & 0x3F);
    if (code < 0x0E01 || code > 0x0E5B) throw std::runtime_error("not Thai text");
    out += static_cast<char>(0xA0 + (code - 0x0E00));
    at += 3;
  }
  return out;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A refusal comes back as text, so one string comparison in a test covers both outcomes. The
// stream only borrows the buffer that text owns, so text must outlive the reading.
std::string SheetTextOf(const std::string& path, WorkbookKind kind, const std::string& sheet) {
  auto text = OpenWorkbookSheet(path, kind, sheet);
  if (!text) return "refused: " + text.error().message;
  std::istream in(text->get());
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace paycalc::testing
