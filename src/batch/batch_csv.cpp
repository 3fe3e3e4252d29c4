#include "batch/batch_csv.h"

#include <algorithm>
#include <bit>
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

#if defined(__SSE2__)
// Sixteen characters of a line, and the places in them that hold `c` as the bits
// of a mask (the first character the lowest bit).
using Chunk = char __attribute__((vector_size(16)));
unsigned Places(Chunk chunk, char c) {
  return static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chunk>(chunk == c)));
}
#endif

}  // namespace

CsvReader::CsvReader(std::istream& in, std::size_t blockSize, bool sheetStart)
    : buffer_(in.rdbuf()), block_(std::max(blockSize, ByteOrderMark.size())) {
  if (buffer_ == nullptr) {
    atEnd_ = true;
    return;
  }
  // A UTF-8 byte-order mark at the very start is not part of the first field; a
  // partial mark is ordinary text.
  Fill();
  if (sheetStart && std::string_view(block_.data(), end_).starts_with(ByteOrderMark)) pos_ = ByteOrderMark.size();
}

void CsvReader::Fill() {
  // Until the block is full: a stream that hands out a little at a time would
  // otherwise have a long record parsed again after every read.
  while (end_ < block_.size() && !atEnd_) {
    std::streamsize got = 0;
    try {
      got = buffer_->sgetn(block_.data() + end_, static_cast<std::streamsize>(block_.size() - end_));
    } catch (...) {
      // A stream that throws has nothing more to give: it ends here.
    }
    if (got <= 0) {
      atEnd_ = true;
    } else {
      end_ += static_cast<std::size_t>(got);
      read_ += static_cast<std::size_t>(got);
    }
  }
}

void CsvReader::ReadMore() {
  std::copy(block_.begin() + static_cast<std::ptrdiff_t>(pos_), block_.begin() + static_cast<std::ptrdiff_t>(end_),
            block_.begin());
  end_ -= pos_;
  pos_ = 0;
  if (end_ == block_.size()) block_.resize(2 * block_.size());
  Fill();
}

CsvReader::Status CsvReader::Next() {
  plain_ = ParsePlainRecord();
  if (plain_) return Status::Record;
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
  while (pos_ < end_ && (block_[pos_] == '\n' || block_[pos_] == '\r')) ++pos_;
  for (;;) {
    const char* const begin = block_.data() + pos_;
    const char* const end = block_.data() + end_;
    const char* const lineEnd = FindAny(begin, end, '\n', '\r', '\n');
    pos_ = static_cast<std::size_t>(lineEnd - block_.data());
    if (lineEnd != end || atEnd_) return Status::TooLong;
    pos_ = end_ = 0;
    Fill();
  }
}

bool CsvReader::ParsePlainRecord() {
  const char* const p = block_.data() + pos_;
  const char* const end = block_.data() + end_;
  // A blank line before the record: the general parser passes over it.
  if (p == end || *p == '\n' || *p == '\r') return false;
  keptFields_ = 0;
  fieldCount_ = 0;
  // One pass over the line finds its commas and its end, and gives up at a quote or
  // a carriage return other than the one of a CR LF: the general parser decides
  // those. Past MaxKeptFields a field is counted only.
  const char* field = p;
  const auto keep = [&](const char* fieldEnd) {
    if (++fieldCount_ <= MaxKeptFields) fields_[keptFields_++] = {field, static_cast<std::size_t>(fieldEnd - field)};
    field = fieldEnd + 1;
  };
  const char* at = p;
  const char* lineFeed = nullptr;
#if defined(__SSE2__)
  // Sixteen characters at a time, each kind of character a bit mask. A CR that is
  // the last of its sixteen may be the start of a CR LF: the next sixteen must then
  // begin with the LF.
  bool returnBefore = false;
  for (; end - at >= 16 && lineFeed == nullptr; at += 16) {
    Chunk chunk;
    std::memcpy(&chunk, at, sizeof chunk);
    unsigned commas = Places(chunk, ',');
    unsigned quotes = Places(chunk, '"');
    unsigned returns = Places(chunk, '\r');
    const unsigned feeds = Places(chunk, '\n');
    if (returnBefore && (feeds & 1u) == 0) return false;
    if (feeds != 0) {
      const unsigned first = static_cast<unsigned>(std::countr_zero(feeds));
      const unsigned before = (1u << first) - 1;
      commas &= before;
      quotes &= before;
      // The CR of a CR LF is no fault.
      returns &= first == 0 ? before : before & ~(1u << (first - 1));
      lineFeed = at + first;
    } else if (returns == 0x8000u) {
      returnBefore = true;
      returns = 0;
    }
    if ((quotes | returns) != 0) return false;
    for (; commas != 0; commas &= commas - 1) keep(at + std::countr_zero(commas));
  }
  if (returnBefore && lineFeed == nullptr) {
    if (at == end || *at != '\n') return false;
    lineFeed = at;
  }
#endif
  for (; lineFeed == nullptr; ++at) {
    if (at == end) return false;
    switch (*at) {
      case ',': keep(at); break;
      case '"': return false;
      case '\r':
        if (at + 1 == end || at[1] != '\n') return false;
        break;
      case '\n': lineFeed = at; break;
      default: break;
    }
  }
  const char* const stop = lineFeed[-1] == '\r' ? lineFeed - 1 : lineFeed;
  keep(stop);
  text_.clear();
  spans_.clear();
  strayQuote_ = false;
  recordLine_ = line_++;
  pos_ = static_cast<std::size_t>(lineFeed + 1 - block_.data());
  return true;
}

std::optional<CsvReader::Status> CsvReader::ParseRecord() {
  const char* p = block_.data() + pos_;
  const char* const end = block_.data() + end_;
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
    pos_ = static_cast<std::size_t>(p - block_.data());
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
      keep({false, static_cast<std::size_t>(p - block_.data()), static_cast<std::size_t>(run - p)});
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
  pos_ = static_cast<std::size_t>(next - block_.data());
  line_ += lines;
  for (const FieldSpan& span : spans_)
    fields_[keptFields_++] = {(span.inText ? text_.data() : block_.data()) + span.begin, span.size};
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
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

void AppendCsvText(std::string& out, std::string_view text) { AppendField(out, text, FormulaLike(text) ? "'" : ""); }

void AppendPlainCsvText(std::string& out, std::string_view text) {
  const bool quoted = !text.empty() && (text.front() == ' ' || text.back() == ' ');
  const std::size_t at = out.size();
  const bool formulaLike = FormulaLike(text);
  out.resize(at + text.size() + (quoted ? 2 : 0) + (formulaLike ? 1 : 0));
  char* p = out.data() + at;
  if (quoted) *p++ = '"';
  if (formulaLike) *p++ = '\'';
  std::memcpy(p, text.data(), text.size());
  if (quoted) p[text.size()] = '"';
}

}  // namespace paycalc
