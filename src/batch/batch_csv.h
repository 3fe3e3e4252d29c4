// Comma-separated records for the batch sheets: a reader that takes what
// spreadsheets write (quoted fields with doubled quotes, CRLF or CR line ends, a
// leading byte-order mark) and the writer's field quoting. A record is one line:
// no field of a sheet holds a line break, so a quote still open at the end of a
// line is a fault of that line alone, and reading goes on with the next.
#pragma once

#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace paycalc {

class CsvReader {
 public:
  // Reads `blockSize` characters at a time (more for a longer record).
  static constexpr std::size_t DefaultBlockSize = 64 * 1024;
  // A leading byte-order mark is skipped when `sheetStart` says the stream is the
  // start of a sheet (not a block of rows from within one).
  explicit CsvReader(std::istream& in, std::size_t blockSize = DefaultBlockSize, bool sheetStart = true);

  // A record longer than this is not kept: memory stays flat whatever the input.
  static constexpr std::size_t MaxRecordSize = 1024 * 1024;

  enum class Status {
    Record,         // Fields() holds the next record
    UnclosedQuote,  // the line or the input ended inside a quoted field; Fields() holds what was read
    TooLong,        // the record was longer than MaxRecordSize and was skipped; Fields() is empty
    End,            // no more records
  };
  // Reads the next record. Lines that hold nothing at all are skipped.
  Status Next();
  // The fields of the record last read, valid until the next call of Next.
  std::span<const std::string_view> Fields() const { return fields_; }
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
  Status Finish(Status status, const char* next, long lines);
  // Drops the record being read up to its line end (which is left to be read).
  Status SkipLongRecord();
  // Keeps the unparsed characters, moved to the block's start, and reads more after
  // them (a longer block for a record longer than the block); at the end of the
  // input or a failure, marks the input ended.
  void ReadMore();
  // Reads into the rest of the block; marks the input ended at its end or a failure.
  void Fill();

  std::streambuf* buffer_;
  // The input is taken from the stream a block at a time (a call per character cost
  // more than the rest of the row), and unquoted fields are views into it.
  std::vector<char> block_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  long line_ = 1;
  long recordLine_ = 0;
  std::string text_;
  std::vector<FieldSpan> spans_;
  std::vector<std::string_view> fields_;
};

// Appends a field to `out`, in quotes (with its quotes doubled) when it holds a
// comma, a quote or a line break, or begins or ends with a blank.
void AppendCsvField(std::string& out, std::string_view field);

}  // namespace paycalc
