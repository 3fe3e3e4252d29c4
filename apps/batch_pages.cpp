/*
 * Turns each row's printer bytes into a stored page and sends it either to a PDF file or to a
 * print job. Encoding is const and appends to the caller's buffer, while Write changes the output
 * and passes its result through Counted, which keeps the page count and last error. Finish comes
 * after the last Write and returns its own error without recording it for Error().
 */
#include "batch_pages.h"

#include <sysexits.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "batch_pdf_page.h"
#include "platform/printer/pages_file.h"
#include "platform/printer/print_job.h"

namespace paycalc {
namespace {

class PdfPages final : public PageOutput {
 public:
  PdfPages(std::string path, std::unique_ptr<PdfPagesFile> file) : path_(std::move(path)), file_(std::move(file)) {}

  void Encode(std::span<const std::uint8_t> page, std::vector<std::uint8_t>& encoded) const override {
    // With no glyphs given, the page carries its dots but no text.
    EncodeWithText(page, {}, encoded);
  }
  void EncodeWithText(std::span<const std::uint8_t> page, std::span<const PrintedGlyph> text,
                      std::vector<std::uint8_t>& encoded) const override {
    EncodeBatchPdfPage(page, text, encoded);
  }
  Outcome Write(std::span<const std::uint8_t> encoded) override {
    // Bytes shorter than the paper size at their head are refused; counting EINVAL makes Error()
    // nonzero, and the batch run returns that as its exit code.
    if (!DecodeBatchPdfPage(encoded, page_)) return Failure{Counted(EINVAL)};
    return Counted(file_->Add(page_));
  }
  int Finish() override {
    const Outcome committed = file_->Commit();
    return committed ? 0 : committed.error().number;
  }
  std::string Where() const override { return path_; }

 private:
  std::string path_;
  std::unique_ptr<PdfPagesFile> file_;
  // Refilled by each Write so its storage is reused, which means two Writes must not overlap.
  PdfPageContent page_;
};

class PrinterPages final : public PageOutput {
 public:
  explicit PrinterPages(std::unique_ptr<PrintJob> job) : job_(std::move(job)) {}

  // The printer takes the page's bytes as they are.
  void Encode(std::span<const std::uint8_t> page, std::vector<std::uint8_t>& encoded) const override {
    encoded.insert(encoded.end(), page.begin(), page.end());
  }
  Outcome Write(std::span<const std::uint8_t> encoded) override { return Counted(job_->Write(encoded)); }
  int Finish() override {
    const Outcome finished = job_->Finish();
    return finished ? 0 : finished.error().number;
  }
  std::string Where() const override { return job_->Name(); }

 private:
  std::unique_ptr<PrintJob> job_;
};

}  // namespace

Result<std::unique_ptr<PageOutput>> OpenPdfPages(const std::string& path) {
  auto file = PdfPagesFile::Create(path, BatchPageTextCodes());
  if (!file) {
    const int error = file.error().number;
    return Failure{error, "cannot write the pages " + path + ": " + std::strerror(error)};
  }
  return std::unique_ptr<PageOutput>(std::make_unique<PdfPages>(path, std::move(*file)));
}

Result<std::unique_ptr<PageOutput>> OpenPrinterPages(const std::string& destination, int stallLimitMs) {
  auto job = OpenPrintJob(destination, stallLimitMs);
  if (!job) {
    const Failure& failure = job.error();
    // A failure numbered 0 has no system error behind it; passed on as it is, it would make the
    // exit code report success.
    return Failure{failure.number != 0 ? failure.number : EX_USAGE,
                   "printer \"" + destination + "\": " + failure.message};
  }
  // Checked before any page is sent; on refusal the job is destroyed unfinished as this returns.
  const Outcome checked =
      CheckPrinterBeforeJob(**job, [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
  if (!checked) return checked.error();
  return std::unique_ptr<PageOutput>(std::make_unique<PrinterPages>(std::move(*job)));
}

}  // namespace paycalc
