// The one-pass shape of a typed text against the caption converter: whenever the
// pass answers, the converter must take the text without a fault, give it back
// exactly and agree on the codes, the cells and the first code; and the pass must
// answer for the texts it is there for (real words and names).
#include "font/exact_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charset_checker_words.h"
#include "font/program_text.h"
#include "support/batch_sample.h"

namespace paycalc {
namespace {

// What the converter says the pass should answer: nothing unless the text converts
// exactly within maxCodes.
std::optional<ExactTextShape> ConvertersShape(std::string_view utf8, std::size_t maxCodes) {
  const detail::CaptionResult r = detail::ConvertCaption(utf8);
  if (r.fault != detail::CaptionFault::None || !r.exact || r.text.size() > maxCodes) return std::nullopt;
  ExactTextShape shape;
  shape.codes = r.text.size();
  shape.cells = Cells(r.text);
  shape.firstCode = r.text.empty() ? 0 : r.text[0];
  shape.singleZero = r.text.size() == 1 && r.text[0] == '0';
  return shape;
}

std::size_t CodePointsOf(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The pass without a limit on codes, and the pass that only counts characters:
// both take the same texts; what the first answers is what the converter writes,
// or the converter stops because there are more than 160 codes.
void ExpectTypedAgrees(std::string_view utf8) {
  const std::optional<ExactTextShape> typed = ShapeOfTypedText(utf8);
  const TypedTextCheck check = CheckTypedText(utf8);
  ASSERT_EQ(check.taken, typed.has_value()) << utf8;
  if (!typed) return;
  EXPECT_EQ(check.characters, CodePointsOf(utf8)) << utf8;
  EXPECT_EQ(check.firstCode, typed->firstCode) << utf8;
  EXPECT_LE(typed->codes, check.characters) << utf8;
  EXPECT_LE(static_cast<std::size_t>(typed->cells), check.characters) << utf8;
  const detail::CaptionResult r = detail::ConvertCaption(utf8);
  if (typed->codes > ShortTextCapacity) {
    EXPECT_EQ(r.fault, detail::CaptionFault::TooLong) << utf8;
    return;
  }
  const std::optional<ExactTextShape> slow = ConvertersShape(utf8, ShortTextCapacity);
  ASSERT_TRUE(slow.has_value()) << utf8;
  EXPECT_EQ(typed->codes, slow->codes) << utf8;
  EXPECT_EQ(typed->cells, slow->cells) << utf8;
  EXPECT_EQ(typed->firstCode, slow->firstCode) << utf8;
  EXPECT_EQ(typed->singleZero, slow->singleZero) << utf8;
}

// The pass may leave a text to the converter, but when it answers it must be right.
void ExpectAgrees(std::string_view utf8, std::size_t maxCodes) {
  ExpectTypedAgrees(utf8);
  const std::optional<ExactTextShape> fast = ShapeOfExactText(utf8, maxCodes);
  if (!fast) return;
  const std::optional<ExactTextShape> slow = ConvertersShape(utf8, maxCodes);
  ASSERT_TRUE(slow.has_value()) << utf8;
  EXPECT_EQ(fast->codes, slow->codes) << utf8;
  EXPECT_EQ(fast->cells, slow->cells) << utf8;
  EXPECT_EQ(fast->firstCode, slow->firstCode) << utf8;
  EXPECT_EQ(fast->singleZero, slow->singleZero) << utf8;
}

TEST(ExactTextShape, AnswersForEveryWordAndNameAndAgreesWithTheConverter) {
  std::vector<std::string> texts;
  for (const auto& word : testdata::CheckerWords) {
    ExpectAgrees(word.utf8, ShortTextCapacity);
    // Those given back exactly; the underline mark and NIKHAHIT are the converter's
    // to decide.
    const std::string_view utf8 = word.utf8;
    if (ConvertersShape(utf8, ShortTextCapacity) && utf8.find("\u0332") == std::string_view::npos &&
        utf8.find("\u0E4D") == std::string_view::npos)
      texts.emplace_back(utf8);
  }
  ASSERT_GT(texts.size(), testdata::CheckerWords.size() / 2);
  std::uint64_t state = 7;
  for (int i = 0; i < 2000; ++i) {
    const std::string row = ThaiStaffRow(state);
    texts.push_back(row.substr(0, row.find(',')));
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(ConvertersShape(text, ShortTextCapacity).has_value());
    const std::optional<ExactTextShape> fast = ShapeOfExactText(text, ShortTextCapacity);
    ASSERT_TRUE(fast.has_value());
    ExpectAgrees(text, ShortTextCapacity);
  }
}

TEST(ExactTextShape, LeavesToTheConverterWhatItCannotGiveBackExactly) {
  const struct {
    const char* utf8;
    bool answered;
  } cases[] = {
      {"", true},
      {"Somchai 7", true},
      {"0", true},
      {"น้ำ", true},  // tone before SARA AM: the codes put 207 first, and read back the same
      {"ที่", true},   // SARA II + MAI EK: one code
      {"ศักดิ์", true},
      {"ทุ่ง", true},
      {"a่", true},          // a tone on an ASCII letter converts
      {"นำ้", false},        // SARA AM before the tone reads back in another order
      {"นํ้า", false},        // SARA AM in two parts
      {"ก่ั", false},         // an upper vowel after the tone
      {"ก่่", false},         // two tones
      {"ก ่", false},        // a mark on a blank
      {"่ก", false},         // a mark first
      {"กิำ", false},        // SARA AM with an upper vowel
      {"ก\u200Bข", false},  // a zero width space
      {"ก̲", false},         // the underline mark
      {"a\\b", false},
      {"a`b", false},
      {"a\tb", false},
      {"caf\xC3\xA9", false},  // another script
      {"\xE0\xB8", false},     // cut short
      {"\xE0\xB8\x01", false},
      {"ก๎", false},  // YAMAKKAN has no code
      {"ๆ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ShapeOfExactText(c.utf8, ShortTextCapacity).has_value(), c.answered);
    ExpectAgrees(c.utf8, ShortTextCapacity);
  }
  // The limit on codes: a text of exactly that many is answered, one more is not.
  EXPECT_TRUE(ShapeOfExactText(std::string(35, 'x'), 35).has_value());
  EXPECT_FALSE(ShapeOfExactText(std::string(36, 'x'), 35).has_value());
  EXPECT_EQ(ShapeOfExactText("ที่ที่", 4)->codes, 4u);
  EXPECT_FALSE(ShapeOfExactText("ที่ที่", 3).has_value());
  EXPECT_FALSE(ShapeOfExactText(std::string(161, 'x'), 1000).has_value());
}

// Past 160 codes the converter stops with TooLong: the pass still answers, with
// the counts, for a text it would otherwise take, and leaves the rest alone.
TEST(ExactTextShape, CountsTextsLongerThanTheConverterTakes) {
  std::string thai, marked, ascii(300, 'x');
  for (int i = 0; i < 170; ++i) thai += "ก";
  for (int i = 0; i < 60; ++i) marked += "ที่น้ำ";  // 235 as one code, SARA AM after its tone
  const struct {
    std::string text;
    std::size_t codes;
    int cells;
  } cases[] = {
      {thai, 170, 170},
      {thai.substr(0, 160 * 3), 160, 160},
      {thai.substr(0, 161 * 3), 161, 161},
      {marked, 60 * 5, 60 * 3},
      {ascii, 300, 300},
      {"ะ" + thai, 171, 171},  // a letter no text may begin with: the counts all the same
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    const std::optional<ExactTextShape> shape = ShapeOfTypedText(c.text);
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->codes, c.codes);
    EXPECT_EQ(shape->cells, c.cells);
    ExpectAgrees(c.text, ShortTextCapacity);
  }
  // Anything the pass leaves alone, however long, it still leaves alone.
  for (const std::string& text : {thai + "\\", thai + "ก่่", "่" + thai, thai + "\xE0\xB8", thai + "\xC3\xA9"}) {
    EXPECT_FALSE(ShapeOfTypedText(text).has_value()) << text.size();
    EXPECT_FALSE(CheckTypedText(text).taken) << text.size();
  }
  EXPECT_FALSE(CheckTypedText(std::string(ExactTextMaxBytes + 1, 'x')).taken);
  EXPECT_EQ(CheckTypedText(std::string(ExactTextMaxBytes, 'x')).characters, ExactTextMaxBytes);
}

// Every character the pass can meet (each of the Thai block, printable ASCII and
// a few others) after each other one, and each pair after letters of each kind:
// every class against every state of the pass.
TEST(ExactTextShape, AgreesWithTheConverterOnEveryPairOfCharacters) {
  std::vector<std::string> characters;
  for (char32_t ch = 0x0E00; ch < 0x0E80; ++ch) {
    const char bytes[] = {'\xE0', static_cast<char>(0x80 | (ch >> 6 & 0x3F)), static_cast<char>(0x80 | (ch & 0x3F)), 0};
    characters.emplace_back(bytes);
  }
  for (char c = 0x20; c < 0x7F; ++c) characters.emplace_back(1, c);
  for (const char* other : {"\t", "\u0332", "\u200B", "\xC3\xA9", "\xE0\xA4\x85", "\xE0\xB8"})
    characters.emplace_back(other);
  ASSERT_EQ(characters[1], "ก");
  ASSERT_EQ(characters[0x48], "่");
  // NIKHAHIT, the underline and the zero width space are the converter's to decide;
  // for the rest the pass answers whenever the converter is exact.
  const auto leftAlone = [](const std::string& text) {
    return text.find("ํ") != std::string::npos || text.find("\u0332") != std::string::npos ||
           text.find("\u200B") != std::string::npos;
  };
  std::size_t answered = 0;
  for (const std::string& a : characters)
    for (const std::string& b : characters)
      for (const char* letter : {"", "ก", "a", "เ", " ", "1"}) {
        const std::string text = letter + a + b;
        ExpectAgrees(text, ShortTextCapacity);
        const bool exact = ConvertersShape(text, ShortTextCapacity).has_value();
        if (exact && !leftAlone(text)) {
          EXPECT_TRUE(ShapeOfTypedText(text).has_value()) << text;
        }
        answered += exact ? 1 : 0;
        if (::testing::Test::HasFailure()) return;
      }
  EXPECT_GT(answered, 50000u);
}

// The pass reads Thai characters two at a time where it can: a name with one other
// character (a blank, ASCII, a mark out of place, a character left alone, a cut
// sequence) at each place, and cut at each length, is decided as the converter
// decides it.
TEST(ExactTextShape, AgreesWithTheConverterWhereverTheOddCharacterStands) {
  const std::vector<std::string> name = {"ส", "ม", "ศ", "ั", "ก", "ด", "ิ", "์", " ", "น", "้", "ำ", "ใ", "จ", "ด", "ี", "่"};
  for (const std::string odd : {" ", "x", "7", "\\", "ั", "่", "ำ", "\u0332", "\xC3\xA9", "\xE0\xB8", "\xE0"}) {
    for (std::size_t at = 0; at <= name.size(); ++at) {
      std::string text;
      for (std::size_t i = 0; i < name.size(); ++i) text += (i == at ? odd : "") + name[i];
      if (at == name.size()) text += odd;
      for (std::size_t cut = 0; cut <= text.size(); ++cut) ExpectAgrees(text.substr(0, cut), ShortTextCapacity);
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::string whole;
  for (const std::string& piece : name) whole += piece;
  EXPECT_TRUE(CheckTypedText(whole).taken);
  EXPECT_EQ(CheckTypedText(whole).characters, name.size());
}

// Every short sequence over the characters that matter to the rules: letters,
// each group of marks, SARA AM and its two parts, SARA II and MAI EK, digits,
// punctuation, a blank and a few the pass leaves alone.
TEST(ExactTextShape, AgreesWithTheConverterOnEveryShortSequence) {
  const std::vector<std::string> pieces = {
      "ก",
      "ป",
      "เ",
      "า",
      "ะ",
      "ั",
      "ี",
      "ิ",
      "ุ",
      "ู",
      "ฺ",
      "่",
      "้",
      "๊",
      "์",
      "็",
      "ํ",
      "ำ",
      "๐",
      "1",
      "0",
      ".",
      " ",
      "(",
      "a",
      "\\",
      "\xE2\x80\x8B",
      "\xE0\xB9\x8E",
  };
  // NIKHAHIT, the backslash, the zero width space and YAMAKKAN are always left to
  // the converter; for the rest the pass answers whenever the converter is exact.
  const std::size_t handled = 16;
  ASSERT_EQ(pieces[handled], "ํ");
  for (std::size_t a = 0; a < pieces.size(); ++a)
    for (std::size_t b = 0; b < pieces.size(); ++b)
      for (std::size_t c = 0; c < pieces.size(); ++c)
        for (std::size_t d = 0; d < pieces.size(); ++d) {
          const std::string text = pieces[a] + pieces[b] + pieces[c] + pieces[d];
          ExpectAgrees(text, ShortTextCapacity);
          ExpectAgrees(text, 3);
          const bool leftAlone = a == handled || b == handled || c == handled || d == handled ||
                                 text.find_first_of("\\") != std::string::npos ||
                                 text.find("\xE2\x80\x8B") != std::string::npos ||
                                 text.find("\xE0\xB9\x8E") != std::string::npos;
          if (!leftAlone && ConvertersShape(text, ShortTextCapacity)) {
            EXPECT_TRUE(ShapeOfExactText(text, ShortTextCapacity).has_value()) << text;
          }
          if (::testing::Test::HasFailure()) return;
        }
}

}  // namespace
}  // namespace paycalc
