// The code sets, the start rule and the pair rules of the free-text field.
#include <gtest/gtest.h>

#include <set>

#include "font/glyph_table.h"
#include "font/pair_rules.h"

namespace paycalc {
namespace {

std::set<int> Members(const CodeSet& set) {
  std::set<int> codes;
  for (int c = 0; c < 256; ++c)
    if (set.Contains(c)) codes.insert(c);
  return codes;
}

std::set<int> Span(int first, int last) {
  std::set<int> codes;
  for (int c = first; c <= last; ++c) codes.insert(c);
  return codes;
}

std::set<int> Join(std::initializer_list<std::set<int>> parts) {
  std::set<int> all;
  for (const auto& part : parts) all.insert(part.begin(), part.end());
  return all;
}

TEST(CodeSets, HoldExactlyTheirCodes) {
  EXPECT_EQ(Members(MarkCodes), Join({{92, 205, 235}, Span(215, 228)}));
  EXPECT_EQ(Members(NoStartCodes), Join({{92, 204, 205, 206, 207, 235}, Span(213, 228)}));
  EXPECT_EQ(Members(DigitPunct), Join({{34, 37, 40, 41, 44, 45, 63, 126}, Span(47, 57)}));
}

TEST(CodeSets, MarksAreTheCodesTheFontDrawsWithoutAdvancing) {
  // The editor moves its cursor back for exactly these codes when it erases one.
  for (int c = 0; c < 256; ++c) {
    const GlyphClass glyphClass = ClassOf(c);
    EXPECT_EQ(MarkCodes.Contains(c), glyphClass == GlyphClass::Mark || glyphClass == GlyphClass::StackableMark) << c;
  }
}

struct PairCase {
  int typed;
  int previous;
  int programCodeRule;  // rule refusing it in the program-code state, 0 if none
  int plainRule;
};

class PairRulesCases : public testing::TestWithParam<PairCase> {};

TEST_P(PairRulesCases, RefuseByTheRightRule) {
  const PairCase& c = GetParam();
  EXPECT_EQ(RefusingPairRule(c.typed, c.previous, KeyboardState::ProgramCodeKeyboard), c.programCodeRule);
  EXPECT_EQ(RefusingPairRule(c.typed, c.previous, KeyboardState::PlainKeyboard), c.plainRule);
}

INSTANTIATE_TEST_SUITE_P(Rows, PairRulesCases,
                         testing::Values(PairCase{205, 215, 1, 0},  // dot below after SARA U
                                         PairCase{205, 205, 2, 0}, PairCase{222, 216, 2, 0}, PairCase{222, 222, 2, 0},
                                         PairCase{222, 215, 0, 0},  // NIKHAHIT may sit on SARA U
                                         PairCase{205, 224, 3, 0}, PairCase{205, 48, 3, 0}, PairCase{222, 204, 3, 0},
                                         PairCase{222, 214, 3, 0}, PairCase{205, 217, 3, 0}, PairCase{205, 235, 3, 0},
                                         PairCase{92, 92, 4, 4},  // the one rule of both states
                                         PairCase{215, 92, 5, 0}, PairCase{216, 92, 5, 0}, PairCase{92, 215, 6, 0},
                                         PairCase{92, 216, 6, 0}, PairCase{217, 209, 7, 0}, PairCase{207, 224, 7, 0},
                                         PairCase{235, 235, 7, 0}, PairCase{223, 126, 7, 0}, PairCase{215, 204, 7, 0},
                                         PairCase{224, 222, 8, 0}, PairCase{228, 224, 8, 0}, PairCase{224, 210, 8, 0},
                                         PairCase{225, 57, 8, 0},
                                         // pairs every rule lets through
                                         PairCase{217, 161, 0, 0}, PairCase{224, 217, 0, 0}, PairCase{225, 207, 0, 0},
                                         PairCase{224, 215, 0, 0}, PairCase{224, 235, 0, 0}, PairCase{205, 92, 0, 0},
                                         PairCase{92, 205, 0, 0}, PairCase{224, 207, 0, 0}, PairCase{215, 65, 0, 0},
                                         PairCase{161, 224, 0, 0}, PairCase{46, 46, 0, 0}));

TEST(PairRules, NeverRefuseAfterTheBlankOfAnEmptyText) {
  // An empty text counts its previous code as 32; every code a rule refuses is a
  // code no text may begin with, so the start rule has already spoken.
  for (int c = 0; c < 256; ++c) {
    for (auto state : {KeyboardState::ProgramCodeKeyboard, KeyboardState::PlainKeyboard})
      EXPECT_EQ(RefusingPairRule(c, 32, state), 0) << c;
    for (const PairRule& rule : PairRules)
      if (rule.typed.Contains(c)) {
        EXPECT_TRUE(NoStartCodes.Contains(c)) << c;
      }
  }
}

TEST(PairRules, PlainStateRefusesOnlyTheDoubledUnderline) {
  for (int c = 0; c < 256; ++c)
    for (int p = 0; p < 256; ++p)
      if (RefusingPairRule(c, p, KeyboardState::PlainKeyboard) != 0) {
        EXPECT_TRUE(c == 92 && p == 92) << c << " after " << p;
      }
}

}  // namespace
}  // namespace paycalc
