#include "batch_pages.h"

#include <sysexits.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "font/glyph_table.h"
#include "font/unicode_text.h"
#include "platform/printer/pages_file.h"
#include "platform/printer/print_job.h"
#include "print/escp_page.h"

namespace paycalc {
namespace {

// The screen as the tax sheet's hardcopy prints it: a pixel is 8 page units each
// way (a column at 90 dots an inch, two dots at 180), a glyph's cell 8 by 16 pixels.
constexpr int UnitsPerPixel = 8;
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;

struct UnitPoint {
  int x;
  int y;
};
// Where the screen's top-left pixel lands: after the hardcopy's first feed (ESC J
// 180) and under its left margin (ESC l 2).
const UnitPoint& ScreenOrigin() {
  static const UnitPoint origin = [] {
    EscpInterpreter paper;
    paper.Feed(
        std::span<const std::uint8_t>(std::initializer_list<std::uint8_t>{27, 'J', 180, 27, 'U', 1, 27, 'l', 2}));
    return UnitPoint{paper.HeadX(), paper.HeadY()};
  }();
  return origin;
}

// The program's character code as the pages' text font: each code's Unicode, the
// marks taking no cell.
const PdfTextCodes& TextCodes() {
  static const PdfTextCodes codes = [] {
    PdfTextCodes table;
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      if (ClassOf(byte) == GlyphClass::NoGlyph) continue;
      AppendCodesAsUnicode(table.unicode[byte], {&byte, 1});
      table.advancing[byte] = ClassOf(byte) == GlyphClass::Advancing;
    }
    return table;
  }();
  return codes;
}

class PdfPages final : public PageOutput {
 public:
  PdfPages(std::string path, std::unique_ptr<PdfPagesFile> file) : path_(std::move(path)), file_(std::move(file)) {}

  void Encode(std::span<const std::uint8_t> page, std::vector<std::uint8_t>& encoded) const override {
    EncodeWithText(page, {}, encoded);
  }
  void EncodeWithText(std::span<const std::uint8_t> page, std::span<const PrintedGlyph> text,
                      std::vector<std::uint8_t>& encoded) const override {
    // Each thread keeps its page's storage from page to page.
    thread_local PdfPageContent content;
    thread_local std::vector<PdfTextGlyph> glyphs;
    glyphs.clear();
    for (const PrintedGlyph& glyph : text)
      glyphs.push_back(
          {ScreenOrigin().x + glyph.x * UnitsPerPixel, ScreenOrigin().y + glyph.y * UnitsPerPixel, glyph.code});
    EncodePdfPage(page, glyphs, TextCodes().advancing, {CellWidth * UnitsPerPixel, CellHeight * UnitsPerPixel},
                  content);
    const std::size_t start = encoded.size();
    encoded.resize(start + sizeof(Size));
    const Size size{content.widthUnits, content.heightUnits};
    std::memcpy(encoded.data() + start, &size, sizeof size);
    encoded.insert(encoded.end(), content.deflated.begin(), content.deflated.end());
  }
  int Write(std::span<const std::uint8_t> encoded) override {
    Size size{};
    std::memcpy(&size, encoded.data(), sizeof size);
    page_.widthUnits = size.width;
    page_.heightUnits = size.height;
    page_.deflated.assign(encoded.begin() + sizeof size, encoded.end());
    return Counted(file_->Add(page_));
  }
  int Finish() override { return file_->Commit(); }
  std::string Where() const override { return path_; }

 private:
  // The paper's size, carried before the page's deflated content.
  struct Size {
    int width;
    int height;
  };
  std::string path_;
  std::unique_ptr<PdfPagesFile> file_;
  PdfPageContent page_;
};

class PrinterPages final : public PageOutput {
 public:
  explicit PrinterPages(std::unique_ptr<PrintJob> job) : job_(std::move(job)) {}

  // The printer takes the page's bytes as they are.
  void Encode(std::span<const std::uint8_t> page, std::vector<std::uint8_t>& encoded) const override {
    encoded.insert(encoded.end(), page.begin(), page.end());
  }
  int Write(std::span<const std::uint8_t> encoded) override { return Counted(job_->Write(encoded)); }
  int Finish() override { return job_->Finish(); }
  std::string Where() const override { return job_->Name(); }

 private:
  std::unique_ptr<PrintJob> job_;
};

}  // namespace

std::unique_ptr<PageOutput> OpenPdfPages(const std::string& path, PageOutputRefusal& refusal) {
  int error = 0;
  auto file = PdfPagesFile::Create(path, error, TextCodes());
  if (!file) {
    refusal = {error, "cannot write the pages " + path + ": " + std::strerror(error)};
    return nullptr;
  }
  return std::make_unique<PdfPages>(path, std::move(file));
}

std::unique_ptr<PageOutput> OpenPrinterPages(const std::string& destination, int stallLimitMs,
                                             PageOutputRefusal& refusal) {
  PrinterDestinationError error;
  auto job = OpenPrintJob(destination, stallLimitMs, error);
  if (!job) {
    refusal = {error.errorNumber != 0 ? error.errorNumber : EX_USAGE,
               "printer \"" + destination + "\": " + error.message};
    return nullptr;
  }
  std::string reason;
  const int fault =
      CheckPrinterBeforeJob(*job, reason, [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
  if (fault != 0) {
    refusal = {fault, reason};
    return nullptr;
  }
  return std::make_unique<PrinterPages>(std::move(job));
}

}  // namespace paycalc
