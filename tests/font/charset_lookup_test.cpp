// The character code's look-up tables against a plain search of the charset table,
// and the converter's word on whether a text comes back byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "charset_checker_words.h"
#include "font/charset_table.h"
#include "font/program_text.h"
#include "font/unicode_text.h"

namespace paycalc {
namespace {

// The look-ups as they were done before the tables: one entry at a time.
int SearchedCodeOf(char32_t ch) {
  if (ch == CombiningLowLine) return UnderlineCode;
  if (ch == U'\\' || ch == U'`') return -1;
  if (ch >= 0x20 && ch <= 0x7E) return static_cast<int>(ch);
  for (const CodeCharacter& entry : CharsetTable)
    if (entry.second == 0 && entry.first == ch) return entry.code;
  return -1;
}

const CodeCharacter* SearchedEntryOf(std::uint8_t code) {
  for (const CodeCharacter& entry : CharsetTable)
    if (entry.code == code) return &entry;
  return nullptr;
}

TEST(CharsetLookup, CodeOfEveryCharacterIsWhatTheSearchFinds) {
  // Every code point below U+1000 (ASCII, controls, Latin, combining marks and the
  // whole Thai block with its unassigned places), the mapped ones, and the far end.
  for (char32_t ch = 0; ch < 0x1000; ++ch)
    ASSERT_EQ(CodeOfCharacter(ch), SearchedCodeOf(ch)) << std::hex << static_cast<unsigned>(ch);
  for (const CodeCharacter& entry : CharsetTable) {
    EXPECT_EQ(CodeOfCharacter(entry.first), SearchedCodeOf(entry.first));
    if (entry.second == 0) {
      EXPECT_EQ(CodeOfCharacter(entry.first), entry.code);
    }
  }
  for (char32_t ch : {char32_t{0x200B}, char32_t{0xFFFD}, char32_t{0x10FFFF}, char32_t{0xFFFFFFFF}})
    EXPECT_EQ(CodeOfCharacter(ch), -1);
  static_assert(CodeOfCharacter(0x0E01) == 161 && CodeOfCharacter(0x0E35) == 221 && CodeOfCharacter(U'\\') == -1);
}

TEST(CharsetLookup, EntryOfEveryCodeIsWhatTheSearchFinds) {
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(CharacterOfCode(static_cast<std::uint8_t>(code)), SearchedEntryOf(static_cast<std::uint8_t>(code)))
        << code;
  static_assert(CharacterOfCode(SaraIiMaiEkCode)->second == 0x0E48 && CharacterOfCode(134) == nullptr);
}

TEST(CaptionConverter, SaysExactlyWhichTextsComeBackByteForByte) {
  for (const auto& word : testdata::CheckerWords) {
    SCOPED_TRACE(word.utf8);
    const auto result = detail::ConvertCaption(word.utf8);
    ASSERT_EQ(result.fault, detail::CaptionFault::None);
    EXPECT_EQ(result.exact, word.roundTrips);
  }
  const struct {
    const char* utf8;
    bool exact;
  } cases[] = {
      {"สมชาย ใจดี", true}, {"ที่", true},  // SARA II + MAI EK: one code, both back in order
      {"กุ่", true},                       // below vowel, then tone
      {"กุ่", false},                      // tone before the below vowel
      {"ก่ี", false},                      // MAI EK typed before SARA II
      {"น้ำ", true},                      // the tone before SARA AM, as Unicode stores it
      {"นำ้", false},                     // SARA AM before its tone
      {"นํ้า", false},                     // SARA AM in two parts
      {"ก\u200Bข", false},               // a zero width space is left out
      {"a\u0332", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const auto result = detail::ConvertCaption(c.utf8);
    ASSERT_EQ(result.fault, detail::CaptionFault::None);
    EXPECT_EQ(result.exact, c.exact);
    EXPECT_EQ(CodesToUnicode(result.text) == c.utf8, c.exact);
  }
}

}  // namespace
}  // namespace paycalc
