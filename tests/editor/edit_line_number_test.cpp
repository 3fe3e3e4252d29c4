// Number fields: digits, minus and point, the right limit, refused keys.
#include "edit_line_fixture.h"

namespace paycalc {
namespace {

TEST_F(EditLineTest, TwoCellFieldKeepsTwoDigitsAndBeepsTheThird) {
  Type(GradeField, "123{Enter}");
  ASSERT_TRUE(returned);
  EXPECT_EQ(text, AsciiText("12"));
  EXPECT_EQ(X(), 156);
  EXPECT_EQ(Beeps(), 1);
  // The third digit was erased again and the cursor is gone: only "12" is left.
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetColor(15);
    Echo(140, 79, {'1', '2'});
  })));
  EXPECT_EQ(CurrentColour(), 15);
}

TEST_F(EditLineTest, OneCellFieldTakesExactlyOneCode) {
  Type(OneCellField, "9-{Enter}");
  EXPECT_EQ(text, AsciiText("9"));
  EXPECT_EQ(X(), 148);
  EXPECT_EQ(Beeps(), 1);
}

struct RefusedKeys {
  const char* script;
  int beeps;
};

TEST_F(EditLineTest, NumberFieldRefusesEveryOtherKeyWithOneBeepPerByte) {
  const std::vector<RefusedKeys> cases = {
      {"a", 1},       {"Q", 1},        {"{Space}", 1}, {"{Esc}", 1}, {"{Tab}", 1}, {"`", 1},
      {"\\", 1},      {"{Ctrl-A}", 1}, {"{Left}", 2},  {"{Up}", 2},  {"{F1}", 2},  // the 0 byte, then its scan code
      {"{Alt-Q}", 2},
  };
  for (const RefusedKeys& c : cases) {
    Restart();
    Type({EditMode::Number, 140, 100, 212, 9, 15}, std::string("5") + c.script + "{Enter}");
    EXPECT_EQ(text, AsciiText("5")) << c.script;
    EXPECT_EQ(X(), 148) << c.script;
    EXPECT_EQ(Beeps(), c.beeps) << c.script;
  }
}

TEST_F(EditLineTest, AltXInANumberFieldTypesAMinus) {
  // Alt+X arrives as 0 and scan code 45, which is the code of '-'.
  Type({EditMode::Number, 140, 100, 212, 9, 15}, "{Alt-X}5.5{Enter}");
  EXPECT_EQ(text, AsciiText("-5.5"));
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(EditLineTest, NumberCursorIsTheUnderline) {
  Type({EditMode::Number, 140, 100, 212, 9, 15}, "7");
  ASSERT_FALSE(returned);
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetColor(15);
    Echo(140, 100, {'7'});
    DrawEditCursor(148, 100, false);
  })));
}

TEST_F(EditLineTest, CapacityBelowTheFieldWidthStopsTheText) {
  Type({EditMode::Number, 140, 100, 212, 3, 15}, "12345{Enter}");
  EXPECT_EQ(text, AsciiText("123"));
  EXPECT_EQ(X(), 164);
  EXPECT_EQ(Beeps(), 2);
  // The refused digits were never drawn.
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetColor(15);
    Echo(140, 100, {'1', '2', '3'});
  })));
}

TEST_F(EditLineTest, BackspaceInANumberField) {
  Type(GradeField, "{Backspace}12{Backspace}{Backspace}{Backspace}4{Enter}");
  EXPECT_EQ(text, AsciiText("4"));
  EXPECT_EQ(X(), 148);
  EXPECT_EQ(Beeps(), 2);  // Backspace on an empty field, twice
}

TEST_F(EditLineTest, ErasingOnAColouredBackgroundLeavesColourZeroShapes) {
  // A cyan field: erased codes and cursors show as colour-0 shapes on it.
  SetSolidFill(3);
  FillBar(130, 70, 200, 100);
  Type(GradeField, "123{Backspace}{Enter}");
  EXPECT_EQ(text, AsciiText("1"));
  const auto expected = Picture([] {
    SetSolidFill(3);
    FillBar(130, 70, 200, 100);
    SetBlack();
    for (int x : {140, 148, 156}) DrawEditCursor(x, 79, false);
    Echo(148, 79, {'2'});
    Echo(156, 79, {'3'});
    SetColor(15);
    Echo(140, 79, {'1'});
  });
  EXPECT_TRUE(ScreenIs(expected));
  // The underline was drawn and erased at 156, so colour 0 shows there on cyan, up
  // to the end of the cursor's run at x + 7.
  EXPECT_EQ(host->Screen().GetPixel(157, 79 + 11), 0);
  EXPECT_EQ(host->Screen().GetPixel(163, 79 + 10), 0);
  EXPECT_EQ(host->Screen().GetPixel(164, 79 + 11), 3);
}

}  // namespace
}  // namespace paycalc
