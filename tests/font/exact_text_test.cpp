// The one-pass shape of a typed text against the caption converter: whenever the
// pass answers, the converter must take the text without a fault, give it back
// exactly and agree on the codes, the cells and the first code; and the pass must
// answer for the texts it is there for (real words and names).
#include "font/exact_text.h"

#include <gtest/gtest.h>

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

// The pass may leave a text to the converter, but when it answers it must be right.
void ExpectAgrees(std::string_view utf8, std::size_t maxCodes) {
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
  const std::size_t handled = 15;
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
