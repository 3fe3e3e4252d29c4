// Comma-separated records for the batch sheets: a reader that takes what
// spreadsheets write (quoted fields with doubled quotes, line breaks inside quotes,
// CRLF or CR line ends, a leading byte-order mark) and the writer's field quoting.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace paycalc {

class CsvReader {
 public:
  explicit CsvReader(std::istream& in);

  enum class Status {
    Record,        // fields holds the next record
    UnclosedQuote, // the input ended inside a quoted field; fields holds what was read
    End,           // no more records
  };
  // Reads the next record. Lines that hold nothing at all are skipped.
  Status Next(std::vector<std::string>& fields);
  // The line (counted from 1) on which the record last read began.
  long RecordLine() const { return recordLine_; }
  // The stream failed while reading (not the normal end of input).
  bool ReadFailed() const;

 private:
  int Get();
  int Peek();

  std::istream& in_;
  std::streambuf* buffer_;
  long line_ = 1;
  long recordLine_ = 0;
  bool failed_ = false;
};

// Writes a field, in quotes (with its quotes doubled) when it holds a comma, a quote
// or a line break, or begins or ends with a blank.
void WriteCsvField(std::ostream& out, std::string_view field);

}  // namespace paycalc
