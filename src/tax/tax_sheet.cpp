#include "tax/tax_sheet.h"

#include "display/display.h"
#include "display/text.h"
#include "pay/pay_texts.h"
#include "platform/platform.h"
#include "tax/sheet_texts.h"

namespace paycalc {

namespace {

// Line y positions, lines 1 to 13; edition C has no line 2 and starts lower.
constexpr int LineYWithFund[SheetLineCount] = {110, 132, 153, 176, 201, 229, 257, 285, 313, 341, 369, 397, 425};
constexpr int LineYWithoutFund[SheetLineCount] = {117, 0, 145, 173, 201, 229, 257, 285, 313, 341, 369, 397, 425};

void DrawBorderAndTitle(SheetLook look) {
  if (look == ScreenLook) {
    DrawWindow(250, 61, 635, 479, 7, 15, 0, 1);
    SetColor(11);
    DrawFilledFrame(262, 69, 623, 102);
    SetColor(1);
  } else {
    // Frames in the colour the printout layout left; the title in magenta, which
    // prints black like any colour but 0.
    DrawDoubleFrame(250, 68, 635, 449);
    DrawFrame(253, 70, 632, 102);
    Screen().SetDrawColour(13);
  }
  DrawText(SheetTitleX, SheetTitleY, SheetTitle);
}

}  // namespace

int SheetLineY(Edition edition, int line) {
  if (!SheetShowsLine(edition, line)) return 0;
  const int* ys = HasFundLines(edition) ? LineYWithFund : LineYWithoutFund;
  return ys[line - 1];
}

ShortText SheetLineCaption(const PersonRecord& person, const TaxSheetFigures& f, Edition edition, int line) {
  switch (line) {
    case 1:
      return YearlyPayCaption + FormatAmount(person.monthlyPay, 1, 0) + ThreeMonthsPlus +
             FormatAmount(f.oneRungUp, 1, 0) + SixMonthsPlus + FormatAmount(f.twoRungsUp, 1, 0) + ThreeMonthsEnd;
    case 2:
      if (!HasFundLines(edition)) return {};
      return FundLineCaptions[EditionIndex(edition)] + f.fundTotalText + FundLineTail;
    case 3: return YearlyAllowanceCaption + FormatAmount(person.monthlyAllowance, 1, 0) + TwelveMonthsEnd;
    case 4: return TotalIncomeCaption;
    case 5: return ExpenseCaption;
    case 6: return AfterExpensesCaption;
    case 7: return FamilyAllowanceCaption;
    case 8: return DeductionACaption;
    case 9: return DeductionBCaption;
    case 10: return TaxableIncomeCaption;
    case 11: return YearlyTaxCaption;
    case 12: return MonthlyTaxCaption;
    case 13: return NetPayCaption;
    default: return {};
  }
}

void KeepSheetFigures(PersonRecord& person, const TaxSheetFigures& figures, Edition edition) {
  // The sheet works on deduction B as each spouse claims it and leaves that in the
  // record; the callers restore the amount entered before the next sheet.
  person.deductionB = figures.deductionB;
  if (HasFundLines(edition)) {
    person.fundTotal = figures.fundTotal;
    person.fundTotalText = figures.fundTotalText;
  }
  person.monthlyTax = figures.monthlyTax;
}

void DrawTaxSheet(SheetLook look) { DrawTaxSheet(look, Person()); }

void DrawTaxSheet(SheetLook look, PersonRecord& person) {
  const Edition edition = CurrentEdition();
  DrawBorderAndTitle(look);
  SetColor(14);

  const TaxSheetFigures figures = ComputeTaxSheet(person, edition);
  KeepSheetFigures(person, figures, edition);

  for (int line = 1; line <= SheetLineCount; ++line) {
    if (!SheetShowsLine(edition, line)) continue;
    const int y = SheetLineY(edition, line);
    DrawText(SheetCaptionX, y, SheetLineCaption(person, figures, edition, line));
    if (line == 1) {
      DrawText(SheetLineOneAmountX, y, LineOneEquals + ShownAmount(figures, line));
    } else {
      DrawText(SheetAmountX, y, ShownAmount(figures, line));
    }
    DrawText(SheetUnitX, y, MoneyUnit);
  }
}

}  // namespace paycalc
