// The person's form: label boxes in the lit and plain looks, captions centred by
// their cells, suffixes at x 220, and the filled form's values at x 140.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/display.h"
#include "display/text.h"
#include "pay/pay_texts.h"
#include "pay/person_form.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

// Rows repeat every 30 pixels and a box ends 28 below its top, which leaves one free row between
// neighbours: field 1 covers 70 to 98 and field 2 starts at 100. The baseline is 9 below the top.
TEST(FormGeometry, BoxesBaselinesCaptionsAndSuffixes) {
  struct Case {
    int field, y1, baseline, captionX;
    // Compared as a pointer, so FieldSuffix must return the address of the shared text itself and
    // not of an equal copy; null means the field has no suffix.
    const ShortText* suffix;
  } cases[] = {
      {1, 70, 79, 30, nullptr},          {2, 100, 109, 26, &MoneyUnit}, {3, 130, 139, 18, &MoneyUnit},
      {4, 160, 169, 30, nullptr},        {5, 190, 199, 22, nullptr},    {6, 220, 229, 30, &HeadCountUnit},
      {7, 250, 259, 22, &HeadCountUnit}, {8, 280, 289, 30, &MoneyUnit}, {9, 310, 319, 22, &MoneyUnit},
  };
  for (const Case& c : cases) {
    const LabelBox box = FieldLabelBox(c.field);
    EXPECT_EQ(box.x1, 17);
    EXPECT_EQ(box.x2, 130);
    EXPECT_EQ(box.y1, c.y1) << c.field;
    EXPECT_EQ(box.y2, c.y1 + 28) << c.field;
    EXPECT_EQ(FieldBaseline(c.field), c.baseline) << c.field;
    EXPECT_EQ(FieldCaptionX(c.field), c.captionX) << c.field;
    EXPECT_EQ(FieldSuffix(c.field), c.suffix) << c.field;
  }
}

// Codes count from 1 and the caption arrays from 0, so code 3 reads element 2. A code outside the
// range gives an empty caption.
TEST(FormCaptions, StatusAndSpouseCodes) {
  EXPECT_EQ(StatusCaption(1), StatusCaptions[0]);
  EXPECT_EQ(StatusCaption(3), StatusCaptions[2]);
  EXPECT_TRUE(StatusCaption(0).empty());
  EXPECT_TRUE(StatusCaption(4).empty());
  EXPECT_EQ(SpouseCaption(2), SpouseCaptions[1]);
  EXPECT_TRUE(SpouseCaption(0).empty());
  EXPECT_TRUE(SpouseCaption(3).empty());
}

// The drawing tests paint the form with the code under test, keep a copy of the pixels, clear the
// screen and paint the expected picture from plain lines and texts at fixed coordinates. Both
// pictures must match in every pixel.
class FormDrawing : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    EnterGraphics();
  }

  // The lit label of a field drawn from the listed coordinates.
  void ExpectedLitLabel(int field, int captionX) {
    // Field 6, for example, gets its top at 220 and its caption at 229.
    const int y1 = 70 + 30 * (field - 1);
    SetColor(7);
    for (int y = y1; y <= y1 + 28; ++y) DrawHLine(17, 130, y);
    SetBlack();
    DrawText(captionX, y1 + 9, FieldCaptions[static_cast<std::size_t>(field - 1)]);
    // Leaves the draw colour white after a field with a suffix and black after one without, so
    // callers set their own colour before drawing on.
    if (const ShortText* suffix = FieldSuffix(field)) {
      SetWhite();
      DrawText(220, y1 + 9, *suffix);
    }
  }
};

// Colour 14 is used neither for the box nor for the caption, so finding it afterwards shows that
// it was put back.
TEST_F(FormDrawing, LitLookFillsTheBoxAndRestoresTheColour) {
  Fb().SetDrawColour(14);
  DrawFieldLabel(1, LabelLook::Lit);
  EXPECT_EQ(Fb().DrawColour(), 14);  // no suffix: the colour at the call again
  EXPECT_EQ(Pixel(17, 70), 7);
  EXPECT_EQ(Pixel(130, 98), 7);
  EXPECT_EQ(Pixel(20, 75), 7);  // left of the caption
  EXPECT_EQ(Pixel(16, 70), 0);
  EXPECT_EQ(Pixel(131, 98), 0);
  EXPECT_EQ(Pixel(17, 99), 0);

  DrawFieldLabel(2, LabelLook::Lit);
  EXPECT_EQ(Fb().DrawColour(), 15);  // the suffix is drawn in white
}

TEST_F(FormDrawing, PlainLookBlanksTheInteriorAndKeepsTheOutline) {
  // Without a look argument the current draw colour selects the look, so the colour has to be set
  // before each call.
  SetColor(7);
  DrawFieldLabel(6);  // lit, as the colour is not 0
  SetBlack();
  DrawFieldLabel(6);  // plain
  EXPECT_EQ(Pixel(17, 220), 7);
  EXPECT_EQ(Pixel(130, 248), 7);
  EXPECT_EQ(Pixel(17, 235), 7);
  EXPECT_EQ(Pixel(20, 225), 0);   // interior, left of the caption
  EXPECT_EQ(Pixel(125, 245), 0);  // interior, right of the caption
  EXPECT_EQ(Fb().DrawColour(), 15);

  // The same as a plain label drawn from the listed coordinates over the lit box.
  const std::vector<std::uint8_t> drawn = Fb().Pixels();
  ClearScreen();
  SetColor(7);
  for (int y = 220; y <= 248; ++y) DrawHLine(17, 130, y);
  SetBlack();
  // One pixel is left out on every side, so the ring of colour 7 from the lit box survives as the
  // outline.
  for (int y = 221; y <= 247; ++y) DrawHLine(18, 129, y);
  SetWhite();
  DrawText(30, 229, FieldCaptions[5]);
  DrawText(220, 229, HeadCountUnit);
  EXPECT_TRUE(Fb().Pixels() == drawn);
}

TEST_F(FormDrawing, CaptionsCentredByTheirCells) {
  SetColor(7);
  for (int field = 1; field <= 9; ++field) {
    // Set again for each field because a label with a suffix leaves white behind.
    SetColor(7);
    DrawFieldLabel(field);
  }
  const std::vector<std::uint8_t> drawn = Fb().Pixels();
  ClearScreen();
  // A wider caption starts further left in the same box: 18 for field 3 against 30 for field 1.
  const int captionX[] = {30, 26, 18, 30, 22, 30, 22, 30, 22};
  for (int field = 1; field <= 9; ++field) ExpectedLitLabel(field, captionX[field - 1]);
  EXPECT_TRUE(Fb().Pixels() == drawn);
}

TEST_F(FormDrawing, MonochromeLitLabelIsWhite) {
  HeadlessOptions mono;
  mono.mono = true;
  // Start sets up a new host, so graphics mode has to be entered again before drawing.
  testing::HeadlessTest::Start(mono);
  EnterGraphics();
  SetColor(7);
  DrawFieldLabel(1);
  EXPECT_EQ(Pixel(20, 75), 15);
}

// Texts and numbers are filled in separately, and deduction A differs between the two, so a form
// that printed the number instead of the typed text would be caught.
PersonRecord TypedGradeEleven() {
  PersonRecord p;
  p.gradeText = AsciiText("11");
  p.payText = AsciiText("43050");
  p.allowanceText = AsciiText("5600");
  p.statusText = AsciiText("2");
  p.spouseText = AsciiText("1");
  p.dependantsText = AsciiText("2");
  p.higherRateText = AsciiText("1");
  p.deductionAText = AsciiText("15000");  // capped at 10000 in the number
  p.deductionBText = AsciiText("50000");
  p.grade = 11;
  p.monthlyPay = 43050;
  p.monthlyAllowance = 5600;
  p.familyStatus = 2;
  p.spouseCode = 1;
  p.dependants = 2;
  p.higherRateDependants = 1;
  p.deductionA = 10000;
  p.deductionB = 50000;
  p.deductionBEntered = 50000;
  return p;
}

TEST_F(FormDrawing, FilledFormShowsTheTextsAsTypedAndTheCodeCaptions) {
  // The panel goes first, since its window would otherwise paint over the labels and values.
  DrawStoredFormPanel();
  ShowFilledForm(TypedGradeEleven());
  Shot("form_filled_grade_11");
  const std::vector<std::uint8_t> drawn = Fb().Pixels();

  ClearScreen();
  DrawWindow(5, 61, 300, 348, 7, 15, 0, 1);
  const int captionX[] = {30, 26, 18, 30, 22, 30, 22, 30, 22};
  // In field order. Fields 4 and 5 show a caption instead of the typed digit: status 2 is element
  // 1 and spouse code 1 is element 0.
  const ShortText values[] = {AsciiText("11"),   AsciiText("43050"), AsciiText("5600"),
                              StatusCaptions[1], SpouseCaptions[0],  AsciiText("2"),
                              AsciiText("1"),    AsciiText("15000"), AsciiText("50000")};
  for (int field = 1; field <= 9; ++field) {
    ExpectedLitLabel(field, captionX[field - 1]);
    // Needed in every round, because the label helper has just left black or white as the draw
    // colour.
    Fb().SetDrawColour(14);
    DrawText(140, 70 + 30 * (field - 1) + 9, values[field - 1]);
  }
  EXPECT_TRUE(Fb().Pixels() == drawn);
}

TEST_F(FormDrawing, ResetRecordShowsOnlyLabelsAndSuffixes) {
  ResetPersonRecord();
  DrawStoredFormPanel();
  ShowFilledForm(Person());
  const std::vector<std::uint8_t> drawn = Fb().Pixels();

  ClearScreen();
  DrawWindow(5, 61, 300, 348, 7, 15, 0, 1);
  const int captionX[] = {30, 26, 18, 30, 22, 30, 22, 30, 22};
  for (int field = 1; field <= 9; ++field) ExpectedLitLabel(field, captionX[field - 1]);
  EXPECT_TRUE(Fb().Pixels() == drawn);
  // Nothing in yellow right of the labels.
  for (int y = 70; y <= 340; ++y)
    for (int x = 140; x < 220; ++x) ASSERT_NE(Pixel(x, y), 14) << x << "," << y;
}

// Typed zeros and unanswered questions must look different: both deductions have the text "0",
// while the allowance, the spouse and both dependant counts are never filled in.
TEST_F(FormDrawing, SinglePersonOfGradeThreeLeavesTheUnaskedFieldsEmpty) {
  PersonRecord p;
  p.gradeText = AsciiText("3");
  p.payText = AsciiText("6020");
  p.statusText = AsciiText("1");
  p.deductionAText = AsciiText("0");
  p.deductionBText = AsciiText("0");
  p.grade = 3;
  p.monthlyPay = 6020;
  p.familyStatus = 1;
  ShowFilledForm(p);
  // Fields 3, 5, 6 and 7: nothing in yellow from x 140 up to the suffix.
  for (int field : {3, 5, 6, 7}) {
    const LabelBox box = FieldLabelBox(field);
    for (int y = box.y1; y <= box.y2; ++y)
      for (int x = 140; x < 220; ++x) ASSERT_NE(Pixel(x, y), 14) << field << ": " << x << "," << y;
  }
  // Field 4 shows the first status caption, exactly as drawn on its own.
  std::vector<std::uint8_t> band;
  // Copied before the screen is cleared. The band starts at x 140, beyond the label box that ends
  // at 130, and the second loop reads the same points in the same order, so the two vectors line
  // up.
  for (int y = 160; y <= 188; ++y)
    for (int x = 140; x < 300; ++x) band.push_back(Pixel(x, y));
  ClearScreen();
  Fb().SetDrawColour(14);
  DrawText(140, 169, StatusCaptions[0]);
  std::vector<std::uint8_t> expected;
  for (int y = 160; y <= 188; ++y)
    for (int x = 140; x < 300; ++x) expected.push_back(Pixel(x, y));
  EXPECT_TRUE(band == expected);
  // Two blank bands would also be equal, so this makes sure that the caption really left yellow
  // pixels.
  EXPECT_NE(std::count(band.begin(), band.end(), 14), 0);
}

TEST_F(FormDrawing, PlainLabelsOverTheFilledFormForThePrintout) {
  ClearScreen();
  ShowFilledForm(TypedGradeEleven());
  // Has to follow the filled form: the plain look only blanks the interior, and the outline
  // checked below is what remains of the lit boxes.
  DrawPlainLabels();
  Shot("form_plain_labels");
  for (int field = 1; field <= 9; ++field) {
    const LabelBox box = FieldLabelBox(field);
    EXPECT_EQ(Pixel(box.x1, box.y1), 7) << field;          // the lit box's outline
    EXPECT_EQ(Pixel(box.x1 + 2, box.y1 + 3), 0) << field;  // interior blanked
  }
  EXPECT_EQ(Fb().DrawColour(), 15);
}

}  // namespace
}  // namespace paycalc
