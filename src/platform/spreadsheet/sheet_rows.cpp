/*
 * Builds each sheet row as one line of comma-separated text and adds it to the output when the row
 * ends. The calls go BeginRow, Cell from left to right, EndRow; a false result comes with a fault.
 * Empty rows are only counted, and become line ends when a filled row follows, so those at the
 * sheet's end are never written. A repeated row is written as far as the pause size allows, and
 * WriteRepeats must finish it before the next BeginRow. The number helpers work on the text
 * itself, so no figure is rounded.
 */
#include "platform/spreadsheet/sheet_rows.h"

#include <algorithm>
#include <charconv>

namespace paycalc {
namespace {

// A line break cannot be in a field of a row's line: it is written as the sign for a
// new line (U+2424), which no field takes, so that the row is refused and shows where.
void AppendField(std::string& line, std::string_view text) {
  // A comma or quote puts the field in quotes, and quotes inside are doubled: a"b becomes "a""b".
  const bool quoted = text.find_first_of(",\"") != std::string_view::npos;
  if (quoted) line += '"';
  for (const char c : text) {
    if (c == '"') line += '"';
    if (c == '\n' || c == '\r') {
      line += "\xE2\x90\xA4";
    } else {
      line += c;
    }
  }
  if (quoted) line += '"';
}

}  // namespace

bool SheetRows::BeginRow(long row, std::string& fault) {
  if (row <= row_) {
    fault = "row " + std::to_string(row) + " comes after row " + std::to_string(row_);
    return false;
  }
  if (row > MaxSheetRows) {
    fault = "a row below row " + std::to_string(MaxSheetRows) + ", more than a sheet holds";
    return false;
  }
  // Rows left out of the numbering count as empty: row 7 after row 3 adds 3.
  emptyRows_ += row - row_ - 1;
  row_ = row;
  nextColumn_ = 0;
  fields_ = 0;
  line_.clear();
  return true;
}

bool SheetRows::Cell(long column, std::string_view text, std::string& fault) {
  if (column < nextColumn_) {
    fault = "row " + std::to_string(row_) + " has its cells out of order";
    return false;
  }
  if (column >= MaxSheetColumns) {
    fault = "row " + std::to_string(row_) + " has a cell right of column " + std::to_string(MaxSheetColumns) +
            ", more than a sheet holds";
    return false;
  }
  // Moves on for an empty cell too, to check the order, while fields_ stays: trailing empty cells
  // add no fields.
  nextColumn_ = column + 1;
  if (text.empty()) return true;
  // With fields_ at 2 and a cell in column 4, three commas are added: a,b becomes a,b,,,e. A first
  // cell in column 2 gets two.
  if (out_ != nullptr && line_.size() < MaxRowLineBytes) {
    // A comma after each field before this one, the empty ones between included.
    line_.append(static_cast<std::size_t>(column - fields_ + (fields_ > 0 ? 1 : 0)), ',');
    AppendField(line_, text.substr(0, MaxCellBytes));
    if (line_.size() > MaxRowLineBytes) line_.resize(MaxRowLineBytes);
  }
  fields_ = column + 1;
  return true;
}

bool SheetRows::EndRow(long repeat, std::string& fault) {
  // The current row is the first of its repeats, so row 1048575 may stand for 2 rows but not 3.
  if (repeat > MaxSheetRows - row_ + 1 && fields_ > 0) {
    fault = "row " + std::to_string(row_) + " is repeated past row " + std::to_string(MaxSheetRows) +
            ", more than a sheet holds";
    return false;
  }
  if (fields_ == 0) {
    // Empty rows repeated to the sheet's end are usual: they are only counted.
    emptyRows_ = std::min(MaxSheetRows, emptyRows_ + repeat);
    row_ = std::min(MaxSheetRows, row_ + repeat - 1);
    return true;
  }
  // The first filled row sets the width; shorter rows after it are padded with commas, longer ones
  // are left as they are.
  if (headerFields_ == 0) headerFields_ = static_cast<std::size_t>(fields_);
  row_ += repeat - 1;
  if (out_ == nullptr) return true;
  if (static_cast<std::size_t>(fields_) < headerFields_ && line_.size() < MaxRowLineBytes) {
    line_.append(headerFields_ - static_cast<std::size_t>(fields_), ',');
  }
  line_ += '\n';
  out_->append(static_cast<std::size_t>(emptyRows_), '\n');
  emptyRows_ = 0;
  repeatsLeft_ = repeat;
  WriteRepeats();
  return true;
}

void SheetRows::WriteRepeats() {
  // The text may pass the pause size by less than two lines. With a pause at 100 and lines of 30
  // bytes, an empty text takes five lines, 150 bytes. The text must be taken before the next call,
  // or nothing more is added.
  while (repeatsLeft_ > 0 && out_->size() < pauseAt_ + line_.size()) {
    out_->append(line_);
    --repeatsLeft_;
  }
}

bool ParseCount(std::string_view text, long& value) {
  if (text.empty() || text.size() > 18) return false;
  // For "12x" the result is false, yet value has become 12; a caller must not use it after a
  // failure.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= 0;
}

std::string PlainNumber(std::string_view stored) {
  std::string_view rest = stored;
  std::string sign;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    if (rest[0] == '-') sign = "-";
    rest.remove_prefix(1);
  }
  const std::size_t e = rest.find_first_of("eE");
  // Without an exponent the text is returned untouched, sign and zeros included.
  if (e == std::string_view::npos) return std::string(stored);
  const std::string_view mantissa = rest.substr(0, e);
  long exponent = 0;
  std::string_view power = rest.substr(e + 1);
  const bool negative = !power.empty() && power[0] == '-';
  if (!power.empty() && (power[0] == '-' || power[0] == '+')) power.remove_prefix(1);
  // Only a plain number is rewritten, and only one that a sheet's figure could be.
  constexpr long MaxShift = 400;
  if (!ParseCount(power, exponent) || exponent > MaxShift) return std::string(stored);
  if (negative) exponent = -exponent;
  const std::size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
  const auto digits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() && fraction.empty()) return std::string(stored);
  // A second point ends up in the fraction and is caught here, as in 1.2.3E4.
  if (!digits(whole) || !digits(fraction)) return std::string(stored);

  std::string figures = std::string(whole) + std::string(fraction);
  // Where the point falls among the joined digits. 4.305E4 gives 4305 with the point at 5, so one
  // zero is appended: 43050. 1E-3 gives 1 with the point at -2, so two zeros go in front: 0.001.
  long pointAt = static_cast<long>(whole.size()) + exponent;
  if (pointAt < 0) {
    figures.insert(0, static_cast<std::size_t>(-pointAt), '0');
    pointAt = 0;
  }
  if (static_cast<std::size_t>(pointAt) > figures.size())
    figures.append(static_cast<std::size_t>(pointAt) - figures.size(), '0');
  std::string integer = figures.substr(0, static_cast<std::size_t>(pointAt));
  std::string decimals = figures.substr(static_cast<std::size_t>(pointAt));
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  if (integer.empty()) integer = "0";
  // When all decimals are zeros, npos + 1 wraps to 0 and the whole string is erased, so no bare
  // point is left.
  decimals.erase(std::min(decimals.find_last_not_of('0') + 1, decimals.size()));
  return sign + integer + (decimals.empty() ? "" : "." + decimals);
}

}  // namespace paycalc
