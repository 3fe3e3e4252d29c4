/*
 * Turns program codes into UTF-8 in a single pass, holding back a SARA AM until the tone codes
 * that follow it are out.
 */
#include "font/unicode_text.h"

#include <cstdint>

#include "font/charset_table.h"

namespace paycalc {
namespace {

constexpr char32_t ThaiSaraAm = 0x0E33;
constexpr char32_t ReplacementCharacter = 0xFFFD;

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    // Three bytes carry at most U+FFFF, so no larger character may be passed in. U+0E33 becomes E0
    // B8 B3.
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

bool IsToneCode(std::uint8_t c) { return c >= 224 && c <= 228; }

}  // namespace

std::string CodesToUnicode(const ShortText& text) {
  std::string out;
  AppendCodesAsUnicode(out, text.view());
  return out;
}

void AppendCodesAsUnicode(std::string& out, std::span<const std::uint8_t> codes) {
  bool saraAmPending = false;  // 207 seen; its U+0E33 waits until the tones after it are out
  for (std::uint8_t c : codes) {
    // Runs before the code itself is handled, so in 207 207 the first U+0E33 is written and the
    // second 207 sets the flag afresh.
    if (saraAmPending && !IsToneCode(c)) {
      AppendUtf8(out, ThaiSaraAm);
      saraAmPending = false;
    }
    if (c == SaraAmCode) {
      saraAmPending = true;
    } else if (c == UnderlineCode) {
      AppendUtf8(out, CombiningLowLine);
    } else if (c == InvisibleCode) {
      // no ink, no character
    } else if (c >= 32 && c <= 126) {
      out += static_cast<char>(c);
    } else if (const CodeCharacter* entry = CharacterOfCode(c)) {
      AppendUtf8(out, entry->first);
      if (entry->second != 0) AppendUtf8(out, entry->second);
    } else {
      AppendUtf8(out, ReplacementCharacter);
    }
  }
  // Covers a text that ends in 207 or in the tones after it.
  if (saraAmPending) AppendUtf8(out, ThaiSaraAm);
}

}  // namespace paycalc
