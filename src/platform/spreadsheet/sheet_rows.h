// The cells of a sheet, as its rows are read, written as comma-separated text: one
// line per sheet row (an empty row an empty line), so that the line a row reader
// counts is the sheet's row number. Every row has at least as many fields as the
// first row that holds anything (the header), as a row saved to CSV would.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace paycalc {

// The limits of a sheet as spreadsheets have them; beyond them a sheet is refused.
inline constexpr long MaxSheetRows = 1048576;
inline constexpr long MaxSheetColumns = 16384;
// A cell's text is kept up to this many bytes (more than any field of a row takes).
inline constexpr std::size_t MaxCellBytes = 64 * 1024;
// A row's line is cut after this many bytes: a row reader refuses such a row as too
// long without reading its fields.
inline constexpr std::size_t MaxRowLineBytes = 1024 * 1024 + 1;

class SheetRows {
 public:
  // With `out` null the rows are only checked. Otherwise the text is appended to
  // `out`, and Full() tells when it has reached `pauseAt` bytes and is to be taken.
  explicit SheetRows(std::string* out, std::size_t pauseAt = 256 * 1024) : out_(out), pauseAt_(pauseAt) {}

  // Row `row` (from 1, below every earlier one) begins; false with the reason when
  // it is out of order or past the sheet's limit.
  bool BeginRow(long row, std::string& fault);
  // The cell in `column` (from 0, right of every earlier one in the row) holds
  // `text`; false with the reason when it is out of order or past the limit.
  bool Cell(long column, std::string_view text, std::string& fault);
  // The row ends; it stands for `repeat` rows alike. False when that passes the limit.
  bool EndRow(long repeat, std::string& fault);
  long LastRow() const { return row_; }

  // The text has reached its size, or a repeated row is still to be written out.
  bool Full() const { return out_ != nullptr && (out_->size() >= pauseAt_ || repeatsLeft_ > 0); }
  // Writes the repeats of the last row still to be written, until the text is full.
  void WriteRepeats();
  bool RepeatsPending() const { return repeatsLeft_ > 0; }

 private:
  std::string* out_;
  std::size_t pauseAt_;
  long row_ = 0;
  long emptyRows_ = 0;  // empty rows not yet written: only rows that hold something follow
  long repeatsLeft_ = 0;
  std::size_t headerFields_ = 0;
  long nextColumn_ = 0;  // the column after the last cell of the row
  long fields_ = 0;      // fields of the row so far (up to its last filled cell)
  std::string line_;
};

// The text of a number as a cell stores it (43050, 999.5, 4.305E4, 1E-3), written out
// in plain decimals exactly (43050, 999.5, 43050, 0.001); other text as it is.
std::string PlainNumber(std::string_view stored);

// Parses a whole number of at most 18 digits; false for anything else.
bool ParseCount(std::string_view text, long& value);

}  // namespace paycalc
