// The yearly tax sheet drawn on the right half of the screen, for the screen or for
// the printout layout. Its figures come from ComputeTaxSheet (tax_figures.h).
#pragma once

#include "common/amount_format.h"
#include "tax/tax_figures.h"

namespace paycalc {

enum class SheetLook { ScreenLook = 0, PrintLook = 1 };
inline constexpr SheetLook ScreenLook = SheetLook::ScreenLook;
inline constexpr SheetLook PrintLook = SheetLook::PrintLook;

// Computes the sheet for `Person()` in the current edition and draws it: border and
// title, then each line's caption at x 268, amount at x 510 (line 1: "=" and the
// amount at x 524) and money unit at x 595. Writes the shared deduction B back into
// Person.deductionB, so the caller must restore it from deductionBEntered before the
// next call; leaves the fund total, its text and the monthly tax in Person.
// ScreenLook draws its window; PrintLook draws frames in the colour current at the
// call, for the printout.
void DrawTaxSheet(SheetLook look);
// The same for `person`, which it leaves as the above leaves Person.
void DrawTaxSheet(SheetLook look, PersonRecord& person);

// What the sheet leaves in the record: deduction B as claimed, the fund total and its
// text (editions with the fund lines) and the monthly tax.
void KeepSheetFigures(PersonRecord& person, const TaxSheetFigures& figures, Edition edition);

// Where the sheet puts its texts.
inline constexpr int SheetCaptionX = 268;
inline constexpr int SheetAmountX = 510;
inline constexpr int SheetLineOneAmountX = 524;  // "=" and the yearly pay
inline constexpr int SheetUnitX = 595;
inline constexpr int SheetTitleX = 340;
inline constexpr int SheetTitleY = 82;

// The y of line 1..13 in an edition (0 for a line the edition does not show).
int SheetLineY(Edition edition, int line);

// Line 1..13's caption as drawn at x 268, with the figures some captions quote
// (the three pays of line 1, the fund total of line 2, the allowance of line 3).
ShortText SheetLineCaption(const PersonRecord& person, const TaxSheetFigures& figures, Edition edition, int line);

}  // namespace paycalc
