#include "batch_sheets.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "batch_workbook_out.h"
#include "platform/posix_files.h"
#include "platform/whole_file.h"

namespace paycalc {
namespace {

int NumberOf(const Outcome& outcome) { return outcome ? 0 : outcome.error().number; }

// Standard output, a device or a pipe: written as the rows come.
class StreamedSheets final : public SheetsOutput {
 public:
  StreamedSheets(int fd, bool owned, std::string where) : SheetsOutput(std::move(where)), fd_(fd), owned_(owned) {}
  ~StreamedSheets() override {
    if (owned_) close(fd_);
  }
  Outcome Write(std::string_view text) override {
    while (!text.empty()) {
      const ssize_t written = write(fd_, text.data(), text.size());
      if (written >= 0) {
        text.remove_prefix(static_cast<std::size_t>(written));
      } else if (errno == EAGAIN) {
        pollfd out{fd_, POLLOUT, 0};
        poll(&out, 1, -1);
      } else if (errno != EINTR) {
        return Failure{Kept(errno)};
      }
    }
    return {};
  }
  int Finish() override {
    if (!owned_) return 0;
    owned_ = false;
    return close(fd_) != 0 ? Kept(errno) : 0;
  }
  // Standard output redirected into a regular file is written at offsets; a pipe, a
  // terminal, a file written in append mode or one that the reports go into too
  // (2>&1) takes the sheets in order.
  bool BeginWritesAtOffsets() override {
    start_ = OffsetWritesStart(fd_, {STDERR_FILENO});
    return start_.has_value();
  }
  Outcome WriteAt(std::string_view text, std::uint64_t offset) override {
    return OutcomeOf(KeptAtOffset(WriteAtOffset(fd_, text.data(), text.size(), *start_ + offset)));
  }
  // The file ends where the sheets do, and its position is there, as if they had
  // been written in order.
  Outcome EndAt(std::uint64_t end) override { return OutcomeOf(Kept(EndFileAt(fd_, *start_ + end))); }

 private:
  int fd_;
  bool owned_;
  std::optional<std::uint64_t> start_;
};

// A file: written whole under a temporary name, and named only by Finish.
class WholeSheets final : public SheetsOutput {
 public:
  WholeSheets(std::unique_ptr<WholeFile> file, std::string where)
      : SheetsOutput(std::move(where)), file_(std::move(file)) {}
  Outcome Write(std::string_view text) override { return Kept(file_->Write(text.data(), text.size())); }
  int Finish() override { return Kept(NumberOf(file_->Commit())); }
  bool BeginWritesAtOffsets() override {
    start_ = file_->Written();
    return true;
  }
  Outcome WriteAt(std::string_view text, std::uint64_t offset) override {
    return KeptAtOffset(file_->WriteAt(text.data(), text.size(), start_ + offset));
  }
  Outcome EndAt(std::uint64_t end) override { return Kept(file_->EndAt(start_ + end)); }

 private:
  std::unique_ptr<WholeFile> file_;
  std::uint64_t start_ = 0;
};

// A workbook (--out FILE.xlsx or FILE.ods): the sheets and the refused rows among the
// reports, written whole by Finish.
class WorkbookSheets final : public SheetsOutput {
 public:
  WorkbookSheets(std::unique_ptr<BatchWorkbookOut> workbook, std::string where)
      : SheetsOutput(std::move(where)), workbook_(std::move(workbook)) {}
  Outcome Write(std::string_view text) override {
    workbook_->Sheets().write(text.data(), static_cast<std::streamsize>(text.size()));
    return {};
  }
  int Finish() override {
    const Outcome finished = workbook_->Finish();
    return finished ? 0 : Kept(finished.error().number);
  }
  std::streambuf* Reports(std::streambuf* reports) override { return workbook_->Reports(reports); }

 private:
  std::unique_ptr<BatchWorkbookOut> workbook_;
};

}  // namespace

// A device or a pipe named by --out is opened without waiting for a reader.
Result<std::unique_ptr<SheetsOutput>> OpenSheets(const std::optional<std::string>& out) {
  using Opened = std::unique_ptr<SheetsOutput>;
  if (!out) return Opened(std::make_unique<StreamedSheets>(STDOUT_FILENO, false, "standard output"));
  if (const auto kind = WorkbookKindOf(*out)) {
    auto workbook = BatchWorkbookOut::Create(*out, *kind);
    if (!workbook) return workbook.error();
    return Opened(std::make_unique<WorkbookSheets>(std::move(*workbook), *out));
  }
  if (IsSpecialFile(*out)) {
    const int fd = open(out->c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Failure{errno};
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return Opened(std::make_unique<StreamedSheets>(fd, true, *out));
  }
  auto file = WholeFile::Create(*out);
  if (!file) return file.error();
  return Opened(std::make_unique<WholeSheets>(std::move(*file), *out));
}

}  // namespace paycalc
