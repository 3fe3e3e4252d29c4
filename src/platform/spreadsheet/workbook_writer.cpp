/*
 * Turns rows into .xlsx or .ods XML and packs that XML into a zip archive which gets the wanted
 * name only at the end. WorkbookWriter::Create makes the hidden file and picks XlsxWriter or
 * OdsWriter by kind. Both build a row in text_ and hand it to Put, which appends it to an unnamed
 * file on disk and keeps the first error in writeError_. BeginSheet and Row return nothing, so
 * such an error comes out in Commit. Commit closes the last sheet, packs the parts, and leaves
 * syncing and renaming to CloseAndName. BeginSheet has to come before Row, and Commit comes last.
 */
#include "platform/spreadsheet/workbook_writer.h"

#include <fcntl.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/spreadsheet/text_encoding.h"

namespace paycalc {
namespace {

// A hidden file beside `path` ("folder/.name-XXXXXX"), made empty; false with errno.
bool MakeHiddenBeside(const std::string& path, std::string& temporary) {
  const std::size_t slash = path.rfind('/');
  // The name starts after the last slash, or at 0 without one: "staff/pay.xlsx" has its slash at
  // 5, so the result begins "staff/.pay.xlsx-". Staying in the same folder matters because rename
  // cannot move a file to another file system.
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  temporary = path.substr(0, name) + "." + path.substr(name) + "-XXXXXX";
  // mkostemp writes the letters it chose over the six X in place, so the caller gets the real name
  // back in `temporary`.
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // mkostemp makes the file readable by its owner alone; the mode set here is the one the finished
  // workbook keeps through the rename.
  fchmod(fd, 0644);
  // Only the name is needed from here on: Commit opens the file again through zipOpen64.
  close(fd);
  return true;
}

// On the disk under its own name, then under the wanted one: a crash leaves the old
// file or the new one, never a part of it.
// 0 or the error number.
int SyncAndRename(const std::string& temporary, const std::string& path) {
  // Opened again only to sync it, as the archive has been closed by now. The sync must come before
  // the rename, or the new name could reach the disk ahead of the contents.
  const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) {
    // Saved first, because close may change errno.
    const int error = errno;
    if (fd >= 0) close(fd);
    return error;
  }
  close(fd);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return errno;
  return 0;
}

// Appends text as a cell may hold it: valid UTF-8 without the control characters
// XML 1.0 has no place for (a byte that is not UTF-8, or such a character, becomes
// U+FFFD). Into a string kept from cell to cell: a row's cells allocate nothing.
void AppendCellText(std::string& out, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // The first byte tells how long the character should be; 0 marks a byte from 0x80 to 0xBF,
    // which can only continue a character. IsUtf8 then judges the whole sequence, and the size
    // check before it catches a character cut off at the end of the text.
    const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size() || !IsUtf8(text.substr(at, length), false) ||
        (length == 1 && byte < 0x20 && byte != '\t' && byte != '\n')) {
      out += "\xEF\xBF\xBD";
      // Steps over one byte, not the expected length, so that what follows a bad byte is kept:
      // 0xC3 followed by "A" fails as a pair, gives one U+FFFD, and "A" is then read by itself.
      ++at;
      continue;
    }
    out.append(text.substr(at, length));
    at += length;
  }
}

// The same cleaning into a new string, for sheet names and headings, which are few; row cells go
// through the reused cell_ instead.
std::string CellText(std::string_view text) {
  std::string clean;
  AppendCellText(clean, text);
  return clean;
}

// Owns the hidden file by its name: the file is removed on destruction unless Keep was called. An
// empty path_ means there is nothing left to remove.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  const std::string& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  std::string path_;
};

// A failed step: its error number and the system's words for it.
Failure Failed(int error) { return Failure{error, std::strerror(error)}; }

// Closes an archive whose members were added (written; systemError the errno they
// left), then syncs the temporary file and gives it the workbook's name. The
// temporary file is kept only when every step worked.
Outcome CloseAndName(zipFile archive, bool written, int systemError, TemporaryFile& temporary,
                     const std::string& path) {
  // zipClose stands first in the condition so that it runs even when a member failed; otherwise
  // the archive would stay open. EIO stands in when a step failed without leaving an errno.
  if (zipClose(archive, nullptr) != ZIP_OK || !written) return Failed(systemError != 0 ? systemError : EIO);
  if (const int error = SyncAndRename(temporary.Path(), path); error != 0) return Failed(error);
  // After the rename the hidden name is no longer this writer's, so the destructor must not unlink
  // it.
  temporary.Keep();
  return {};
}

// Appends text escaped for XML.
void AppendEscaped(std::string& out, std::string_view text) {
  // Quotes are escaped too, because the result also goes into attribute values, such as a sheet's
  // name.
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// A member of the archive being written, from memory; false on a failed write.
bool AddMember(zipFile archive, const char* name, std::string_view data, bool packed) {
  // `packed` chooses between deflate and method 0, which stores the bytes as they are. The chain
  // stops at the first call that fails, and the caller still has to close the archive.
  zip_fileinfo info{};
  return zipOpenNewFileInZip64(archive, name, &info, nullptr, 0, nullptr, 0, nullptr, packed ? Z_DEFLATED : 0,
                               packed ? Z_DEFAULT_COMPRESSION : 0, 0) == ZIP_OK &&
         zipWriteInFileInZip(archive, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
         zipCloseFileInZip(archive) == ZIP_OK;
}

// A member from a file written before, read from its start a piece at a time.
bool AddFileMember(zipFile archive, const char* name, std::FILE* file) {
  // The file was being written until now: the flush brings out buffered bytes, whose failure would
  // otherwise be missed, and the seek lets the stream change over to reading.
  if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
  // The size is needed before the member is opened, to decide on 64-bit size fields: they are used
  // from 4,294,967,295 bytes up, where the 32-bit ones no longer serve.
  const long size = std::ftell(file);
  std::rewind(file);
  zip_fileinfo info{};
  // The fastest packing: sheet XML packs about as tightly at any level, and the
  // sheets of a long list are most of the run's writing.
  bool written = zipOpenNewFileInZip64(archive, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_SPEED,
                                       size >= 0xFFFFFFFFL ? 1 : 0) == ZIP_OK;
  std::vector<char> chunk(1 << 16);
  // A read of 0 bytes ends the loop both at the end of the file and on a read error; the ferror
  // check below tells the two apart.
  for (std::size_t got; written && (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) {
    written = zipWriteInFileInZip(archive, chunk.data(), static_cast<unsigned>(got)) == ZIP_OK;
  }
  return written && !std::ferror(file) && zipCloseFileInZip(archive) == ZIP_OK;
}

// A file with no name beside `beside`, for what is written before it is packed.
std::FILE* UnnamedFileBeside(const std::string& beside) {
  std::string name = beside + "-part-XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  // With its name gone the file lives only as long as it is open, so fclose is all the cleaning up
  // it needs, even if the process dies.
  unlink(name.c_str());
  // Opened for both writing and reading, since AddFileMember later reads it back through the same
  // stream.
  std::FILE* file = fdopen(fd, "w+b");
  if (file == nullptr) close(fd);
  return file;
}

// A cell's place: its column's letters and its row (B7).
void AppendCellReference(std::string& out, std::size_t column, long row) {
  // The letters come out last first and are then added in reverse. Column 27 gives n = 28: 27 % 26
  // = 1 is 'B', then n = 27 / 26 = 1 gives 'A', so the result is "AB". Columns count from 0, rows
  // from 1.
  char letters[4];
  int count = 0;
  for (std::size_t n = column + 1; n > 0 && count < 4; n = (n - 1) / 26)
    letters[count++] = static_cast<char>('A' + (n - 1) % 26);
  while (count > 0) out += letters[--count];
  out += std::to_string(row);
}

// The most decimals that have a style of their own. The numFmts count in XlsxStyles is written out
// as 6 and has to change together with this.
constexpr int MaxXlsxDecimals = 6;

// The order of the cellXfs entries is what a cell's s attribute refers to: 0 plain, 1 bold
// heading, 2 whole number, then 3 to 8 for one to six decimals. WriteRow relies on that order.
std::string XlsxStyles() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"6\">";
  // Gives the formats ids 165 to 170, from "0.0" to "0.000000"; the second loop must use the same
  // sum to point at them.
  for (int decimals = 1; decimals <= MaxXlsxDecimals; ++decimals) {
    text += "<numFmt numFmtId=\"" + std::to_string(164 + decimals) + "\" formatCode=\"0." +
            std::string(static_cast<std::size_t>(decimals), '0') + "\"/>";
  }
  text +=
      "</numFmts><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font><font><b/><sz "
      "val=\"11\"/><name val=\"Calibri\"/></font></fonts><fills count=\"2\"><fill><patternFill "
      "patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills><borders "
      "count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs "
      "count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"" +
      std::to_string(3 + MaxXlsxDecimals) +
      "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" "
      "fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/><xf numFmtId=\"1\" fontId=\"0\" "
      "fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
  for (int decimals = 1; decimals <= MaxXlsxDecimals; ++decimals) {
    text += "<xf numFmtId=\"" + std::to_string(164 + decimals) +
            "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
  }
  text +=
      "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
      "</styleSheet>";
  return text;
}

// An .xlsx written as its parts: each sheet's XML into an unnamed file as its rows
// come (texts inline, figures as the decimal text they have, styled with their
// decimals), packed with the workbook's other parts at the end.
class XlsxWriter final : public WorkbookWriter {
 public:
  XlsxWriter(std::string path, std::string temporary) : path_(std::move(path)), temporary_(std::move(temporary)) {}
  ~XlsxWriter() override {
    // Closing the unnamed sheet files also frees their disk space. This runs whether or not Commit
    // was called.
    for (const Sheet& sheet : sheets_) std::fclose(sheet.file);
  }

  void BeginSheet(const std::string& name, std::span<const WorkbookColumn> columns) override {
    // Must come before the new file is added to sheets_, because Put writes to the last one there
    // and the closing tags belong to the sheet before.
    EndSheet();
    std::FILE* file = UnnamedFileBeside(temporary_.Path());
    if (file == nullptr) {
      // Once an error is set, Put writes nothing more, so rows meant for this sheet do not land in
      // the one before it.
      if (writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
      return;
    }
    sheets_.push_back({CellText(name).substr(0, 31), file});
    columns_.assign(columns.begin(), columns.end());
    text_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetViews><sheetView "
        "workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
        "</sheetView></sheetViews><cols>";
    // Columns count from 1 here; min and max are the same, so that each element sets one column.
    // Two characters are added to the width as room: 10 becomes 12.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      text_ += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + std::to_string(columns_[i].width + 2) +
               "\" customWidth=\"1\"/>";
    }
    text_ += "</cols><sheetData>";
    // The heading row becomes row 1 and the first data row 2, which agrees with the frozen pane's
    // topLeftCell of A2.
    row_ = 0;
    // Written out before the headings because WriteRow starts text_ afresh.
    Put(text_);
    std::vector<std::string_view> headings;
    for (const WorkbookColumn& column : columns_) headings.push_back(column.heading);
    WriteRow(headings, true);
  }

  void Row(std::span<const std::string_view> fields) override { WriteRow(fields, false); }

  Outcome Commit() override {
    EndSheet();
    // An error kept since the first BeginSheet is reported here, before any packing is done.
    if (writeError_ != 0) return Failed(writeError_);
    std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
        "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
        "PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    std::string book =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    std::string relations =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // One number ties a sheet together: sheet 2 is the part sheet2.xml, has the relation id rId2
    // and the sheetId 2. The loop that packs the sheet files below must number them the same way.
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      types += "<Override PartName=\"/xl/worksheets/sheet" + n +
               ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
      book += "<sheet name=\"";
      AppendEscaped(book, sheets_[i].name);
      book += "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
      relations += "<Relationship Id=\"rId" + n +
                   "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                   "Target=\"worksheets/sheet" +
                   n + ".xml\"/>";
    }
    types += "</Types>";
    book += "</sheets></workbook>";
    relations +=
        "<Relationship Id=\"rIdStyles\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/></Relationships>";
    const std::string root =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";

    zipFile archive = zipOpen64(temporary_.Path().c_str(), APPEND_STATUS_CREATE);
    if (archive == nullptr) return Failed(errno != 0 ? errno : EIO);
    // Cleared so that a failure reported below does not carry an errno left by some earlier call;
    // if it is still 0, CloseAndName reports EIO.
    errno = 0;
    bool written = AddMember(archive, "[Content_Types].xml", types, true) &&
                   AddMember(archive, "_rels/.rels", root, true) && AddMember(archive, "xl/workbook.xml", book, true) &&
                   AddMember(archive, "xl/_rels/workbook.xml.rels", relations, true) &&
                   AddMember(archive, "xl/styles.xml", XlsxStyles(), true);
    // Stops at the first failed sheet, but still goes on to CloseAndName, which closes the
    // archive.
    for (std::size_t i = 0; written && i < sheets_.size(); ++i) {
      written =
          AddFileMember(archive, ("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml").c_str(), sheets_[i].file);
    }
    return CloseAndName(archive, written, errno, temporary_, path_);
  }

 private:
  struct Sheet {
    std::string name;
    std::FILE* file;
  };

  void WriteRow(std::span<const std::string_view> fields, bool heading) {
    // Without a sheet there is no file for Put to write to, so the row is dropped.
    if (sheets_.empty()) return;
    // Counted even when all fields are empty, so that later rows keep their places.
    ++row_;
    text_ = "<row r=\"" + std::to_string(row_) + "\">";
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string_view field = fields[i];
      // An empty field needs no cell, since the others name their own place: in row 2, an empty
      // first field and "x" give only B2.
      if (field.empty()) continue;
      // A heading is always text, even one like "2024". So is a field in a column not marked as a
      // figure, one past the last column, or one FigureDecimals turns down.
      const int decimals = !heading && i < columns_.size() && columns_[i].figure ? FigureDecimals(field) : -1;
      text_ += "<c r=\"";
      AppendCellReference(text_, i, row_);
      if (decimals >= 0) {
        // The figure's own text is the value: a decimal number exactly.
        text_ += "\" s=\"" + std::to_string(2 + std::min(decimals, MaxXlsxDecimals)) + "\"><v>";
        // Needs no escaping: FigureDecimals lets through only digits, a point and a leading minus.
        // For 12.50 the style above is 2 + 2 = 4, shown as "0.00"; with eight decimals the style
        // stops at six but the value keeps them all.
        text_ += field;
        text_ += "</v></c>";
      } else {
        text_ += heading ? "\" s=\"1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                         : "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        // Cleared, not replaced, so that its memory is used again for the next cell.
        cell_.clear();
        AppendCellText(cell_, field);
        AppendEscaped(text_, cell_);
        text_ += "</t></is></c>";
      }
    }
    text_ += "</row>";
    Put(text_);
  }

  void EndSheet() {
    // ended_ keeps the closing tags from being written twice, as both BeginSheet and Commit call
    // this. It is set after Put, which itself clears it.
    if (!sheets_.empty() && !ended_) Put("</sheetData></worksheet>");
    ended_ = true;
  }
  void Put(std::string_view text) {
    ended_ = false;
    // Only the first error is kept, and nothing is written after it. The last sheet is the open
    // one, so sheets_ must not be empty here when there is no error yet.
    if (writeError_ == 0 && std::fwrite(text.data(), 1, text.size(), sheets_.back().file) != text.size()) {
      writeError_ = errno != 0 ? errno : EIO;
    }
  }

  std::string path_;
  TemporaryFile temporary_;
  std::vector<Sheet> sheets_;
  std::vector<WorkbookColumn> columns_;
  std::string text_;
  std::string cell_;
  long row_ = 0;
  bool ended_ = true;
  int writeError_ = 0;
};

// Has to stay a single digit, because Row forms the style's name by adding the number to '0'.
constexpr int MaxStyledDecimals = 6;
constexpr int MaxStyledWidth = 60;

std::string OdsContentStart() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-content"
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
      " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
      " office:version=\"1.2\"><office:automatic-styles>";
  // A cell style per number of decimals, a column style per width: all of them, as
  // the styles come before the sheets.
  for (int decimals = 0; decimals <= MaxStyledDecimals; ++decimals) {
    const std::string n = std::to_string(decimals);
    text += "<number:number-style style:name=\"N" + n + "\"><number:number number:decimal-places=\"" + n +
            "\" number:min-decimal-places=\"" + n + "\" number:min-integer-digits=\"1\"/></number:number-style>";
    text +=
        "<style:style style:name=\"ce" + n + "\" style:family=\"table-cell\" style:data-style-name=\"N" + n + "\"/>";
  }
  // The widths become names co1 to co60, which BeginSheet picks from. Width 11 gives 0.25 + 0.21 *
  // 11 = 2.56cm.
  for (int width = 1; width <= MaxStyledWidth; ++width) {
    char centimetres[16];
    std::snprintf(centimetres, sizeof centimetres, "%.2fcm", 0.25 + 0.21 * width);
    text += "<style:style style:name=\"co" + std::to_string(width) +
            "\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"" + centimetres +
            "\"/></style:style>";
  }
  text +=
      "<style:style style:name=\"hd\" style:family=\"table-cell\"><style:text-properties fo:font-weight=\"bold\"/>"
      "</style:style></office:automatic-styles><office:body><office:spreadsheet>";
  return text;
}

constexpr std::string_view OdsManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.2\">"
    "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>";
// The manifest gives this same type for "/", so the two must change together.
constexpr std::string_view OdsMime = "application/vnd.oasis.opendocument.spreadsheet";

class OdsWriter final : public WorkbookWriter {
 public:
  OdsWriter(std::string path, std::string temporary, std::FILE* content)
      : path_(std::move(path)), temporary_(std::move(temporary)), content_(content) {
    // The styles and the opening of the body go in first; the sheets follow in the same file,
    // unlike the .xlsx, which has one file for each.
    Put(OdsContentStart());
  }
  ~OdsWriter() override {
    if (content_ != nullptr) std::fclose(content_);
  }

  void BeginSheet(const std::string& name, std::span<const WorkbookColumn> columns) override {
    EndSheet();
    columns_.assign(columns.begin(), columns.end());
    text_ = "<table:table table:name=\"";
    AppendEscaped(text_, CellText(name));
    text_ += "\">";
    for (const WorkbookColumn& column : columns_) {
      // One character is added as room, then the result is held to the styles that exist: 10 uses
      // co11, while 0 uses co1 and 100 uses co60.
      text_ += "<table:table-column table:style-name=\"co" +
               std::to_string(std::clamp(column.width + 1, 1, MaxStyledWidth)) + "\"/>";
    }
    text_ += "<table:table-row>";
    for (const WorkbookColumn& column : columns_) {
      text_ += "<table:table-cell table:style-name=\"hd\" office:value-type=\"string\"><text:p>";
      AppendEscaped(text_, CellText(column.heading));
      text_ += "</text:p></table:table-cell>";
    }
    text_ += "</table:table-row>";
    Put(text_);
    // Set once the table is open, so that the next EndSheet closes it.
    inSheet_ = true;
  }

  void Row(std::span<const std::string_view> fields) override {
    text_ = "<table:table-row>";
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string_view field = fields[i];
      const int decimals = i < columns_.size() && columns_[i].figure ? FigureDecimals(field) : -1;
      if (field.empty()) {
        // Cells here have no reference of their own and are placed by their order, so an empty
        // field must still take up its place or the later ones would move left.
        text_ += "<table:table-cell/>";
      } else if (decimals >= 0) {
        // The figure's own text is the value: a decimal number exactly.
        text_ += "<table:table-cell table:style-name=\"ce";
        // 12.50 gives ce2; more than six decimals give ce6, while office:value below keeps every
        // digit.
        text_ += static_cast<char>('0' + std::min(decimals, MaxStyledDecimals));
        text_ += "\" office:value-type=\"float\" office:value=\"";
        text_ += field;
        text_ += "\"><text:p>";
        text_ += field;
        text_ += "</text:p></table:table-cell>";
      } else {
        text_ += "<table:table-cell office:value-type=\"string\"><text:p>";
        cell_.clear();
        AppendCellText(cell_, field);
        AppendEscaped(text_, cell_);
        text_ += "</text:p></table:table-cell>";
      }
    }
    text_ += "</table:table-row>";
    Put(text_);
  }

  Outcome Commit() override {
    EndSheet();
    // After EndSheet, so that the last table is closed inside the spreadsheet element.
    Put("</office:spreadsheet></office:body></office:document-content>");
    // Forces the buffered text out now, so that a full disk is noticed before the archive is
    // started.
    if (writeError_ == 0 && std::fflush(content_) != 0) writeError_ = errno;
    if (writeError_ != 0) return Failed(writeError_);
    // The type first and not packed, so that it can be recognised from the file's
    // start; then the manifest and the sheets, packed.
    zipFile archive = zipOpen64(temporary_.Path().c_str(), APPEND_STATUS_CREATE);
    if (archive == nullptr) return Failed(errno != 0 ? errno : EIO);
    errno = 0;
    const bool written = AddMember(archive, "mimetype", OdsMime, false) &&
                         AddMember(archive, "META-INF/manifest.xml", OdsManifest, true) &&
                         AddFileMember(archive, "content.xml", content_);
    return CloseAndName(archive, written, errno, temporary_, path_);
  }

 private:
  void EndSheet() {
    // Does nothing before the first sheet, or when the table is already closed.
    if (inSheet_) Put("</table:table>");
    inSheet_ = false;
  }
  void Put(std::string_view text) {
    if (writeError_ == 0 && std::fwrite(text.data(), 1, text.size(), content_) != text.size()) {
      writeError_ = errno != 0 ? errno : EIO;
    }
  }

  std::string path_;
  TemporaryFile temporary_;
  std::FILE* content_;
  std::vector<WorkbookColumn> columns_;
  std::string text_;
  std::string cell_;
  bool inSheet_ = false;
  int writeError_ = 0;
};

}  // namespace

// The part before the point and the part after it are checked separately: "-7" gives 0 and "12.50"
// gives 2, while "", "-", ".5", "5.", "1,5" and "1.2.3" all give -1. Both writers store a -1 field
// as text.
int FigureDecimals(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  // Without a point, `point` is npos and this takes the whole text.
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The check for digits holds for an empty part too, so emptiness is tested separately on both
  // sides of the point.
  if (whole.empty() || !digits(whole) || !digits(decimals) || (point != std::string_view::npos && decimals.empty())) {
    return -1;
  }
  // More figures than a number cell keeps exactly: the text is kept as it is.
  if (whole.size() + decimals.size() > 15) return -1;
  return static_cast<int>(decimals.size());
}

Result<std::unique_ptr<WorkbookWriter>> WorkbookWriter::Create(const std::string& path, WorkbookKind kind) {
  // An empty path or one ending in a slash names no file, so it is refused before anything is
  // made.
  if (path.empty() || path.back() == '/') return Failed(EISDIR);
  std::string temporary;
  if (!MakeHiddenBeside(path, temporary)) return Failed(errno);
  // No content file is needed for this kind: XlsxWriter makes one for each sheet in BeginSheet.
  if (kind == WorkbookKind::Xlsx) return std::unique_ptr<WorkbookWriter>(std::make_unique<XlsxWriter>(path, temporary));
  // The sheets' XML is written as the rows come into a file with no name beside the
  // workbook, and packed into it at the end.
  std::string contentName = temporary + "-content-XXXXXX";
  const int fd = mkostemp(contentName.data(), O_CLOEXEC);
  std::FILE* content = fd < 0 ? nullptr : fdopen(fd, "w+b");
  if (content == nullptr) {
    // Saved before close and unlink can change it. No writer exists yet to own the hidden file, so
    // it has to be removed here.
    const int error = errno;
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    return Failed(error);
  }
  // The open stream keeps the data reachable until ~OdsWriter closes it.
  unlink(contentName.c_str());
  return std::unique_ptr<WorkbookWriter>(std::make_unique<OdsWriter>(path, temporary, content));
}

}  // namespace paycalc
