// Free-text fields: the layout, the toggle, the start and pair rules, marks, erasing
// and the capacity of the caller's text.
#include "edit_line_fixture.h"
#include "font/program_text.h"

namespace paycalc {
namespace {

constexpr int X0 = NameField.x;
constexpr int Y0 = NameField.y;

TEST_F(EditLineTest, EnterOnAnEmptyFieldReturnsAnEmptyText) {
  Type(NameField, "{Enter}");
  ASSERT_TRUE(returned);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(X(), X0);
  // The block cursor has been erased, the colour is the field's again.
  EXPECT_TRUE(ScreenIs(Picture([] {})));
  EXPECT_EQ(CurrentColour(), 14);
}

TEST_F(EditLineTest, OpensWithTheBlockCursorAndTheToggleMakesItAnUnderline) {
  Type(NameField, "");
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetColor(14);
    DrawEditCursor(X0, Y0, true);
  })));
  Restart();
  Type(NameField, "`");
  EXPECT_EQ(CurrentEditor().keyboard, KeyboardState::PlainKeyboard);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetColor(14);
    DrawEditCursor(X0, Y0, false);
  })));
  Restart();
  Type(NameField, "``");
  EXPECT_EQ(CurrentEditor().keyboard, KeyboardState::ProgramCodeKeyboard);
  EXPECT_EQ(Beeps(), 2);
}

// The host is told the layout as it changes, for the window's title: Thai when the
// field opens, plain after the grave key, none once Enter ends the field. The
// zero typed in the plain state is the digit, in the Thai state the letter.
TEST_F(EditLineTest, TellsTheHostWhichLayoutTheKeysTypeIn) {
  std::vector<TypingLayout> seen;
  host->OnSnap([&](const std::string&) { seen.push_back(host->ShownTypingLayout()); });
  EXPECT_EQ(host->ShownTypingLayout(), TypingLayout::None);
  Type(NameField, "{snap a}`{snap b}0`{snap c}{Enter}");
  EXPECT_TRUE(returned);
  EXPECT_EQ(seen, (std::vector<TypingLayout>{TypingLayout::Thai, TypingLayout::Plain, TypingLayout::Thai}));
  EXPECT_EQ(host->ShownTypingLayout(), TypingLayout::None);
  EXPECT_EQ(text, Codes({'0'}));
  Restart();
  seen.clear();
  host->OnSnap([&](const std::string&) { seen.push_back(host->ShownTypingLayout()); });
  Type(GradeField, "{snap a}1{Enter}");
  EXPECT_EQ(seen, (std::vector<TypingLayout>{TypingLayout::None}));
}

struct TypingCase {
  const char* script;
  ShortText codes;
  int beeps;
};

class FreeTextTyping : public EditLineTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(FreeTextTyping, GivesTheCodesAndBeeps) {
  const TypingCase& c = GetParam();
  Type(NameField, std::string(c.script) + "{Enter}");
  ASSERT_TRUE(returned);
  EXPECT_EQ(text, c.codes);
  EXPECT_EQ(Beeps(), c.beeps);
  EXPECT_EQ(X(), X0 + CellWidth * Cells(text));
}

INSTANTIATE_TEST_SUITE_P(StartRule, FreeTextTyping,
                         testing::Values(TypingCase{"\\", {}, 1},           // 92
                                         TypingCase{"&", {}, 1},            // 205
                                         TypingCase{"e", {}, 1},            // 207
                                         TypingCase{"k", {}, 1},            // 206
                                         TypingCase{"g", Codes({208}), 0},  // a leading vowel may start
                                         TypingCase{"`\\", {}, 2}));        // the rule holds in the plain state

INSTANTIATE_TEST_SUITE_P(PairRules, FreeTextTyping,
                         testing::Values(TypingCase{"dyj&", Codes({161, 217, 224}), 1},  // rule 3
                                         TypingCase{"cy", Codes({209}), 1},              // rule 7
                                         TypingCase{"d\\\\", Codes({161, 92}), 1},       // rule 4
                                         TypingCase{"`a\\\\", Codes({'a', 92}), 2},      // rule 4, plain state
                                         TypingCase{"d\\6", Codes({161, 92}), 1},        // rule 5
                                         TypingCase{"d\\&\\&\\", Codes({161, 92, 205, 92, 205, 92}), 0},
                                         TypingCase{"d&&", Codes({161, 205}), 1}));  // rule 2

INSTANTIATE_TEST_SUITE_P(Keys, FreeTextTyping,
                         testing::Values(TypingCase{"{Alt-Q}", {}, 1},  // no extended keys
                                         TypingCase{"`{Alt-Q}{Alt-B}", Codes({131, 151}), 1},
                                         TypingCase{"`{Alt-Y}", {}, 2},  // no code for it
                                         TypingCase{"d{Esc}{Tab}{Left}", Codes({161}), 3},
                                         TypingCase{"ok{Space}`Smith", Codes({183, 206, 32, 'S', 'm', 'i', 't', 'h'}),
                                                    1},
                                         TypingCase{"`A`A", Codes({'A', 194}), 2}, TypingCase{"{Backspace}", {}, 1}));

// The sample words of the character code page, typed in the key order that gives
// their codes.
INSTANTIATE_TEST_SUITE_P(
    SampleWords, FreeTextTyping,
    testing::Values(TypingCase{"oeh", Codes({183, 207, 225}), 0}, TypingCase{"m1", Codes({181, 235}), 0},
                    TypingCase{"myh'", Codes({181, 217, 225, 165}), 0},
                    TypingCase{"m6j'", Codes({181, 215, 224, 165}), 0},
                    TypingCase{"LydfbN", Codes({197, 217, 161, 178, 218, 228}), 0},
                    TypingCase{"ryoT6N", Codes({188, 217, 183, 182, 215, 228}), 0},
                    TypingCase{"gdH[", Codes({208, 161, 223, 184}), 0},
                    TypingCase{"-hv8;k,", Codes({162, 225, 202, 163, 196, 206, 191}), 0},
                    TypingCase{"r\"L\"{Space}#*%%", Codes({188, 46, 197, 46, 32, 50, 53, 52, 52}), 0}));

TEST_F(EditLineTest, UpperMarkStaysOverItsLetterAndLiftsTheToneMark) {
  Type(NameField, "dy");
  EXPECT_EQ(text, Codes({161, 217}));
  EXPECT_EQ(X(), X0 + 8);  // the mark did not move the cursor
  Type(NameField, "");
  Restart();
  Type(NameField, "dyj");
  EXPECT_EQ(text, Codes({161, 217, 224}));
  EXPECT_EQ(X(), X0 + 8);
  // 224 after the upper mark 217 sits 5 rows higher than it would directly on 161.
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetColor(14);
    Echo(X0, Y0, {161, 217});
    int x = X0 + 8;
    int y = Y0 - 5;
    DrawGlyph(224, 161, x, y);
    DrawEditCursor(X0 + 8, Y0, true);
  })));
}

TEST_F(EditLineTest, BackspaceRemovesAMarkInPlaceThenItsLetter) {
  Type(NameField, "dyj{Backspace}");
  EXPECT_EQ(text, Codes({161, 217}));
  EXPECT_EQ(X(), X0 + 8);
  // The lifted 224 was drawn over itself in colour 0, lifted as it was typed.
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetColor(14);
    Echo(X0, Y0, {161, 217});
    DrawEditCursor(X0 + 8, Y0, true);
  })));
  Restart();
  Type(NameField, "dy{Backspace}{Backspace}");
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(X(), X0);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetColor(14);
    DrawEditCursor(X0, Y0, true);
  })));
}

TEST_F(EditLineTest, MarkErasedOnAColouredBackgroundLeavesItsShapeInColourZero) {
  SetSolidFill(3);
  FillBar(180, 200, 400, 240);
  Type(NameField, "dj{Backspace}{Enter}");
  EXPECT_EQ(text, Codes({161}));
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetSolidFill(3);
    FillBar(180, 200, 400, 240);
    SetBlack();
    DrawEditCursor(X0, Y0, true);
    Echo(X0, Y0, {161, 224});
    DrawEditCursor(X0 + 8, Y0, true);
    SetColor(14);
    Echo(X0, Y0, {161});
  })));
}

TEST_F(EditLineTest, FieldFullOfCellsRefusesTheNextLetterButTakesMarks) {
  // 25 cells from 193 to 393: the 26th letter is drawn, beeped and erased.
  Type(NameField, std::string(26, 'd') + "j{Enter}");
  ShortText expected;
  for (int i = 0; i < 25; ++i) expected.push_back(161);
  expected.push_back(224);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(X(), 393);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(EditLineTest, MarksStopAtTheCapacityOfTheCallersText) {
  // 92 and 205 may follow each other without end on one cell; the name field's
  // working text holds 135 codes, so the 136th is refused before it is drawn.
  std::string script = "d";
  for (int i = 0; i < 100; ++i) script += "\\&";
  Type(NameField, script + "{Enter}");
  EXPECT_EQ(text.size(), 135u);
  EXPECT_EQ(X(), X0 + 8);
  EXPECT_EQ(Beeps(), 201 - 135);
  EXPECT_EQ(CurrentEditor().capacity, 135u);
}

TEST_F(EditLineTest, NoTextHoldsMoreThan160Codes) {
  std::string script = "d";
  for (int i = 0; i < 100; ++i) script += "\\&";
  Type({EditMode::FreeText, 0, 20, 632, 1000, 15}, script + "{Enter}");
  EXPECT_EQ(text.size(), 160u);
  EXPECT_EQ(Beeps(), 201 - 160);
}

TEST_F(EditLineTest, CapacityRefusalDrawsNothing) {
  Type({EditMode::FreeText, X0, Y0, 393, 2, 14}, "ddd");
  EXPECT_EQ(text, Codes({161, 161}));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(ScreenIs(Picture([] {
    SetColor(14);
    Echo(X0, Y0, {161, 161});
    DrawEditCursor(X0 + 16, Y0, true);
  })));
}

}  // namespace
}  // namespace paycalc
