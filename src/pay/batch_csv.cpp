/*
 * Splits a stream into CSV records and quotes fields for output. The reader works on the stream
 * buffer through Get and Peek, looking one character ahead. Once a read throws, failed_ stays set
 * and both report end of input, so callers have to ask ReadFailed before they trust a status.
 */
#include "pay/batch_csv.h"

namespace paycalc {
namespace {

// Lies outside 0 to 255, which is why characters travel as int until they are stored.
constexpr int EndOfInput = std::char_traits<char>::eof();

}  // namespace

CsvReader::CsvReader(std::istream& in) : in_(in), buffer_(in.rdbuf()) {
  if (buffer_ == nullptr) {
    failed_ = true;
    return;
  }
  // A UTF-8 byte-order mark at the very start is not part of the first field.
  static constexpr unsigned char Bom[] = {0xEF, 0xBB, 0xBF};
  std::string head;
  for (unsigned char b : Bom) {
    if (Peek() != b) break;
    head.push_back(static_cast<char>(Get()));
  }
  // A partial mark is ordinary text: put it back.
  for (auto it = head.rbegin(); head.size() < 3 && it != head.rend(); ++it) buffer_->sputbackc(*it);
}

int CsvReader::Get() {
  if (failed_) return EndOfInput;
  try {
    return buffer_->sbumpc();
  } catch (...) {
    failed_ = true;
    return EndOfInput;
  }
}

int CsvReader::Peek() {
  if (failed_) return EndOfInput;
  try {
    return buffer_->sgetc();
  } catch (...) {
    failed_ = true;
    return EndOfInput;
  }
}

bool CsvReader::ReadFailed() const { return failed_ || in_.bad(); }

CsvReader::Status CsvReader::Next(std::vector<std::string>& fields) {
  fields.clear();
  for (;;) {
    int c = Peek();
    if (c == EndOfInput) return Status::End;
    // Skip lines that hold nothing.
    if (c == '\n' || c == '\r') {
      Get();
      if (c == '\r' && Peek() == '\n') Get();
      ++line_;
      continue;
    }
    break;
  }
  // Taken after the empty lines are skipped, so messages name the line where the record's text
  // starts.
  recordLine_ = line_;
  fields.emplace_back();
  bool quoted = false;
  bool fieldStart = true;
  for (;;) {
    const int c = Get();
    // A last record without a line end still counts as a record.
    if (c == EndOfInput) return quoted ? Status::UnclosedQuote : Status::Record;
    if (quoted) {
      if (c == '"') {
        if (Peek() == '"') {
          Get();
          fields.back().push_back('"');
        } else {
          quoted = false;
        }
        continue;
      }
      // CR LF inside quotes counts once, at the LF, though both characters stay in the field.
      if (c == '\n' || (c == '\r' && Peek() != '\n')) ++line_;
      fields.back().push_back(static_cast<char>(c));
      continue;
    }
    // A quote opens a quoted field only as its first character: ab"c keeps its quote, and "a"b
    // reads as ab.
    if (c == '"' && fieldStart) {
      quoted = true;
      fieldStart = false;
      continue;
    }
    if (c == ',') {
      fields.emplace_back();
      fieldStart = true;
      continue;
    }
    if (c == '\n' || c == '\r') {
      if (c == '\r' && Peek() == '\n') Get();
      ++line_;
      return Status::Record;
    }
    fieldStart = false;
    fields.back().push_back(static_cast<char>(c));
  }
}

// The field a"b is written as "a""b", which the reader turns back into a"b.
void WriteCsvField(std::ostream& out, std::string_view field) {
  const bool needsQuotes = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!needsQuotes) {
    out << field;
    return;
  }
  out << '"';
  for (char c : field) {
    if (c == '"') out << '"';
    out << c;
  }
  out << '"';
}

}  // namespace paycalc
