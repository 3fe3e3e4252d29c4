// Reading a workbook's sheet as the comma-separated text of its rows: cells as the
// spreadsheet holds them, one line per sheet row, and hostile archives refused at
// opening with one reason.
#include "platform/spreadsheet/workbook_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/spreadsheet/sheet_events.h"
#include "platform/spreadsheet/sheet_rows.h"
#include "platform/spreadsheet/zip_member.h"
#include "support/workbook_fixture.h"

namespace paycalc {
namespace {

using testing::BuildZip;
using testing::OdsWithContentXml;
using testing::XlsxWithSheetXml;

// Both fields can be filled at once: a fault met part-way leaves the rows already given out in
// text and its message in reason. A sheet refused at opening has a reason and empty text.
struct SheetRead {
  std::string text;    // the sheet's lines
  std::string reason;  // why it was refused ("" when read)
};

// Errors come from two places and are folded into one reason: OpenWorkbookSheet fails outright, or
// the stream it gives ends early and holds a fault. An empty sheet name takes the workbook's first
// sheet.
SheetRead Read(const std::vector<std::uint8_t>& bytes, WorkbookKind kind, const std::string& sheet = "") {
  SheetRead read;
  auto text = OpenWorkbookSheet(bytes, kind, sheet);
  if (!text) {
    read.reason = text.error().message;
    return read;
  }
  // The istream only borrows the buffer; text owns it and is declared first, so it outlives the
  // stream.
  std::istream in(text->get());
  std::ostringstream all;
  // Draining the buffer is what makes the sheet be read to its end. When no character comes out,
  // this insertion sets failbit on all, which does no harm: str() is still the empty string.
  all << in.rdbuf();
  read.text = all.str();
  // Asked only after the drain, because a fault deep in the sheet is not known until the reading
  // gets there. An empty Fault() means the sheet was read to its end.
  if (!(*text)->Fault().empty()) read.reason = (*text)->Fault();
  return read;
}

// The wrapper holds no line break, so a line number in an XML fault counts only the breaks inside
// rows.
std::string XlsxSheet(const std::string& rows) {
  return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" +
         rows + "</sheetData></worksheet>";
}

// Declares the three prefixes the tables use. Like XlsxSheet it stays on one line, so fault line
// numbers depend on the tables alone. The tables come as whole table:table elements, one for each
// sheet.
std::string OdsContent(const std::string& tables) {
  return "<?xml version=\"1.0\"?><office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>" +
         tables + "</office:spreadsheet></office:body></office:document-content>";
}

// Each cell stands alone in row 1, so the text must be its field and one line end. A formula gives
// its stored result, and the formula itself with a leading "=" only when there is no result.
TEST(XlsxSheet, CellsReadAsTheSheetHoldsThem) {
  struct Case {
    const char* what;
    std::string cell;
    std::string field;
  };
  // Exponents are written out: 4.305E4 moves the point four places and gives 43050. The line break
  // becomes U+2424 (bytes E2 90 A4), which keeps a sheet row on one line of text. That literal is
  // split before its "b" because b is a hex digit and would be taken into the \xA4 escape.
  const Case cases[] = {
      {"a whole number", "<c r=\"A1\"><v>43050</v></c>", "43050"},
      {"a decimal", "<c r=\"A1\" t=\"n\"><v>999.5</v></c>", "999.5"},
      {"a number stored with an exponent", "<c r=\"A1\"><v>4.305E4</v></c>", "43050"},
      {"a small number with an exponent", "<c r=\"A1\"><v>1.5E-3</v></c>", "0.0015"},
      {"a shared string", "<c r=\"A1\" t=\"s\"><v>1</v></c>", "สมชาย ใจดี"},
      {"an inline string without its phonetic reading",
       "<c r=\"A1\" t=\"inlineStr\"><is><r><t>Som</t></r><r><t>chai</t></r><rPh><t>x</t></rPh></is></c>", "Somchai"},
      {"a formula's number as last worked out", "<c r=\"A1\"><f>B1*12</f><v>516600</v></c>", "516600"},
      {"a formula's text as last worked out", "<c r=\"A1\" t=\"str\"><f>B1</f><v>Malee</v></c>", "Malee"},
      {"a formula never worked out", "<c r=\"A1\"><f>B1*12</f></c>", "=B1*12"},
      {"an error", "<c r=\"A1\" t=\"e\"><v>#N/A</v></c>", "#N/A"},
      {"a truth value", "<c r=\"A1\" t=\"b\"><v>1</v></c>", "TRUE"},
      {"a date in ISO form", "<c r=\"A1\" t=\"d\"><v>2024-01-05</v></c>", "2024-01-05"},
      {"a comma and a quote", "<c r=\"A1\" t=\"inlineStr\"><is><t>Doe, \"J\"</t></is></c>", "\"Doe, \"\"J\"\"\""},
      {"a line break, shown as its sign", "<c r=\"A1\" t=\"inlineStr\"><is><t>a\nb</t></is></c>",
       "a\xE2\x90\xA4"
       "b"},
  };
  // Shared strings are counted from 0, so the cell's index 1 means the second entry. Its two runs
  // are joined, and the space that ends the first run has to survive.
  const std::string shared = "<sst><si><t>first</t></si><si><r><t>สมชาย </t></r><r><t>ใจดี</t></r></si></sst>";
  for (const Case& c : cases) {
    const SheetRead read =
        Read(XlsxWithSheetXml(XlsxSheet("<row r=\"1\">" + c.cell + "</row>"), shared), WorkbookKind::Xlsx);
    EXPECT_EQ(read.reason, "") << c.what;
    EXPECT_EQ(read.text, c.field + "\n") << c.what;
  }
}

// Line numbers must match sheet rows, so row 2, which is empty, and row 3, which is left out, both
// give a blank line without commas. Row 4 has only B4 and is filled up to the header's three
// columns: ",2,". The last row has no number and follows on as row 5; its first cell has no
// reference and goes to column A. Its E5 lies beyond the header and is kept, giving "1,,3,,5".
TEST(XlsxSheet, EachSheetRowIsItsLineAndRowsAreAsWideAsTheHeader) {
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>b</t></is></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><t>c</t></is></c></row>"
      "<row r=\"2\"/>"
      "<row r=\"4\"><c r=\"B4\"><v>2</v></c></row>"
      "<row><c><v>1</v></c><c r=\"C5\"><v>3</v></c><c r=\"E5\"><v>5</v></c></row>";
  const SheetRead read = Read(XlsxWithSheetXml(XlsxSheet(rows)), WorkbookKind::Xlsx);
  EXPECT_EQ(read.reason, "");
  EXPECT_EQ(read.text, "a,b,c\n\n\n,2,\n1,,3,,5\n");
}

// The fixture's book has two sheets, "Staff" with the XML given here and then "Other". No name and
// "Staff" must therefore read the same, and an unknown name is answered with the names there are,
// in book order.
TEST(XlsxSheet, SheetChosenByName) {
  const auto book = XlsxWithSheetXml(XlsxSheet("<row><c><v>1</v></c></row>"));
  EXPECT_EQ(Read(book, WorkbookKind::Xlsx).text, "1\n");
  EXPECT_EQ(Read(book, WorkbookKind::Xlsx, "Staff").text, "1\n");
  EXPECT_EQ(Read(book, WorkbookKind::Xlsx, "Other").text, "other\n");
  EXPECT_EQ(Read(book, WorkbookKind::Xlsx, "Nope").reason,
            "no sheet named \"Nope\" (the sheets: \"Staff\", \"Other\")");
}

// The rows add up to a full sheet: 1 + 2 + 2 + 1 + 1048570 = 1048576, the last row allowed. Runs
// of empty cells and rows pad the sheet out to its edges and must not turn into a million lines or
// a thousand commas.
TEST(OdsSheet, CellsRowsAndRepeatsAsLibreOfficeWritesThem) {
  const std::string table =
      "<table:table table:name=\"Notes\"><table:table-row><table:table-cell><text:p>n</text:p></table:table-cell>"
      "</table:table-row></table:table>"
      "<table:table table:name=\"Staff\"><table:table-column table:number-columns-repeated=\"3\"/>"
      "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>name</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>pay</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>note</text:p></table:table-cell></table:table-row>"
      // The value, not the text its format shows; spaces as text:s; a comment is not the cell's text.
      "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell office:value-type=\"string\">"
      "<text:p>สมชาย<text:s text:c=\"2\"/>ใจดี</text:p><office:annotation><text:p>memo</text:p></office:annotation>"
      "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"4.305E4\"><text:p>43,050.00"
      "</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"1020\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"1024\"/>"
      "</table:table-row>"
      "<table:table-row><table:table-cell office:value-type=\"date\" office:date-value=\"2024-01-05\"><text:p>5/1/24"
      "</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"boolean\" "
      "office:boolean-value=\"true\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
      "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>";
  const auto book = OdsWithContentXml(OdsContent(table));
  const SheetRead read = Read(book, WorkbookKind::Ods, "Staff");
  EXPECT_EQ(read.reason, "");
  // The two empty rows in the middle stay as blank lines because a filled row follows them, while
  // the run of empty rows at the end gives nothing. The 1020 empty cells after the pay shrink to
  // the one the header's width needs, hence a single closing comma.
  EXPECT_EQ(read.text, "name,pay,note\nสมชาย  ใจดี,43050,\nสมชาย  ใจดี,43050,\n\n\n2024-01-05,TRUE,TRUE\n");
  // Without a name the first table, "Notes", is read, although "Staff" is the larger one.
  EXPECT_EQ(Read(book, WorkbookKind::Ods).text, "n\n");
  EXPECT_EQ(Read(book, WorkbookKind::Ods, "Nope").reason, "no sheet named \"Nope\" (the sheets: \"Notes\", \"Staff\")");
}

TEST(OdsSheet, ARunOfEqualRowsIsGivenOutAPieceAtATime) {
  // 200,000 rows kept as one repeated row: the text is never held whole.
  const std::string table =
      "<table:table table:name=\"Staff\"><table:table-row table:number-rows-repeated=\"200000\">"
      "<table:table-cell office:value-type=\"string\"><text:p>Somchai Jaidee</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"float\" office:value=\"43050\"/></table:table-row></table:table>";
  const auto bytes = OdsWithContentXml(OdsContent(table));
  auto text = OpenWorkbookSheet(bytes, WorkbookKind::Ods, "");
  ASSERT_TRUE(text) << text.error().message;
  std::istream in(text->get());
  long lines = 0;
  for (std::string line; std::getline(in, line);) {
    // ASSERT leaves the test at the first wrong line; EXPECT would go on and could report 200,000
    // failures. Each line is 20 characters and its line end, so about 4.2 MB passes through the
    // loop in all.
    ASSERT_EQ(line, "Somchai Jaidee,43050");
    ++lines;
  }
  EXPECT_EQ(lines, 200000);
}

// A sheet the fast reader leaves to expat part-way, after much of its text has been
// given out, is read on by expat from where the text stopped: every row once, in
// order, and a fault past them said as expat says it.
TEST(WorkbookSheet, ReadOnByExpatPartWayGivesEveryRowOnce) {
  constexpr int Rows = 30000;  // about 600 KB of text: given out in several pieces first
  std::string ods, xlsx, expected;
  for (int row = 1; row <= Rows; ++row) {
    // Name and pay both differ from row to row, so a row lost, doubled or out of place at the
    // change of readers shows up in the comparison.
    const std::string name = "Person " + std::to_string(row);
    const std::string pay = std::to_string(6980 + row);
    ods += "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + name +
           "</text:p></table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"" + pay +
           "\"/></table:table-row>";
    xlsx += "<row r=\"" + std::to_string(row) + "\"><c t=\"inlineStr\"><is><t>" + name + "</t></is></c><c><v>" + pay +
            "</v></c></row>";
    expected += name + "," + pay + "\n";
    // Past the middle, something only expat decides: a comment, and a line end as CR LF.
    if (row == Rows / 2) {
      ods += "<!-- kept by hand -->\r\n";
      xlsx += "<!-- kept by hand -->\r\n";
    }
  }
  // The tail goes in after the last row but inside the table, so with a stray closing tag the
  // fault comes only when all the rows have been read.
  const auto odsBook = [&](const std::string& tail) {
    return OdsWithContentXml(OdsContent("<table:table table:name=\"Staff\">" + ods + tail + "</table:table>"));
  };
  const auto xlsxBook = [&](const std::string& tail) { return XlsxWithSheetXml(XlsxSheet(xlsx + tail)); };

  for (const auto& [book, kind] :
       {std::pair{odsBook(""), WorkbookKind::Ods}, std::pair{xlsxBook(""), WorkbookKind::Xlsx}}) {
    const SheetRead read = Read(book, kind);
    EXPECT_EQ(read.reason, "");
    // Compared inside EXPECT_TRUE so that a failure prints the number of lines and not two texts
    // of over half a megabyte.
    EXPECT_TRUE(read.text == expected) << "lines: " << std::count(read.text.begin(), read.text.end(), '\n');
  }
  // A tag that does not close what is open, after every row.
  const SheetRead ods1 = Read(odsBook("</table:table-row>"), WorkbookKind::Ods);
  // A late fault does not take back what was given out: the text is complete and the reason is set
  // as well.
  EXPECT_TRUE(ods1.text == expected);
  EXPECT_EQ(ods1.reason, "content.xml: not well-formed XML at line 2 (mismatched tag)");
  const SheetRead xlsx1 = Read(xlsxBook("</row>"), WorkbookKind::Xlsx);
  EXPECT_TRUE(xlsx1.text == expected);
  // Only the part after the member's name is looked for, since the sheet's path inside the archive
  // is the fixture's choice.
  EXPECT_NE(xlsx1.reason.find(": not well-formed XML at line 2 (mismatched tag)"), std::string::npos) << xlsx1.reason;
}

// A zip's member as stated in its headers: the uncompressed size and the flags,
// changed in the local header and the central directory alike.
void Restate(std::vector<std::uint8_t>& zip, std::uint32_t size, std::uint16_t setFlags) {
  // Zip fields are little-endian: 1000 is 0x3E8 and is stored as E8 03 00 00.
  const auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  // The signatures are searched for at each byte offset. A central directory header has 46 fixed
  // bytes, so the bound keeps the reads and writes below inside the archive.
  for (std::size_t at = 0; at + 46 < zip.size(); ++at) {
    if (zip[at] != 'P' || zip[at + 1] != 'K') continue;
    // "PK" 3 4 opens a local header, with the flags at offset 6 and the uncompressed size at 22.
    // In the central directory's header, "PK" 1 2, the same fields lie two bytes further on, at 8
    // and 24.
    if (zip[at + 2] == 3 && zip[at + 3] == 4) {
      if (size != 0) put32(at + 22, size);
      // Only the low byte of the flags is written, so setFlags reaches bits 0 to 7.
      zip[at + 6] |= static_cast<std::uint8_t>(setFlags);
    } else if (zip[at + 2] == 1 && zip[at + 3] == 2) {
      if (size != 0) put32(at + 24, size);
      zip[at + 8] |= static_cast<std::uint8_t>(setFlags);
    }
  }
}

TEST(HostileWorkbook, RefusedAtOpeningWithOneReason) {
  // 64 MiB of spaces, 67,108,864 bytes: XML allows them between tags, and deflate packs them very
  // small.
  const std::string zeros(64 << 20, ' ');
  // The refusal is for the declaration itself, so an entity that grows only to ten times "lol", 30
  // characters, is enough here.
  const std::string bomb =
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
      "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]><worksheet><sheetData><row><c "
      "t=\"inlineStr\"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&x;</t></is></c></row>"
      "</sheetData></worksheet>";
  std::vector<std::uint8_t> lying = BuildZip({{"content.xml", OdsContent("<table:table>" + zeros + "</table:table>")}});
  // Both headers now state 1000 bytes for a member of over 64 MiB; the expected message quotes
  // that number.
  Restate(lying, 1000, 0);
  std::vector<std::uint8_t> encrypted = OdsWithContentXml(OdsContent(""));
  // Bit 0 of a zip's flags marks the member as encrypted. The size argument 0 keeps the true
  // sizes.
  Restate(encrypted, 0, 1);
  std::string manyStrings = "<sst>";
  const std::string longText(1000, 'x');
  // The strings pass the limit by about 64 KiB: with the 24 MiB named in the expected message that
  // is 25,232 strings of 1000 characters. The loop follows MaxSharedStringBytes if it changes, but
  // the message below has its figure written out.
  for (std::size_t i = 0; i * longText.size() < MaxSharedStringBytes + 64 * 1024; ++i) {
    manyStrings += "<si><t>" + longText + "</t></si>";
  }
  manyStrings += "</sst>";
  // A zip's directory and end record stand at the end of the file, so the first half alone no
  // longer reads as an archive.
  const auto half = [](std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
  };

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    WorkbookKind kind;
    // A part of the reason, not the whole of it.
    std::string says;
  };
  // The cases for limits lie just past them or far beyond: column XFE is 24 * 676 + 6 * 26 + 5 =
  // 16385, one more than the 16384 allowed, while the repeat counts are huge, so a reader that
  // spread them out before checking would run very long.
  const std::vector<Case> cases = {
      {"not a zip", {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'}, WorkbookKind::Xlsx, "not a zip archive"},
      {"cut in half", half(XlsxWithSheetXml(XlsxSheet(""))), WorkbookKind::Xlsx, "not a zip archive"},
      {"no sheet member", BuildZip({{"a.txt", "a"}}), WorkbookKind::Xlsx, "no xl/workbook.xml"},
      {"an .xlsx read as .ods", XlsxWithSheetXml(XlsxSheet("")), WorkbookKind::Ods, "no content.xml"},
      {"encrypted", encrypted, WorkbookKind::Ods, "encrypted"},
      {"inflating past its stated size", lying, WorkbookKind::Ods, "inflates past its stated size of 1000 bytes"},
      {"packed a thousand times", OdsWithContentXml(OdsContent("<table:table>" + zeros + "</table:table>")),
       WorkbookKind::Ods, "a zip bomb?"},
      {"an entity bomb", XlsxWithSheetXml(bomb), WorkbookKind::Xlsx, "document type declaration"},
      {"an external entity", XlsxWithSheetXml(external), WorkbookKind::Xlsx, "document type declaration"},
      // No mimetype member is no refusal in itself: the line is the sheet's own fault.
      {"an .ods without its type, refused at its start",
       BuildZip({{"content.xml", "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x \"x\">]><office:document-content/>"}}),
       WorkbookKind::Ods, "content.xml: holds a document type declaration"},
      {"an entity in the shared strings", XlsxWithSheetXml(XlsxSheet(""), bomb), WorkbookKind::Xlsx,
       "xl/sharedStrings.xml: holds a document type declaration"},
      {"shared strings of absurd size",
       BuildZip(
           {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"r1\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"r1\" Target=\"s.xml\"/></Relationships>"},
            {"xl/s.xml", XlsxSheet("")},
            {"xl/sharedStrings.xml", manyStrings, true}}),
       WorkbookKind::Xlsx, "the shared strings are more than 24 MiB"},
      {"a column past the last", XlsxWithSheetXml(XlsxSheet("<row><c r=\"XFE1\"><v>1</v></c></row>")),
       WorkbookKind::Xlsx, "right of column 16384"},
      {"a million columns",
       OdsWithContentXml(OdsContent("<table:table><table:table-row><table:table-cell "
                                    "table:number-columns-repeated=\"1000000\" office:value-type="
                                    "\"float\" office:value=\"1\"/></table:table-row></table:table>")),
       WorkbookKind::Ods, "right of column 16384"},
      {"a row past the last", XlsxWithSheetXml(XlsxSheet("<row r=\"2000000\"><c><v>1</v></c></row>")),
       WorkbookKind::Xlsx, "below row 1048576"},
      {"a row repeated past the last",
       OdsWithContentXml(OdsContent("<table:table><table:table-row "
                                    "table:number-rows-repeated=\"99999999999\">"
                                    "<table:table-cell office:value-type=\"float\" "
                                    "office:value=\"1\"/></table:table-row></table:table>")),
       WorkbookKind::Ods, "repeated past row 1048576"},
      {"rows out of order", XlsxWithSheetXml(XlsxSheet("<row r=\"5\"/><row r=\"3\"/>")), WorkbookKind::Xlsx,
       "row 3 comes after row 5"},
      {"a shared string that is not there", XlsxWithSheetXml(XlsxSheet("<row><c t=\"s\"><v>7</v></c></row>")),
       WorkbookKind::Xlsx, "shared string \"7\", which is not there"},
      {"not XML", XlsxWithSheetXml("<worksheet><sheetData>"), WorkbookKind::Xlsx, "not well-formed XML"},
  };
  for (const Case& c : cases) {
    const SheetRead read = Read(c.bytes, c.kind);
    EXPECT_NE(read.reason.find(c.says), std::string::npos) << c.what << ": " << read.reason;
    // The reason has to fit on one line, and no text may have been given out before the refusal.
    EXPECT_EQ(read.reason.find('\n'), std::string::npos) << c.what;
    EXPECT_EQ(read.text, "") << c.what;
  }
}

// A number without an exponent comes back as it was, with its closing zero in 999.50. What is not
// a number, or has an exponent as large as 1E999, also comes back unchanged.
TEST(PlainNumber, StoredNumbersWrittenOutExactly) {
  // The 17-digit case is above 2^53, about 9.007E15, where a double no longer holds every whole
  // number. Keeping all its digits means moving the point in the text: two places left gives
  // 123456789012345.67.
  const std::pair<const char*, const char*> cases[] = {
      {"43050", "43050"},
      {"999.50", "999.50"},
      {"4.305E4", "43050"},
      {"4.305e+4", "43050"},
      {"1E-3", "0.001"},
      {"-2.5E1", "-25"},
      {"1.25E1", "12.5"},
      {"0.000E0", "0"},
      {"1E999", "1E999"},
      {"abc", "abc"},
      {"1.2.3E1", "1.2.3E1"},
      {"E5", "E5"},
      {"12345678901234567E-2", "123456789012345.67"},
  };
  for (const auto& [stored, plain] : cases) EXPECT_EQ(PlainNumber(stored), plain) << stored;
}

}  // namespace
}  // namespace paycalc
