// What keys give and what codes do in the line editor, without a screen.
#include "editor/edit_decision.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/codes.h"

namespace paycalc {
namespace {

constexpr auto Program = KeyboardState::ProgramCodeKeyboard;
constexpr auto Plain = KeyboardState::PlainKeyboard;

// An ordinary key has a nonzero byte and scan 0 here. An extended key has byte 0, and its scan
// code alone tells which key it is.
struct KeyCase {
  int byte;
  int scan;
  KeyboardState state;
  int code;  // -1: refused
};

// Byte 0 leads to the Alt+letter codes, and just in the plain state: scan 16 gives 131 there and
// nothing in the program-code state. Printable bytes go through the layout in the program-code
// state, where 92, '|' and '~' have no entry and come out the same.
TEST(FreeTextKeyCode, TranslatesTakesOrRefusesKeys) {
  const std::vector<KeyCase> cases = {
      {'d', 0, Program, 161}, {'d', 0, Plain, 'd'},   {'Q', 0, Program, '0'}, {'!', 0, Program, '.'},
      {'`', 0, Program, 96},  {'`', 0, Plain, 96},  // the toggle key
      {'\\', 0, Program, 92}, {'|', 0, Program, '|'}, {'~', 0, Program, '~'}, {' ', 0, Program, 32},
      {127, 0, Program, 127}, {8, 0, Program, 8},     {13, 0, Plain, 13},     {27, 0, Program, -1},
      {27, 0, Plain, -1},                                                                            // Esc
      {9, 0, Program, -1},    {1, 0, Plain, -1},                                                     // Tab, Ctrl+A
      {0, 16, Program, -1},   {0, 16, Plain, 131},                                                   // Alt+Q
      {0, 45, Plain, 128},    {0, 48, Plain, 151},    {0, 75, Plain, -1},     {0, 59, Program, -1},  // cursor left, F1
      {0, 21, Plain, -1},  // Alt+Y has no code
  };
  for (const KeyCase& c : cases) {
    const auto code = FreeTextKeyCode(c.byte, c.scan, c.state);
    if (c.code < 0) {
      EXPECT_FALSE(code.has_value()) << c.byte << "/" << c.scan;
    } else {
      // An empty optional equals no number, so a key refused by mistake fails here without being
      // dereferenced.
      EXPECT_EQ(code, c.code) << c.byte << "/" << c.scan;
    }
  }
}

// The check sees a byte without its origin, so 45 counts as '-' even when it is the scan code that
// follows a 0 byte.
TEST(NumberFieldTakes, OnlyDigitsSignPointBackspaceAndEnter) {
  for (int b = 0; b < 256; ++b) {
    const bool expected = b == 8 || b == 13 || b == '-' || b == '.' || (b >= '0' && b <= '9');
    EXPECT_EQ(NumberFieldTakes(b), expected) << b;
  }
}

// The code is already translated (217, not 'y'), and the last code of text is the previous one for
// the pair rules.
struct DecisionCase {
  int code;
  ShortText text;
  std::size_t capacity;
  KeyboardState state;
  EditAction action;
};

// The first check that applies settles the result. Toggle and Enter need no room, so 96 and 13
// still work in a full text of one code. 217 may follow 161, so with two codes in a capacity of 2
// it passes the pair rules and is refused for room.
TEST(DecideFreeTextCode, AppliesToggleEraseStartPairAndRoomInThatOrder) {
  const std::vector<DecisionCase> cases = {
      {96, {}, 135, Program, EditAction::ToggleKeyboard},
      {96, Codes({161}), 1, Plain, EditAction::ToggleKeyboard},  // even with no room
      {8, {}, 135, Program, EditAction::RefuseEmptyErase},
      {8, Codes({161}), 135, Program, EditAction::EraseLast},
      {13, {}, 135, Program, EditAction::Finish},  // Enter on empty
      {13, Codes({161}), 1, Program, EditAction::Finish},
      {92, {}, 135, Program, EditAction::RefuseStart},
      {205, {}, 135, Program, EditAction::RefuseStart},
      {207, {}, 135, Program, EditAction::RefuseStart},
      {214, {}, 135, Plain, EditAction::RefuseStart},  // both states
      {208, {}, 135, Program, EditAction::Append},
      {217, Codes({161}), 135, Program, EditAction::Append},
      {224, Codes({161, 217}), 135, Program, EditAction::Append},
      {205, Codes({161, 217, 224}), 135, Program, EditAction::RefusePair},  // rule 3
      {217, Codes({209}), 135, Program, EditAction::RefusePair},            // rule 7
      {92, Codes({'a', 92}), 135, Program, EditAction::RefusePair},         // rule 4
      {92, Codes({'a', 92}), 135, Plain, EditAction::RefusePair},
      {215, Codes({'a', 92}), 135, Program, EditAction::RefusePair},  // rule 5
      {215, Codes({'a', 92}), 135, Plain, EditAction::Append},
      {161, Codes({161, 161}), 2, Program, EditAction::RefuseNoRoom},
      {217, Codes({161, 161}), 2, Program, EditAction::RefuseNoRoom},  // marks too
      {161, Codes({161}), 2, Program, EditAction::Append},
      {161, {}, 0, Program, EditAction::RefuseNoRoom},
  };
  for (const DecisionCase& c : cases)
    EXPECT_EQ(DecideFreeTextCode(c.code, c.text, c.capacity, c.state), c.action)
        << "code " << c.code << " after " << c.text.size() << " codes";
}

// A second '.' is appended after the first: the shape of the number is not checked at this stage.
TEST(DecideNumberCode, NoStartOrPairRulesOnlyRoom) {
  EXPECT_EQ(DecideNumberCode('-', {}, 9), EditAction::Append);
  EXPECT_EQ(DecideNumberCode('.', Codes({'.'}), 9), EditAction::Append);
  EXPECT_EQ(DecideNumberCode(8, {}, 9), EditAction::RefuseEmptyErase);
  EXPECT_EQ(DecideNumberCode(8, Codes({'1'}), 9), EditAction::EraseLast);
  EXPECT_EQ(DecideNumberCode(13, {}, 9), EditAction::Finish);
  EXPECT_EQ(DecideNumberCode('5', Codes({'1', '2'}), 2), EditAction::RefuseNoRoom);
}

TEST(UsableCapacity, NeverMoreThanAShortTextHolds) {
  EXPECT_EQ(UsableCapacity(0), 0u);
  EXPECT_EQ(UsableCapacity(135), 135u);
  EXPECT_EQ(UsableCapacity(160), 160u);
  EXPECT_EQ(UsableCapacity(100000), 160u);
  // The last code put in is 205, at i = 159, and 92 may follow it, so the refusal below comes from
  // the capacity and not from a pair rule. The 100000 goes in unreduced, so the decision itself
  // has to apply the limit of 160.
  ShortText full;
  for (int i = 0; i < 160; ++i) full.push_back(i % 2 ? 205 : 92);
  EXPECT_EQ(DecideFreeTextCode(92, full, 100000, Program), EditAction::RefuseNoRoom);
}

}  // namespace
}  // namespace paycalc
