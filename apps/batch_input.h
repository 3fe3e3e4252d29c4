// Where --batch reads a staff list from: a CSV file ("-": standard input) in UTF-8
// or the Thai Windows code page, or one sheet of a workbook (.xlsx, .ods). Each is
// read as the same UTF-8 comma-separated text.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "platform/spreadsheet/text_encoding.h"

namespace paycalc {

struct BatchInputChoice {
  std::string path;
  std::string sheet;                     // a workbook's sheet by name; empty: the first
  std::optional<TextEncoding> encoding;  // a CSV's; none: as its first bytes show
};

class BatchInput {
 public:
  // Null, with the line said on standard error and the exit status in `status`,
  // when the list cannot be read.
  static std::unique_ptr<BatchInput> Open(const char* program, const BatchInputChoice& choice, int& status);
  virtual ~BatchInput() = default;
  virtual std::istream& Stream() = 0;
  // A list that can be read as fast as threads take it (not a pipe).
  virtual bool ReadsAhead() const = 0;
  // Its size in bytes as read, for the progress line; 0 when not known.
  virtual std::uint64_t Bytes() const = 0;
  // Empty, or why the list could not be read to its end.
  virtual std::string Fault() const { return {}; }
};

}  // namespace paycalc
