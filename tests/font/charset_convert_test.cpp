// The caption converter against the character-code checker's own results, its
// faults, and the way back from codes to Unicode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset_checker_words.h"
#include "font/pair_rules.h"
#include "font/program_text.h"
#include "font/unicode_text.h"

namespace paycalc {
namespace {

using detail::CaptionFault;
using detail::ConvertCaption;

std::vector<std::uint8_t> Codes(const ShortText& text) { return {text.view().begin(), text.view().end()}; }

// The examples the rule is explained with hold at compile time, through Caption<>.
constexpr bool Is(const ShortText& text, std::initializer_list<int> codes) {
  if (text.size() != codes.size()) return false;
  std::size_t i = 0;
  for (int c : codes)
    if (text[i++] != c) return false;
  return true;
}
static_assert(Is(Caption<"น้ำ">, {183, 207, 225}) && Cells(Caption<"น้ำ">) == 2);
static_assert(Is(Caption<"นํ้า">, {183, 207, 225}));
static_assert(Is(Caption<"ที่">, {181, 235}) && Cells(Caption<"ที่">) == 1);
static_assert(Is(Caption<"ทั้ง">, {181, 217, 225, 165}));
static_assert(Is(Caption<"ทุ่ง">, {181, 215, 224, 165}));
static_assert(Is(Caption<"ศักดิ์">, {197, 217, 161, 178, 218, 228}) && Cells(Caption<"ศักดิ์">) == 3);
static_assert(Is(Caption<"พันธุ์">, {188, 217, 183, 182, 215, 228}));
static_assert(Is(Caption<"เก็บ">, {208, 161, 223, 184}));
static_assert(Is(Caption<"ข้อความ">, {162, 225, 202, 163, 196, 206, 191}) && Cells(Caption<"ข้อความ">) == 6);
static_assert(Is(Caption<"พ.ศ. 2544">, {188, 46, 197, 46, 32, 50, 53, 52, 52}));
static_assert(Caption<"">.empty());

TEST(CaptionConverter, GivesTheCheckersCodesAndCellsForEveryWord) {
  for (const auto& word : testdata::CheckerWords) {
    SCOPED_TRACE(word.utf8);
    const auto result = ConvertCaption(word.utf8);
    ASSERT_EQ(result.fault, CaptionFault::None);
    EXPECT_EQ(Codes(result.text), word.codes);
    EXPECT_EQ(Cells(result.text), word.cells);
  }
}

TEST(CaptionConverter, ReportsEachFaultWithTheCharacterAtFault) {
  struct Case {
    const char* utf8;
    CaptionFault fault;
    char32_t character;
    int position;
  };
  const Case cases[] = {
      {"ก๎", CaptionFault::CharacterWithoutCode, 0x0E4E, 1},  // YAMAKKAN
      {"๏", CaptionFault::CharacterWithoutCode, 0x0E4F, 0},  // FONGMAN
      {"a\\b", CaptionFault::CharacterWithoutCode, U'\\', 1},
      {"a`b", CaptionFault::CharacterWithoutCode, U'`', 1},
      {"\xE2\x80\x9C"
       "a",
       CaptionFault::CharacterWithoutCode, 0x201C, 0},  // typographic quote
      {"a\xC2\xA0"
       "b",
       CaptionFault::CharacterWithoutCode, 0x00A0, 1},  // no-break space
      {"a\tb", CaptionFault::CharacterWithoutCode, U'\t', 1},
      {"่ก", CaptionFault::MarkWithoutLetter, 0x0E48, 0},
      {"ก ั", CaptionFault::MarkWithoutLetter, 0x0E31, 2},
      {"ำ", CaptionFault::MarkWithoutLetter, 0x0E33, 0},
      {"\xCC\xB2"
       "a",
       CaptionFault::MarkWithoutLetter, 0x0332, 0},
      {"ก่้", CaptionFault::TwoMarksOfOneKind, 0x0E49, 2},
      {"กิี", CaptionFault::TwoMarksOfOneKind, 0x0E35, 2},
      {"กุุ", CaptionFault::TwoMarksOfOneKind, 0x0E38, 2},
      {"กัำ", CaptionFault::SaraAmWithUpperVowel, 0x0E31, 1},
      {"กําั", CaptionFault::SaraAmWithUpperVowel, 0x0E31, 3},
      {"กำำ", CaptionFault::TwoSaraAm, 0x0E33, 2},
      {"ก\u0E3A\u0E38", CaptionFault::TwoMarksOfOneKind, 0x0E38, 2},  // PHINTHU and SARA U: both below
      {"กฺุ", CaptionFault::TwoMarksOfOneKind, 0x0E38, 2},              // PHINTHU and SARA U, both below
      {"a\xFF", CaptionFault::InvalidUtf8, 0, 1},
      {"\xE0\xB8", CaptionFault::InvalidUtf8, 0, 0},      // cut short
      {"\xC0\xAF", CaptionFault::InvalidUtf8, 0, 0},      // overlong
      {"\xED\xA0\x80", CaptionFault::InvalidUtf8, 0, 0},  // surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const auto result = ConvertCaption(c.utf8);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(result.character, c.character);
    EXPECT_EQ(result.position, c.position);
  }
}

TEST(CaptionConverter, RefusesWhatTheEditorsPairRulesRefuse) {
  struct Case {
    const char* utf8;
    int rule;
    int code;
    int previous;
  };
  const Case cases[] = {
      {"เ่", 8, 224, 208},              // tone mark on a leading vowel
      {"1ุ", 7, 215, 49},               // vowel on a digit
      {"าั", 7, 217, 206},              // upper vowel after SARA AA
      {"ก\u0E39\u0E4D", 2, 222, 216},  // NIKHAHIT after SARA UU
      {"1\u0E4D", 3, 222, 49},         // NIKHAHIT on a digit
      {"ก\u0E34\u0E3A", 7, 218, 205},  // PHINTHU is written first; no upper vowel may follow it
      {"a\xCC\xB2\xCC\xB2", 0, 0, 0},  // two underlines on one letter: one group, caught earlier
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const auto result = ConvertCaption(c.utf8);
    if (c.rule == 0) {
      EXPECT_EQ(result.fault, CaptionFault::TwoMarksOfOneKind);
      continue;
    }
    EXPECT_EQ(result.fault, CaptionFault::PairRuleRefuses);
    EXPECT_EQ(result.rule, c.rule);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.previous, c.previous);
  }
  // The start rule is the editor's alone: a caption may begin with PAIYANNOI.
  EXPECT_EQ(ConvertCaption("ฯลฯ").fault, CaptionFault::None);
}

TEST(CaptionConverter, CutsNothingAndRefusesMoreThan160Codes) {
  EXPECT_EQ(ConvertCaption(std::string(160, 'x')).fault, CaptionFault::None);
  EXPECT_EQ(ConvertCaption(std::string(161, 'x')).fault, CaptionFault::TooLong);
  std::string thai;
  for (int i = 0; i < 80; ++i) thai += "ที่";  // 80 x 2 codes from 80 x 3 code points
  EXPECT_EQ(ConvertCaption(thai).fault, CaptionFault::None);
  EXPECT_EQ(ConvertCaption(thai + "ก").fault, CaptionFault::TooLong);
  EXPECT_EQ(ConvertCaption(std::string(2000, 'x')).fault, CaptionFault::TooLong);
}

TEST(PairRules, AgreeWithTheCheckerOnAllPairsInBothStates) {
  // FNV-1a over the refusing rule (0 = allowed) of every (typed, previous) pair, the
  // program-code state first, as the checker computes it from its own tables.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (bool plain : {false, true})
    for (int typed = 0; typed < 256; ++typed)
      for (int previous = 0; previous < 256; ++previous) {
        hash ^= static_cast<std::uint64_t>(
            RefusingPairRule(static_cast<std::uint8_t>(typed), static_cast<std::uint8_t>(previous), plain));
        hash *= 0x100000001b3ull;
      }
  EXPECT_EQ(hash, 0xa28b798e6da73852ull);
}

TEST(CodesToUnicode, GivesEveryCheckerWordBack) {
  for (const auto& word : testdata::CheckerWords) {
    if (!word.roundTrips) continue;  // stored in another order than Unicode's own
    SCOPED_TRACE(word.utf8);
    ShortText text{std::span<const std::uint8_t>(word.codes)};
    EXPECT_EQ(CodesToUnicode(text), word.utf8);
  }
}

TEST(CodesToUnicode, PutsTonesBeforeSaraAmAndSkipsTheInvisibleCode) {
  struct Case {
    std::vector<std::uint8_t> codes;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {{183, 207, 225}, "น้ำ"},
      {{183, 207}, "นำ"},
      {{183, 207, 183}, "นำน"},
      {{181, 235}, "ที่"},
      {{97, 92, 96, 98},
       "a\xCC\xB2"
       "b"},
      {{96}, ""},
      {{134, 240, 7}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // codes that stand for nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodesToUnicode(ShortText{std::span<const std::uint8_t>(c.codes)}), c.utf8);
  }
}

TEST(Cells, CountsEveryCodeButMarksAndTheInvisibleCode) {
  const std::vector<std::uint8_t> codes = {97,  92,  96,  205, 215, 216, 217, 220, 221, 222,
                                           223, 224, 228, 235, 207, 127, 134, 240, 0};
  // 97, 207, 127, 134, 240 and 0 take a cell each, glyph or not.
  EXPECT_EQ(Cells(ShortText{std::span<const std::uint8_t>(codes)}), 6);
}

}  // namespace
}  // namespace paycalc
