/*
 * Passes the PDF writer's output through a buffer into a file that gets its name only at the end.
 * Add and Commit drive the writer, which calls back into Put; Flush empties the buffer. The first
 * error discards the file and is the answer to later calls.
 */
#include "platform/printer/pages_file.h"

#include <cerrno>
#include <utility>

namespace paycalc {

namespace {

constexpr std::size_t BufferBytes = 256 * 1024;

// The page writer takes its bytes through a sink that gives 0 or the error number.
int NumberOf(const Outcome& outcome) { return outcome ? 0 : outcome.error().number; }

}  // namespace

// The sink captures this, so the object must stay at one address; Create hands it out by pointer.
PdfPagesFile::PdfPagesFile(std::unique_ptr<WholeFile> file, PdfTextCodes codes)
    : file_(std::move(file)),
      writer_([this](std::span<const std::uint8_t> bytes) { return Put(bytes); }, std::move(codes)) {
  buffer_.reserve(BufferBytes);
}

PdfPagesFile::~PdfPagesFile() = default;

Result<std::unique_ptr<PdfPagesFile>> PdfPagesFile::Create(const std::string& path, PdfTextCodes codes) {
  auto whole = WholeFile::Create(path);
  if (!whole) return whole.error();
  std::unique_ptr<PdfPagesFile> file(new PdfPagesFile(std::move(*whole), std::move(codes)));
  if (const int error = file->writer_.Start(); error != 0) return Failure{file->Fail(error)};
  return file;
}

int PdfPagesFile::Put(std::span<const std::uint8_t> bytes) {
  // With 200 KiB waiting, a 100 KiB piece flushes first and is then buffered; one of 256 KiB or
  // more goes straight to the file, behind the older bytes.
  if (buffer_.size() + bytes.size() > BufferBytes) {
    if (const int error = Flush(); error != 0) return error;
  }
  if (bytes.size() >= BufferBytes) return NumberOf(file_->Write(bytes.data(), bytes.size()));
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return 0;
}

int PdfPagesFile::Flush() {
  const Outcome written = file_->Write(buffer_.data(), buffer_.size());
  buffer_.clear();
  return NumberOf(written);
}

int PdfPagesFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  file_->Discard();
  return error_;
}

Outcome PdfPagesFile::Add(const PdfPageContent& page) {
  if (committed_) return Failure{EINVAL};
  if (error_ != 0) return Failure{error_};
  if (const int error = writer_.Add(page); error != 0) return Failure{Fail(error)};
  return {};
}

Outcome PdfPagesFile::Commit() {
  if (committed_) return Failure{EINVAL};
  if (error_ != 0) return Failure{error_};
  if (const int error = writer_.Finish(); error != 0) return Failure{Fail(error)};
  // Finish still sends its closing parts through Put, so the buffer is emptied after it and before
  // the file is committed.
  if (const int error = Flush(); error != 0) return Failure{Fail(error)};
  if (const Outcome committed = file_->Commit(); !committed) return Failure{Fail(committed.error().number)};
  committed_ = true;
  return {};
}

}  // namespace paycalc
