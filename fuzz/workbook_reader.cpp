// Random workbooks through the workbook reader, as .xlsx and as .ods: an input that
// begins as a zip archive is read as the whole workbook (as each kind, and as the
// kind its parts show); any other input is the XML of the sheet
// (xl/worksheets/sheet1.xml, content.xml) in a well-formed archive, so that the XML
// is reached. The reader must never crash, refuse with one line, and
// give lines a row reader can take: no carriage return, none longer than a row's
// line, no more than a sheet's rows.
#include "platform/spreadsheet/workbook_reader.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/spreadsheet/sheet_rows.h"

namespace {

std::vector<std::uint8_t> Zip(const std::vector<std::pair<std::string, std::string_view>>& members) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_source_keep(buffer);
  for (const auto& [name, data] : members) {
    zip_file_add(archive, name.c_str(), zip_source_buffer(archive, data.data(), data.size(), 0), 0);
  }
  zip_close(archive);
  std::vector<std::uint8_t> bytes;
  zip_source_open(buffer);
  std::uint8_t chunk[65536];
  for (zip_int64_t got; (got = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + got);
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// Read as the kind given, or with none as the kind its parts show (a piped workbook).
void Read(std::span<const std::uint8_t> bytes, std::optional<paycalc::WorkbookKind> kind) {
  auto opened = kind ? paycalc::OpenWorkbookSheet(bytes, *kind, "") : paycalc::OpenWorkbookSheet(bytes, "");
  if (!opened) {
    const std::string& reason = opened.error().message;
    if (reason.empty() || reason.find('\n') != std::string::npos) std::abort();
    return;
  }
  const auto sheet = std::move(*opened);
  std::istream in(sheet.get());
  long lines = 0;
  std::size_t lineBytes = 0;
  for (int c; (c = in.get()) != EOF;) {
    if (c == '\r') std::abort();
    if (c == '\n') {
      ++lines;
      lineBytes = 0;
    } else if (++lineBytes > paycalc::MaxRowLineBytes) {
      std::abort();
    }
  }
  if (lines > paycalc::MaxSheetRows) std::abort();
  if (in.bad() != !sheet->Fault().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
    Read(input, paycalc::WorkbookKind::Xlsx);
    Read(input, paycalc::WorkbookKind::Ods);
    Read(input, std::nullopt);
    return 0;
  }
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const auto xlsx =
      Zip({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"r\"/></sheets></workbook>"},
           {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"r\" Target=\"s.xml\"/></Relationships>"},
           {"xl/sharedStrings.xml", "<sst><si><t>a</t></si><si><r><t>b</t></r></si></sst>"},
           {"xl/s.xml", xml}});
  Read(xlsx, paycalc::WorkbookKind::Xlsx);
  const auto ods = Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", xml}});
  Read(ods, paycalc::WorkbookKind::Ods);
  return 0;
}
