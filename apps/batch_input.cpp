#include "batch_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <vector>

#include "batch/batch.h"
#include "platform/posix_files.h"
#include "platform/spreadsheet/workbook_reader.h"

namespace paycalc {
namespace {

// A workbook that came through a pipe is held whole in memory up to this size: its
// members are found from the archive's end. A 100,000-row list is about 5 MB.
constexpr std::size_t MaxPipedWorkbookBytes = 32u << 20;

class WorkbookInput final : public BatchInput {
 public:
  // `bytes`: the piped workbook the sheet reads from, if it came through a pipe.
  explicit WorkbookInput(std::unique_ptr<WorkbookSheetText> sheet, std::vector<std::uint8_t> bytes = {})
      : bytes_(std::move(bytes)), sheet_(std::move(sheet)), stream_(sheet_.get()) {}
  std::istream& Stream() override { return stream_; }
  bool ReadsAhead() const override { return true; }
  std::uint64_t Bytes() const override { return 0; }
  std::string Fault() const override { return sheet_->Fault(); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<WorkbookSheetText> sheet_;
  std::istream stream_;
};

// A CSV file read as it is (UTF-8), or through a decoder.
class CsvFileInput final : public BatchInput {
 public:
  CsvFileInput(std::ifstream file, std::optional<TextEncoding> decode, std::uint64_t bytes)
      : file_(std::move(file)), bytes_(bytes) {
    if (decode) decoded_ = std::make_unique<DecodedInput>(*file_.rdbuf(), std::string(), *decode);
    stream_.rdbuf(decoded_ ? static_cast<std::streambuf*>(decoded_.get()) : file_.rdbuf());
  }
  std::istream& Stream() override { return stream_; }
  bool ReadsAhead() const override { return true; }
  std::uint64_t Bytes() const override { return bytes_; }

 private:
  std::ifstream file_;
  std::unique_ptr<DecodedInput> decoded_;
  std::istream stream_{nullptr};
  std::uint64_t bytes_;
};

// A pipe (standard input among them): its first bytes, read to tell the encoding,
// come again before the rest.
class PipeInput final : public BatchInput {
 public:
  PipeInput(std::unique_ptr<std::ifstream> file, std::streambuf& source, std::string start, TextEncoding encoding)
      : file_(std::move(file)), decoded_(source, std::move(start), encoding), stream_(&decoded_) {}
  std::istream& Stream() override { return stream_; }
  bool ReadsAhead() const override { return false; }
  std::uint64_t Bytes() const override { return 0; }

 private:
  std::unique_ptr<std::ifstream> file_;
  DecodedInput decoded_;
  std::istream stream_;
};

std::string Sample(std::streambuf& source) {
  std::string start(EncodingSampleBytes, '\0');
  std::size_t got = 0;
  while (got < start.size()) {
    const std::streamsize n = source.sgetn(start.data() + got, static_cast<std::streamsize>(start.size() - got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  start.resize(got);
  return start;
}

const char* ShownName(const BatchInputChoice& choice) {
  return choice.path == "-" ? "standard input" : choice.path.c_str();
}

TextEncoding Choose(const char* program, const BatchInputChoice& choice, std::string_view start, bool whole) {
  if (choice.encoding) return *choice.encoding;
  const TextEncoding guessed = GuessEncoding(start, whole);
  if (guessed == TextEncoding::Cp874) {
    std::fprintf(stderr, "%s: %s is not UTF-8 but is the Thai Windows code page: read as cp874\n", program,
                 ShownName(choice));
  }
  return guessed;
}

// A pipe that began as a zip archive: the rest of it read into memory, then its sheet
// opened as a workbook's. Null with the line said when it is too large or not a workbook.
std::unique_ptr<BatchInput> PipedWorkbook(const char* program, const BatchInputChoice& choice, std::streambuf& source,
                                          const std::string& start) {
  std::vector<std::uint8_t> bytes(start.begin(), start.end());
  std::size_t got = bytes.size();
  for (;;) {
    // One byte past the limit tells a workbook of exactly the limit from a larger one.
    const std::size_t want = std::min<std::size_t>(1u << 20, MaxPipedWorkbookBytes + 1 - got);
    bytes.resize(got + want);
    const std::streamsize n =
        source.sgetn(reinterpret_cast<char*>(bytes.data() + got), static_cast<std::streamsize>(want));
    got += n > 0 ? static_cast<std::size_t>(n) : 0;
    if (n <= 0 || got > MaxPipedWorkbookBytes) break;
  }
  bytes.resize(got);
  if (got > MaxPipedWorkbookBytes) {
    std::fprintf(stderr,
                 "%s: cannot read the sheet %s: a workbook through a pipe is read only up to %zu MB: give its file "
                 "name instead\n",
                 program, ShownName(choice), MaxPipedWorkbookBytes >> 20);
    return nullptr;
  }
  auto sheet = OpenWorkbookSheet(std::span<const std::uint8_t>(bytes), choice.sheet);
  if (!sheet) {
    std::fprintf(stderr, "%s: cannot read the sheet %s: %s\n", program, ShownName(choice),
                 sheet.error().message.c_str());
    return nullptr;
  }
  return std::make_unique<WorkbookInput>(std::move(*sheet), std::move(bytes));
}

}  // namespace

std::unique_ptr<BatchInput> BatchInput::Open(const char* program, const BatchInputChoice& choice, int& status) {
  status = BatchUnreadable;
  // A workbook file is opened by its name; a pipe of any name is told by its first
  // bytes below, and a name that cannot be opened is said with the system's reason.
  const bool namedFile = choice.path != "-" && IsRegularFile(choice.path);
  if (const auto kind = WorkbookKindOf(choice.path); kind && namedFile) {
    auto sheet = OpenWorkbookSheet(choice.path, *kind, choice.sheet);
    if (!sheet) {
      std::fprintf(stderr, "%s: cannot read the sheet %s: %s\n", program, choice.path.c_str(),
                   sheet.error().message.c_str());
      return nullptr;
    }
    return std::make_unique<WorkbookInput>(std::move(*sheet));
  }
  if (choice.path == "-") {
    std::string start = Sample(*std::cin.rdbuf());
    if (LooksLikeZip(start)) return PipedWorkbook(program, choice, *std::cin.rdbuf(), start);
    const TextEncoding encoding = Choose(program, choice, start, start.size() < EncodingSampleBytes);
    return std::make_unique<PipeInput>(nullptr, *std::cin.rdbuf(), std::move(start), encoding);
  }
  auto file = std::make_unique<std::ifstream>(choice.path, std::ios::binary);
  // A folder opens as a stream and then cannot be read: said here, with its name.
  const int error = !*file ? errno : std::filesystem::is_directory(choice.path) ? EISDIR : 0;
  if (error != 0) {
    std::fprintf(stderr, "%s: cannot read the sheet %s: %s\n", program, choice.path.c_str(), std::strerror(error));
    return nullptr;
  }
  if (!IsRegularFile(choice.path)) {
    std::streambuf& source = *file->rdbuf();
    std::string start = Sample(source);
    if (LooksLikeZip(start)) return PipedWorkbook(program, choice, source, start);
    const TextEncoding encoding = Choose(program, choice, start, start.size() < EncodingSampleBytes);
    return std::make_unique<PipeInput>(std::move(file), source, std::move(start), encoding);
  }
  std::string start = Sample(*file->rdbuf());
  const TextEncoding encoding = Choose(program, choice, start, start.size() < EncodingSampleBytes);
  file->clear();
  file->seekg(0);
  std::error_code sizeUnknown;
  const std::uint64_t bytes = std::filesystem::file_size(choice.path, sizeUnknown);
  return std::make_unique<CsvFileInput>(std::move(*file),
                                        encoding == TextEncoding::Utf8 ? std::nullopt : std::optional(encoding),
                                        sizeUnknown ? 0 : bytes);
}

}  // namespace paycalc
