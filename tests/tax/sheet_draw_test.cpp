// The tax sheet on the screen and in the printout layout: frames, title bar, the
// lines at their y in each edition, amounts at x 510 (line 1: "=" at 524) and the
// unit at 595. Texts are compared with the same texts drawn at the expected places
// on a second screen, so the probes hold whatever the glyphs look like.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/edition.h"
#include "display/display.h"
#include "display/text.h"
#include "pay/pay_texts.h"
#include "support/headless_fixture.h"
#include "tax/sheet_persons.h"
#include "tax/sheet_texts.h"
#include "tax/tax_sheet.h"

namespace paycalc {
namespace {

using testing::GradeElevenPerson;
using testing::GradeOnePerson;
using testing::MakePerson;

struct ExpectedLine {
  int y;
  ShortText caption;
  const char* amount;
};

class TaxSheetDrawing : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    EnterGraphics();
  }
  void TearDown() override {
    SetEdition(Edition::A);
    HeadlessTest::TearDown();
  }

  // Draws what the sheet should show on a cleared screen and returns its pixels.
  std::vector<std::uint8_t> Expected(SheetLook look, const std::vector<ExpectedLine>& lines) {
    const std::vector<std::uint8_t> saved = Fb().Pixels();
    const std::uint8_t colour = Fb().DrawColour();
    ClearScreen();
    if (look == ScreenLook) {
      DrawWindow(250, 61, 635, 479, 7, 15, 0, 1);
      SetColor(11);
      DrawFilledFrame(262, 69, 623, 102);
      SetColor(1);
    } else {
      Fb().SetDrawColour(colour);
      DrawDoubleFrame(250, 68, 635, 449);
      DrawFrame(253, 70, 632, 102);
      Fb().SetDrawColour(13);
    }
    DrawText(340, 82, SheetTitle);
    SetColor(14);
    for (const ExpectedLine& line : lines) {
      DrawText(268, line.y, line.caption);
      const std::string amount = line.amount;
      if (amount[0] == '=') {
        DrawText(524, line.y, AsciiText(amount));
      } else {
        DrawText(510, line.y, AsciiText(amount));
      }
      DrawText(595, line.y, MoneyUnit);
    }
    std::vector<std::uint8_t> expected = Fb().Pixels();
    RestorePixels(saved);
    return expected;
  }

  void RestorePixels(const std::vector<std::uint8_t>& pixels) {
    for (int y = 0; y < Fb().Height(); ++y)
      for (int x = 0; x < Fb().Width(); ++x)
        Fb().PutPixel(x, y, pixels[static_cast<std::size_t>(y * Fb().Width() + x)]);
  }

  // Rows where the screen differs from the expected picture.
  std::string DifferingRows(const std::vector<std::uint8_t>& expected) {
    std::string rows;
    const std::vector<std::uint8_t>& actual = Fb().Pixels();
    for (int y = 0; y < Fb().Height(); ++y) {
      for (int x = 0; x < Fb().Width(); ++x) {
        const std::size_t i = static_cast<std::size_t>(y * Fb().Width() + x);
        if (actual[i] != expected[i]) {
          rows += std::to_string(y) + "(x " + std::to_string(x) + ") ";
          break;
        }
      }
    }
    return rows;
  }
};

std::vector<ExpectedLine> GradeOneLinesA() {
  return {
      {110, YearlyPayCaption + AsciiText("6980x3+7120x6+7260x3)"), "=85440"},
      {132, FundLineCaptions[0] + AsciiText("2556") + FundLineTail, "82884"},
      {153, YearlyAllowanceCaption + AsciiText("0x12)"), "0"},
      {176, TotalIncomeCaption, "82884"},
      {201, ExpenseCaption, "33153.60"},
      {229, AfterExpensesCaption, "49730.40"},
      {257, FamilyAllowanceCaption, "30000"},
      {285, DeductionACaption, "0.00"},
      {313, DeductionBCaption, "0.00"},
      {341, TaxableIncomeCaption, "19730.40"},
      {369, YearlyTaxCaption, "0.00"},
      {397, MonthlyTaxCaption, "0"},
      {425, NetPayCaption, "6980"},
  };
}

TEST_F(TaxSheetDrawing, ScreenLookInEditionA) {
  SetEdition(Edition::A);
  Person() = MakePerson(GradeOnePerson);
  DrawTaxSheet(ScreenLook);
  Shot("tax_sheet_screen_a");

  // The window and the light-cyan title bar, away from any text.
  EXPECT_EQ(Pixel(250, 61), 0);   // outline
  EXPECT_EQ(Pixel(251, 62), 7);   // border
  EXPECT_EQ(Pixel(254, 64), 15);  // band
  EXPECT_EQ(Pixel(262, 69), 11);  // title bar outline
  EXPECT_EQ(Pixel(300, 75), 11);  // title bar fill
  EXPECT_EQ(Pixel(620, 100), 11);
  EXPECT_EQ(Pixel(300, 460), 1);  // interior below the last line
  EXPECT_EQ(Fb().DrawColour(), 14);

  EXPECT_EQ(DifferingRows(Expected(ScreenLook, GradeOneLinesA())), "");
}

TEST_F(TaxSheetDrawing, EditionBWordsTheFundLineItsOwnWay) {
  SetEdition(Edition::B);
  Person() = MakePerson(GradeOnePerson);
  DrawTaxSheet(ScreenLook);
  std::vector<ExpectedLine> lines = GradeOneLinesA();
  lines[1].caption = FundLineCaptions[1] + AsciiText("2556") + FundLineTail;
  EXPECT_EQ(DifferingRows(Expected(ScreenLook, lines)), "");
  EXPECT_FALSE(FundLineCaptions[0] == FundLineCaptions[1]);
}

TEST_F(TaxSheetDrawing, EditionCHasNoFundLineAndItsOwnPositions) {
  SetEdition(Edition::C);
  Person() = MakePerson(GradeElevenPerson);
  DrawTaxSheet(ScreenLook);
  Shot("tax_sheet_screen_c");
  const std::vector<ExpectedLine> lines = {
      {117, YearlyPayCaption + AsciiText("43050x3+43980x6+44910x3)"), "=527760"},
      {145, YearlyAllowanceCaption + AsciiText("5600x12)"), "67200"},
      {173, TotalIncomeCaption, "594960"},
      {201, ExpenseCaption, "60000.00"},
      {229, AfterExpensesCaption, "534960.00"},
      {257, FamilyAllowanceCaption, "46000"},
      {285, DeductionACaption, "10000.00"},
      {313, DeductionBCaption, "25000.00"},
      {341, TaxableIncomeCaption, "453960.00"},
      {369, YearlyTaxCaption, "37896.00"},
      {397, MonthlyTaxCaption, "3158"},
      {425, NetPayCaption, "45492"},
  };
  EXPECT_EQ(DifferingRows(Expected(ScreenLook, lines)), "");
  EXPECT_EQ(SheetLineY(Edition::C, 2), 0);
}

TEST_F(TaxSheetDrawing, PrintLookFramesInTheCallersColour) {
  SetEdition(Edition::A);
  Person() = MakePerson(GradeOnePerson);
  ClearScreen();
  SetWhite();
  DrawTaxSheet(PrintLook);
  Shot("tax_sheet_print_a");

  EXPECT_EQ(Pixel(250, 68), 15);   // outer frame
  EXPECT_EQ(Pixel(253, 70), 15);   // inner frame and title frame
  EXPECT_EQ(Pixel(632, 102), 15);  // title frame corner
  EXPECT_EQ(Pixel(635, 449), 15);
  EXPECT_EQ(Pixel(300, 85), 0);  // no title bar, nothing filled
  EXPECT_EQ(Pixel(300, 460), 0);

  SetWhite();
  EXPECT_EQ(DifferingRows(Expected(PrintLook, GradeOneLinesA())), "");
}

TEST_F(TaxSheetDrawing, AllowanceWithDecimalsQuotedRounded) {
  SetEdition(Edition::A);
  Person() = MakePerson({6, "11120", "1000.5"});
  const TaxSheetFigures figures = ComputeTaxSheet(Person(), Edition::A);
  EXPECT_EQ(SheetLineCaption(Person(), figures, Edition::A, 3), YearlyAllowanceCaption + AsciiText("1001x12)"));
  EXPECT_EQ(ShownAmount(figures, 3), AsciiText("12006"));
}

TEST_F(TaxSheetDrawing, SharedDeductionBIsWrittenBackOnce) {
  SetEdition(Edition::A);
  Person() = MakePerson(GradeElevenPerson);
  DrawTaxSheet(ScreenLook);
  EXPECT_EQ(Person().deductionB, Amount(25000));
  EXPECT_EQ(Person().fundTotal, Amount(15828));
  EXPECT_EQ(Person().fundTotalText, AsciiText("15828"));
  EXPECT_EQ(Person().monthlyTax, Amount(3026));

  // Restored as the callers do: the same sheet again.
  Person().deductionB = Person().deductionBEntered;
  DrawTaxSheet(PrintLook);
  EXPECT_EQ(Person().deductionB, Amount(25000));

  // Not restored: the rule halves the halved amount.
  DrawTaxSheet(ScreenLook);
  EXPECT_EQ(Person().deductionB, Amount(12500));
}

TEST_F(TaxSheetDrawing, EditionCKeepsNoFundTotal) {
  ResetPersonRecord();
  SetEdition(Edition::C);
  Person() = MakePerson(GradeElevenPerson);
  DrawTaxSheet(ScreenLook);
  EXPECT_EQ(Person().fundTotal, Amount(0));
  EXPECT_TRUE(Person().fundTotalText.empty());
  EXPECT_EQ(Person().monthlyTax, Amount(3158));
}

}  // namespace
}  // namespace paycalc
