// The character codes a staff list saved as CSV comes in: UTF-8, or the Thai
// Windows code page (cp874, which holds TIS-620) that a spreadsheet on Thai Windows
// saves CSV in. Whatever the input, what is read is UTF-8.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace paycalc {

enum class TextEncoding { Utf8, Cp874 };

// "utf-8" or "cp874" (in any case; "tis-620" is cp874); none for others.
std::optional<TextEncoding> TextEncodingNamed(std::string_view name);

// Whether `bytes` is UTF-8; with `cut`, a sequence cut short at the end counts as
// valid (more of the input follows).
bool IsUtf8(std::string_view bytes, bool cut);
// Whether every byte of `bytes` has a character in cp874.
bool IsCp874(std::string_view bytes);
// The encoding of a text whose first bytes are `start` (`whole`: all of it): cp874
// when they are not UTF-8 but are cp874, else UTF-8.
TextEncoding GuessEncoding(std::string_view start, bool whole);

// Appends the cp874 text as UTF-8. A byte cp874 has no character for is copied as
// it is, so that it is still refused as not UTF-8.
void AppendCp874AsUtf8(std::string& out, std::string_view bytes);

// How many first bytes of a list GuessEncoding is given.
inline constexpr std::size_t EncodingSampleBytes = 64 * 1024;

// The bytes of `start`, then the rest of `source`, as UTF-8 text.
class DecodedInput : public std::streambuf {
 public:
  DecodedInput(std::streambuf& source, std::string start, TextEncoding encoding);

 protected:
  int_type underflow() override;

 private:
  std::streambuf& source_;
  std::string start_;
  TextEncoding encoding_;
  std::vector<char> chunk_;
  std::string text_;
};

}  // namespace paycalc
