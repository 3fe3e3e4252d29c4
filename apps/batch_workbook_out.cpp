#include "batch_workbook_out.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>

namespace paycalc {

// A stream's text handed on a line at a time (without its line break), and passed
// through to another stream buffer when one is given.
class BatchWorkbookOut::Lines : public std::streambuf {
 public:
  explicit Lines(std::function<void(const std::string&)> take) : take_(std::move(take)) {}
  void PassTo(std::streambuf* through) { through_ = through; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (through_ != nullptr && through_->sputn(text, count) != count) return 0;
    std::string_view rest(text, static_cast<std::size_t>(count));
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
      line_.append(rest.substr(0, end));
      take_(line_);
      line_.clear();
    }
    line_.append(rest);
    return count;
  }
  int sync() override { return through_ != nullptr ? through_->pubsync() : 0; }

 private:
  std::function<void(const std::string&)> take_;
  std::streambuf* through_ = nullptr;
  std::string line_;
};

namespace {

// The fields of one of the run's CSV lines: commas between fields, a quoted field
// with its quotes doubled (no field holds a line break). The strings of `fields`
// are kept from line to line: a row allocates nothing.
void SplitCsvLine(std::string_view line, std::vector<std::string>& fields, std::size_t& count) {
  count = 0;
  std::size_t at = 0;
  for (;;) {
    if (count == fields.size()) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    if (at < line.size() && line[at] == '"') {
      for (++at; at < line.size(); ++at) {
        if (line[at] != '"') {
          field += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    }
    const std::size_t comma = line.find(',', at);
    field.append(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
    if (comma == std::string_view::npos) return;
    at = comma + 1;
  }
}

// Wide enough for a name the form takes (35 cells) and for any figure the sheet shows.
constexpr int NameWidth = 36;
constexpr int FigureWidth = 14;
constexpr int ReasonWidth = 60;

}  // namespace

Result<std::unique_ptr<BatchWorkbookOut>> BatchWorkbookOut::Create(const std::string& path, WorkbookKind kind) {
  auto writer = WorkbookWriter::Create(path, kind);
  if (!writer) return writer.error();
  // The refusals wait in a file of their own for the second sheet: a list of any
  // length may be refused row by row.
  std::FILE* refusals = std::tmpfile();
  if (refusals == nullptr) {
    const int error = errno;
    return Failure{error, std::strerror(error)};
  }
  return std::unique_ptr<BatchWorkbookOut>(new BatchWorkbookOut(std::move(*writer), refusals));
}

BatchWorkbookOut::BatchWorkbookOut(std::unique_ptr<WorkbookWriter> writer, std::FILE* refusals)
    : writer_(std::move(writer)),
      refusals_(refusals),
      sheetLines_(std::make_unique<Lines>([this](const std::string& line) { SheetLine(line); })),
      reportLines_(std::make_unique<Lines>([this](const std::string& line) {
        // "line N: COLUMN: REASON" is a refused row; the summary and other reports are not.
        if (line.rfind("line ", 0) != 0 || refusalsError_ != 0) return;
        if (std::fputs(line.c_str(), refusals_) < 0 || std::fputc('\n', refusals_) < 0) refusalsError_ = errno;
      })),
      sheets_(sheetLines_.get()) {}

BatchWorkbookOut::~BatchWorkbookOut() { std::fclose(refusals_); }

std::streambuf* BatchWorkbookOut::Reports(std::streambuf* reports) {
  reportLines_->PassTo(reports);
  return reportLines_.get();
}

void BatchWorkbookOut::SheetLine(const std::string& line) {
  std::size_t count = 0;
  SplitCsvLine(line, fields_, count);
  views_.assign(fields_.begin(), fields_.begin() + static_cast<std::ptrdiff_t>(count));
  if (!headingRead_) {
    std::vector<WorkbookColumn> columns;
    for (const std::string_view heading : views_) {
      const bool name = heading == "name";
      columns.push_back(
          {std::string(heading), !name, std::max(static_cast<int>(heading.size()), name ? NameWidth : FigureWidth)});
    }
    writer_->BeginSheet("sheets", columns);
    headingRead_ = true;
    return;
  }
  writer_->Row(views_);
}

Outcome BatchWorkbookOut::Finish() {
  const WorkbookColumn columns[] = {{"row", true, 6}, {"reason", false, ReasonWidth}};
  writer_->BeginSheet("refused", columns);
  if (refusalsError_ == 0 && std::fflush(refusals_) == 0) {
    std::rewind(refusals_);
    std::string line;
    for (int c; (c = std::fgetc(refusals_)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      // "line N: REASON": the row's number, and what is wrong with it.
      const std::string_view text(line);
      const std::size_t colon = text.find(": ");
      const std::string_view fields[] = {text.substr(5, colon - 5),
                                         colon == std::string_view::npos ? text : text.substr(colon + 2)};
      writer_->Row(fields);
      line.clear();
    }
  }
  if (refusalsError_ != 0 || std::ferror(refusals_)) {
    const int error = refusalsError_ != 0 ? refusalsError_ : EIO;
    return Failure{error, std::strerror(error)};
  }
  return writer_->Commit();
}

}  // namespace paycalc
