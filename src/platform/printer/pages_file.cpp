#include "platform/printer/pages_file.h"

#include <cerrno>
#include <utility>

namespace paycalc {

namespace {

constexpr std::size_t BufferBytes = 256 * 1024;

}  // namespace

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
  if (buffer_.size() + bytes.size() > BufferBytes) {
    if (const int error = Flush(); error != 0) return error;
  }
  if (bytes.size() >= BufferBytes) return file_->Write(bytes.data(), bytes.size());
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return 0;
}

int PdfPagesFile::Flush() {
  const int error = file_->Write(buffer_.data(), buffer_.size());
  buffer_.clear();
  return error;
}

int PdfPagesFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  file_->Discard();
  return error_;
}

int PdfPagesFile::Add(const PdfPageContent& page) {
  if (committed_) return EINVAL;
  if (error_ != 0) return error_;
  if (const int error = writer_.Add(page); error != 0) return Fail(error);
  return 0;
}

int PdfPagesFile::Commit() {
  if (committed_) return EINVAL;
  if (error_ != 0) return error_;
  if (const int error = writer_.Finish(); error != 0) return Fail(error);
  if (const int error = Flush(); error != 0) return Fail(error);
  if (const int error = file_->Commit(); error != 0) return Fail(error);
  committed_ = true;
  return 0;
}

}  // namespace paycalc
