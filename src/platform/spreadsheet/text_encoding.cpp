/*
 * Tells cp874 from UTF-8 and gives either as a stream of UTF-8 bytes. GuessEncoding judges a
 * sample from the front of the input; DecodedInput then takes that sample and the rest of the
 * source, so the bytes already read are not lost. One table, built at compile time, serves both
 * the cp874 check and the conversion.
 */
#include "platform/spreadsheet/text_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace paycalc {
namespace {

// cp874 above ASCII: 0 where the code page has no character.
constexpr std::array<char16_t, 128> Cp874High = [] {
  std::array<char16_t, 128> table{};
  table[0x80 - 0x80] = 0x20AC;
  table[0x85 - 0x80] = 0x2026;
  const char16_t quotes[] = {0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014};
  for (int i = 0; i < 7; ++i) table[0x91 - 0x80 + i] = quotes[i];
  table[0xA0 - 0x80] = 0x00A0;
  // The Thai letters, vowels, tone marks and digits: U+0E01..U+0E3A and U+0E3F..U+0E5B.
  for (int byte = 0xA1; byte <= 0xFB; ++byte) {
    // These four bytes have no character and keep their 0.
    if (byte >= 0xDB && byte <= 0xDE) continue;
    // The code page keeps Unicode's order, so one offset serves: 0xA1 gives U+0E01 and 0xFB gives
    // U+0E5B.
    table[byte - 0x80] = static_cast<char16_t>(0x0E00 + (byte - 0xA0));
  }
  return table;
}();

// For codes from 0x80 up only; ASCII is copied by the caller. U+0E01 takes the three-byte form E0
// B8 81.
void AppendUtf8(std::string& out, char16_t code) {
  if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

std::optional<TextEncoding> TextEncodingNamed(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "utf-8" || lower == "utf8") return TextEncoding::Utf8;
  if (lower == "cp874" || lower == "tis-620" || lower == "windows-874") return TextEncoding::Cp874;
  return std::nullopt;
}

bool IsUtf8(std::string_view bytes, bool cut) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    if ((*p & 0xE0) == 0xC0) {
      length = 2;
      code = *p & 0x1F;
    } else if ((*p & 0xF0) == 0xE0) {
      length = 3;
      code = *p & 0x0F;
    } else if ((*p & 0xF8) == 0xF0) {
      length = 4;
      code = *p & 0x07;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) < length) {
      // The bytes that are there must still be continuation bytes, so a cut does not excuse a
      // sequence already broken.
      for (const auto* q = p + 1; q < end; ++q) {
        if ((*q & 0xC0) != 0x80) return false;
      }
      return cut;
    }
    for (std::size_t i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3F);
    }
    // The smallest code for each length, by index: C0 80 decodes to 0, below 0x80, and is refused
    // as overlong. Surrogates are refused as well.
    constexpr std::uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

bool IsCp874(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    return byte < 0x80 || Cp874High[byte - 0x80] != 0;
  });
}

TextEncoding GuessEncoding(std::string_view start, bool whole) {
  // UTF-8 is tried first because Thai text in UTF-8 can also pass as cp874. Plain ASCII passes
  // both and stays UTF-8. A sample that is not the whole text may end inside a character, hence
  // the cut.
  return !IsUtf8(start, !whole) && IsCp874(start) ? TextEncoding::Cp874 : TextEncoding::Utf8;
}

void AppendCp874AsUtf8(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80 || Cp874High[byte - 0x80] == 0) {
      out += c;
    } else {
      AppendUtf8(out, Cp874High[byte - 0x80]);
    }
  }
}

DecodedInput::DecodedInput(std::streambuf& source, std::string start, TextEncoding encoding)
    : source_(source), start_(std::move(start)), encoding_(encoding), chunk_(64 * 1024) {}

DecodedInput::int_type DecodedInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  text_.clear();
  std::string_view bytes;
  // The sample goes out first, as one buffer; every later call reads a chunk from the source.
  if (!start_.empty()) {
    bytes = start_;
  } else {
    const std::streamsize got = source_.sgetn(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
    bytes = std::string_view(chunk_.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  if (encoding_ == TextEncoding::Cp874) {
    // Each chunk can be converted alone, as a cp874 character is a single byte. UTF-8 may be split
    // between chunks, but its bytes pass through in order.
    AppendCp874AsUtf8(text_, bytes);
  } else {
    text_.assign(bytes);
  }
  // Cleared only now, since bytes may still have pointed into it.
  start_.clear();
  if (text_.empty()) return traits_type::eof();
  // The reader's pointers lead into text_, so it must stay unchanged until the next underflow.
  setg(text_.data(), text_.data(), text_.data() + text_.size());
  return traits_type::to_int_type(*gptr());
}

}  // namespace paycalc
