#include "batch/batch_csv.h"

#include <algorithm>
#include <cstring>

namespace paycalc {
namespace {

// The first of a, b or c in [p, end), or end.
const char* FindAny(const char* p, const char* end, char a, char b, char c) {
  while (p < end && *p != a && *p != b && *p != c) ++p;
  return p;
}

}  // namespace

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(std::istream& in, std::size_t blockSize, bool sheetStart)
    : buffer_(in.rdbuf()), block_(std::max(blockSize, ByteOrderMark.size())) {
  data_ = block_.data();
  capacity_ = block_.size();
  if (buffer_ == nullptr) {
    atEnd_ = true;
    return;
  }
  Fill();
  SkipByteOrderMark(sheetStart);
}

CsvReader::CsvReader(std::string_view text, bool sheetStart, std::size_t blockSize)
    : inPlace_(true), source_(text), data_(text.data()), capacity_(std::max(blockSize, ByteOrderMark.size())) {
  Fill();
  SkipByteOrderMark(sheetStart);
}

void CsvReader::SkipByteOrderMark(bool sheetStart) {
  // A UTF-8 byte-order mark at the very start is not part of the first field; a
  // partial mark is ordinary text.
  if (sheetStart && std::string_view(data_, end_).starts_with(ByteOrderMark)) pos_ = ByteOrderMark.size();
}

void CsvReader::Fill() {
  // Until the block is full: a stream that hands out a little at a time would
  // otherwise have a long record parsed again after every read.
  while (end_ < capacity_ && !atEnd_) {
    std::size_t got = 0;
    if (inPlace_) {
      got = std::min(capacity_ - end_, source_.size() - (base_ + end_));
    } else {
      try {
        const std::streamsize read =
            buffer_->sgetn(block_.data() + end_, static_cast<std::streamsize>(capacity_ - end_));
        if (read > 0) got = static_cast<std::size_t>(read);
      } catch (...) {
        // A stream that throws has nothing more to give: it ends here.
      }
    }
    if (got == 0) {
      atEnd_ = true;
    } else {
      end_ += got;
      read_ += got;
    }
  }
}

void CsvReader::MoveBlock(std::size_t by, std::size_t capacity) {
  if (inPlace_) {
    base_ += by;
    data_ = source_.data() + base_;
  } else {
    std::copy(block_.begin() + static_cast<std::ptrdiff_t>(by), block_.begin() + static_cast<std::ptrdiff_t>(end_),
              block_.begin());
    if (capacity != block_.size()) block_.resize(capacity);
    data_ = block_.data();
  }
  capacity_ = capacity;
  end_ -= by;
  pos_ -= std::min(pos_, by);
}

void CsvReader::ReadMore() {
  MoveBlock(pos_, end_ - pos_ == capacity_ ? 2 * capacity_ : capacity_);
  Fill();
}

CsvReader::Status CsvReader::NextOfAnyShape() {
  for (;;) {
    if (const std::optional<Status> status = ParseRecord()) return *status;
    if (end_ - pos_ >= MaxRecordSize) return SkipLongRecord();
    ReadMore();
  }
}

CsvReader::Status CsvReader::SkipLongRecord() {
  // ParseRecord has found where the record begins; the blank lines before it are
  // counted in that line.
  line_ = recordLine_;
  text_.clear();
  spans_.clear();
  keptFields_ = 0;
  fieldCount_ = 0;
  while (pos_ < end_ && (data_[pos_] == '\n' || data_[pos_] == '\r')) ++pos_;
  for (;;) {
    const char* const begin = data_ + pos_;
    const char* const end = data_ + end_;
    const char* const lineEnd = FindAny(begin, end, '\n', '\r', '\n');
    pos_ = static_cast<std::size_t>(lineEnd - data_);
    if (lineEnd != end || atEnd_) return Status::TooLong;
    MoveBlock(end_, capacity_);
    Fill();
  }
}

std::optional<CsvReader::Status> CsvReader::ParseRecord() {
  const char* p = data_ + pos_;
  const char* const end = data_ + end_;
  // A character after p is needed to decide, and more may yet be read.
  const auto undecided = [&](const char* q) { return q + 1 == end && !atEnd_; };
  const auto lineFeedAfter = [&](const char* q) { return q + 1 < end && q[1] == '\n'; };
  long lines = 0;
  text_.clear();
  spans_.clear();
  keptFields_ = 0;
  fieldCount_ = 0;
  strayQuote_ = false;
  // Past MaxKeptFields a field is counted only.
  const auto keep = [&](FieldSpan span) {
    if (++fieldCount_ <= MaxKeptFields) spans_.push_back(span);
  };

  // Skip lines that hold nothing. They are passed over for good even when more
  // must be read, so that only a record's own characters count towards its length.
  const auto passBlankLines = [&] {
    pos_ = static_cast<std::size_t>(p - data_);
    line_ += lines;
    return std::nullopt;
  };
  for (;;) {
    if (p == end) {
      if (!atEnd_) return passBlankLines();
      return Finish(Status::End, p, lines);
    }
    if (*p != '\n' && *p != '\r') break;
    if (undecided(p)) return passBlankLines();
    if (*p == '\r' && lineFeedAfter(p)) ++p;
    ++p;
    ++lines;
  }

  recordLine_ = line_ + lines;
  for (;;) {
    if (p < end && *p == '"') {
      ++p;
      const std::size_t begin = text_.size();
      for (;;) {
        const char* run = FindAny(p, end, '"', '\n', '\r');
        text_.append(p, run);
        p = run;
        if (p == end) {
          if (!atEnd_) return std::nullopt;
          keep({true, begin, text_.size() - begin});
          return Finish(Status::UnclosedQuote, p, lines);
        }
        // The line ends inside the quotes: the record ends with it, and the line
        // end is left for the next record to pass over.
        if (*p != '"') {
          keep({true, begin, text_.size() - begin});
          return Finish(Status::UnclosedQuote, p, lines);
        }
        if (undecided(p)) return std::nullopt;
        if (p + 1 == end || p[1] != '"') {
          ++p;
          break;
        }
        text_.push_back('"');
        p += 2;
      }
      // What follows the closing quote up to the field's end belongs to it as written.
      const char* run = FindAny(p, end, ',', '\n', '\r');
      text_.append(p, run);
      p = run;
      keep({true, begin, text_.size() - begin});
    } else {
      const char* run = FindAny(p, end, ',', '\n', '\r');
      if (std::memchr(p, '"', static_cast<std::size_t>(run - p)) != nullptr) strayQuote_ = true;
      keep({false, static_cast<std::size_t>(p - data_), static_cast<std::size_t>(run - p)});
      p = run;
    }

    const Status ended = strayQuote_ ? Status::StrayQuote : Status::Record;
    if (p == end) {
      if (!atEnd_) return std::nullopt;
      return Finish(ended, p, lines);
    }
    if (*p == ',') {
      ++p;
      continue;
    }
    if (undecided(p)) return std::nullopt;
    if (*p == '\r' && lineFeedAfter(p)) ++p;
    return Finish(ended, p + 1, lines + 1);
  }
}

CsvReader::Status CsvReader::Finish(Status status, const char* next, long lines) {
  pos_ = static_cast<std::size_t>(next - data_);
  line_ += lines;
  for (const FieldSpan& span : spans_)
    fields_[keptFields_++] = {(span.inText ? text_.data() : data_) + span.begin, span.size};
  return status;
}

namespace {

void AppendField(std::string& out, std::string_view field, std::string_view prefix) {
  const bool needsQuotes =
      std::any_of(field.begin(), field.end(), [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }) ||
      (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!needsQuotes) {
    out += prefix;
    out += field;
    return;
  }
  out += '"';
  out += prefix;
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view field) { AppendField(out, field, {}); }

namespace {

bool FormulaLike(std::string_view text) {
  if (text.empty()) return false;
  const char c = text.front();  // compared one by one: a search of the set would be a call for every name
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

}  // namespace

void AppendCsvText(std::string& out, std::string_view text) { AppendField(out, text, FormulaLike(text) ? "'" : ""); }

namespace {

// The text in quotes, after an apostrophe, or both: kept out of the common way, so
// that a name appended as it stands does not set up this one's registers.
[[gnu::noinline]] void AppendMarkedText(std::string& out, std::string_view text, bool quoted, bool formulaLike) {
  const std::size_t at = out.size();
  out.resize(at + text.size() + (quoted ? 2 : 0) + (formulaLike ? 1 : 0));
  char* p = out.data() + at;
  if (quoted) *p++ = '"';
  if (formulaLike) *p++ = '\'';
  std::memcpy(p, text.data(), text.size());
  if (quoted) p[text.size()] = '"';
}

}  // namespace

void AppendPlainCsvText(std::string& out, std::string_view text) {
  const bool quoted = !text.empty() && (text.front() == ' ' || text.back() == ' ');
  const bool formulaLike = FormulaLike(text);
  // Most names are neither: one copy, without first filling the room with zeros.
  if (!quoted && !formulaLike) {
    out.append(text);
    return;
  }
  AppendMarkedText(out, text, quoted, formulaLike);
}

}  // namespace paycalc
