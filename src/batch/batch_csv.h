// Comma-separated records for the batch sheets: a reader that takes what
// spreadsheets write (quoted fields with doubled quotes, CRLF or CR line ends, a
// leading byte-order mark) and the writer's field quoting. A record is one line:
// no field of a sheet holds a line break, so a quote still open at the end of a
// line is a fault of that line alone, and reading goes on with the next. A quote
// inside a field that does not begin with one is a fault of its record too: it is
// what the second line of a quoted field broken over two lines looks like.
#pragma once

#include <array>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_line_scan.h"

namespace paycalc {

class CsvReader {
 public:
  // Reads `blockSize` characters at a time (more for a longer record).
  static constexpr std::size_t DefaultBlockSize = 64 * 1024;
  // A leading byte-order mark is skipped when `sheetStart` says the stream is the
  // start of a sheet (not a block of rows from within one).
  explicit CsvReader(std::istream& in, std::size_t blockSize = DefaultBlockSize, bool sheetStart = true);
  // Reads `text`, which stays there while the reader is used, in place: records
  // come out exactly as from a stream of the same characters read `blockSize` at a
  // time, without copying them.
  CsvReader(std::string_view text, bool sheetStart, std::size_t blockSize = DefaultBlockSize);

  // A record longer than this is not kept: memory stays flat whatever the input.
  static constexpr std::size_t MaxRecordSize = 1024 * 1024;
  // Fields of a record past this many are counted, not kept: a line of commas costs
  // no more than a line of letters.
  static constexpr std::size_t MaxKeptFields = 32;

  enum class Status {
    Record,         // Fields() holds the next record
    UnclosedQuote,  // the line or the input ended inside a quoted field; Fields() holds what was read
    StrayQuote,     // a field not in quotes holds a quote; Fields() holds the record
    TooLong,        // the record was longer than MaxRecordSize and was skipped; Fields() is empty
    End,            // no more records
  };
  // Reads the next record. Lines that hold nothing at all are skipped.
  Status Next() {
    plain_ = ParsePlainRecord();
    return plain_ ? Status::Record : NextOfAnyShape();
  }
  // The fields of the record last read (the first MaxKeptFields of them), valid
  // until the next call of Next.
  std::span<const std::string_view> Fields() const { return {fields_.data(), keptFields_}; }
  // How many fields the record last read has, kept or not.
  std::size_t FieldCount() const { return fieldCount_; }
  // The characters of the input that the records read so far and the blank lines
  // before them took up: where a reader of the rest would start.
  std::size_t Consumed() const { return read_ - (end_ - pos_); }
  // The record last read was a plain line: none of its fields holds a comma, a
  // quote or a line break.
  bool PlainRecord() const { return plain_; }
  // The line (counted from 1) on which the record last read began.
  long RecordLine() const { return recordLine_; }
  // The line ends read so far (after End: every one in the input).
  long LinesEnded() const { return line_ - 1; }

 private:
  // Where a field's characters are: in the block as read, or (a quoted field, its
  // doubled quotes made single) in text_.
  struct FieldSpan {
    bool inText;
    std::size_t begin;
    std::size_t size;
  };

  // Parses the record at pos_ from the characters in the block. Nothing is kept
  // until the record is complete: when it runs past what was read (and the input
  // has not ended) there is no status, and the record is parsed again once more
  // has been read.
  std::optional<Status> ParseRecord();
  // The usual record the short way: one whole line in the block, ended by LF or CR
  // LF, with no quote and no other CR in it, its fields views into the block as
  // ParseRecord would give them. False, with nothing read, for anything else.
  bool ParsePlainRecord() {
    const char* const p = data_ + pos_;
    const char* const end = data_ + end_;
    // A blank line before the record: the general parser passes over it.
    if (p == end || *p == '\n' || *p == '\r') return false;
    const PlainLine line = ScanPlainLine(p, end, fields_);
    if (line.lineFeed == nullptr) return false;
    // What the general parser keeps for its records (quoted text, spans, a stray
    // quote) it sets afresh for each one: a plain record leaves it alone.
    fieldCount_ = line.fields;
    keptFields_ = line.fields < MaxKeptFields ? line.fields : MaxKeptFields;
    recordLine_ = line_++;
    pos_ = static_cast<std::size_t>(line.lineFeed + 1 - data_);
    return true;
  }
  // Any record, the general way.
  Status NextOfAnyShape();
  void SkipByteOrderMark(bool sheetStart);
  Status Finish(Status status, const char* next, long lines);
  // Drops the record being read up to its line end (which is left to be read).
  Status SkipLongRecord();
  // Keeps the unparsed characters, moved to the block's start, and reads more after
  // them (a longer block for a record longer than the block); at the end of the
  // input or a failure, marks the input ended.
  void ReadMore();
  // Reads into the rest of the block; marks the input ended at its end or a failure.
  void Fill();

  // Moves the block's start `by` characters on in the input (dropping them) and
  // keeps the block `capacity` long.
  void MoveBlock(std::size_t by, std::size_t capacity);

  std::streambuf* buffer_ = nullptr;
  // The input is taken from the stream a block at a time (a call per character cost
  // more than the rest of the row), and unquoted fields are views into it.
  std::vector<char> block_;
  // Read in place: the block is the part of source_ that a stream would have copied
  // into it, at base_ in the input.
  bool inPlace_ = false;
  std::string_view source_;
  std::size_t base_ = 0;
  const char* data_ = nullptr;  // the block's first character
  std::size_t capacity_ = 0;    // how much the block holds
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  long line_ = 1;
  long recordLine_ = 0;
  std::size_t read_ = 0;  // characters taken from the stream
  std::size_t fieldCount_ = 0;
  bool strayQuote_ = false;
  bool plain_ = false;
  std::string text_;
  std::vector<FieldSpan> spans_;
  // With room past the kept fields for the plain line's scan.
  std::array<std::string_view, MaxKeptFields + PlainLineSlack> fields_;
  std::size_t keptFields_ = 0;
};

// Appends a field to `out`, in quotes (with its quotes doubled) when it holds a
// comma, a quote or a line break, or begins or ends with a blank.
void AppendCsvField(std::string& out, std::string_view field);

// Text that a spreadsheet would take for a formula (it begins with =, +, -, @, a
// tab or a carriage return) gets a leading apostrophe, as spreadsheets mark such
// text themselves, so that opening the file runs nothing; then it is appended as
// AppendCsvField does.
void AppendCsvText(std::string& out, std::string_view text);
// The same for a text known to hold no comma, quote or line break (a field of a
// plain record), which only blanks at either end put in quotes.
void AppendPlainCsvText(std::string& out, std::string_view text);

}  // namespace paycalc
