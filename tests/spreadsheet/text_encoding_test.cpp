// The Thai Windows code page read as UTF-8, and how a list's encoding is told from
// its first bytes.
#include "platform/spreadsheet/text_encoding.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/workbook_fixture.h"

namespace paycalc {
namespace {

TEST(Cp874, EveryCharacterOfTheCodePageBecomesItsUnicode) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xA1", "ก"},
      {"\xCE", "ฮ"},
      {"\xDA", "\u0E3A"},
      {"\xDF", "฿"},
      {"\xF0", "๐"},
      {"\xFB", "\u0E5B"},
      {"\x80", "€"},
      {"\x85", "…"},
      {"\x91\x92", "‘’"},
      {"\x96\x97", "–—"},
      {"\xA0", "\u00A0"},
      {"abc,1", "abc,1"},
      {"\xDB\xFC\xFF", "\xDB\xFC\xFF"},  // no character: kept, so that it is still refused
  };
  for (const auto& [cp874, utf8] : cases) {
    std::string out;
    AppendCp874AsUtf8(out, cp874);
    EXPECT_EQ(out, utf8);
  }
}

TEST(Cp874, TheEncodingIsToldFromTheFirstBytes) {
  const std::string thai = testing::Cp874Of("สมชาย ใจดี,11");
  struct Case {
    std::string start;
    bool whole;
    TextEncoding guessed;
  };
  const Case cases[] = {
      {"name,grade\nSomchai,11\n", true, TextEncoding::Utf8},
      {"สมชาย ใจดี,11\n", true, TextEncoding::Utf8},
      {thai, true, TextEncoding::Cp874},
      // A character cut at the end of the sample is UTF-8 still, unless the text ends there.
      {std::string("\xE0\xB8"), false, TextEncoding::Utf8},
      {std::string("\xE0\xB8"), true, TextEncoding::Cp874},
      // Neither: read as UTF-8, so that its rows are refused as not UTF-8.
      {thai + "\xFF", true, TextEncoding::Utf8},
  };
  for (const Case& c : cases) EXPECT_EQ(GuessEncoding(c.start, c.whole), c.guessed) << c.start;
}

TEST(Cp874, DecodedInputGivesTheSampleThenTheRest) {
  std::istringstream source(testing::Cp874Of("ใจดี\n"));
  DecodedInput decoded(*source.rdbuf(), testing::Cp874Of("สมชาย,"), TextEncoding::Cp874);
  std::istream in(&decoded);
  std::ostringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "สมชาย,ใจดี\n");
}

TEST(Utf8Check, OverlongSurrogatesAndCutSequences) {
  EXPECT_TRUE(IsUtf8("ก€😀", false));
  EXPECT_FALSE(IsUtf8("\xC0\x80", false));
  EXPECT_FALSE(IsUtf8("\xED\xA0\x80", false));
  EXPECT_FALSE(IsUtf8("\xF4\x90\x80\x80", false));
  EXPECT_TRUE(IsUtf8("a\xE0\xB8", true));
  EXPECT_FALSE(IsUtf8("a\xE0\xB8", false));
  EXPECT_FALSE(
      IsUtf8("a\xE0"
             "b",
             true));
}

}  // namespace
}  // namespace paycalc
