// The figures of the yearly tax sheet, computed from the person's record without
// drawing anything, so that the sheet, the printout and batch runs agree on every
// amount.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "common/amount.h"
#include "common/amount_format.h"
#include "common/edition.h"
#include "common/short_text.h"
#include "pay/person_record.h"

namespace paycalc {

// One row of the progressive table: incomes above `above` (and up to `upTo`, when
// the row has a top) pay (N - above) x rate + fixedPart.
struct TaxBracket {
  Amount above;
  std::optional<Amount> upTo;
  Rate rate;
  Amount fixedPart;
};

inline constexpr std::array<TaxBracket, 6> TaxBrackets{{
    {0, Amount(50000), Rate{0, 0}, 0},
    {50000, Amount(100000), FivePercent, 0},
    {100000, Amount(500000), TenPercent, 2500},
    {500000, Amount(1000000), TwentyPercent, 42500},
    {1000000, Amount(4000000), ThirtyPercent, 142500},
    {4000000, std::nullopt, ThirtySevenPercent, 1042500},
}};

// Yearly tax of a taxable income; a bound belongs to the lower bracket, and an
// income of 0 or less pays nothing.
Amount TaxForIncome(Amount taxableIncome);

// Personal part (30000, or 60000 for spouse code 2) plus 15000 per ordinary and 17000
// per higher-rate dependant, the dependants' parts halved for spouse code 1.
Amount FamilyAllowance(std::int16_t spouseCode, Amount dependants, Amount higherRateDependants);

// Deduction B as the sheet uses it: with spouse code 1 each spouse claims half, and
// at most 25000; any other code keeps the amount entered.
Amount SharedDeductionB(std::int16_t spouseCode, Amount deductionB);

// Editions A and B have the fund contribution lines; C has none.
bool HasFundLines(Edition edition);
// Characters the fund total's text keeps: 5 in A, 8 in B, 0 in C.
std::size_t FundTextCapacity(Edition edition);

struct TaxSheetFigures {
  Amount oneRungUp;
  Amount twoRungsUp;
  Amount fundTotal;            // 0 in edition C
  ShortText fundTotalText;     // cut to FundTextCapacity; empty in edition C
  Amount yearlyPay;            // line 1
  Amount incomeAfterFund;      // line 2 (equals yearlyPay in edition C)
  Amount yearlyAllowance;      // line 3
  Amount totalIncome;          // line 4
  Amount expenseDeduction;     // line 5
  Amount incomeAfterExpenses;  // line 6
  Amount familyAllowance;      // line 7
  Amount deductionA;           // line 8
  Amount deductionB;           // line 9, after SharedDeductionB
  Amount allowanceTotal;       // family allowance + both deductions
  Amount taxableIncome;        // line 10
  Amount yearlyTax;            // line 11
  Amount monthlyTax;           // line 12
  Amount netMonthlyPay;        // line 13
};

// Every figure of the sheet for this person in this edition. `person.deductionB`
// must hold the amount entered; the result's deductionB is what the sheet writes
// back into the record.
//
// Most sheets are worked out in 64-bit counts of 10^-11, which hold every figure of
// a typed record exactly; a record whose figures do not fit them (more decimals,
// larger amounts) is worked out in the 128-bit amounts. Both give the same figures.
TaxSheetFigures ComputeTaxSheet(const PersonRecord& person, Edition edition);

namespace detail {
// The sheet in the 128-bit amounts, step for step; ComputeTaxSheet gives what this
// gives, and the tests hold the two together.
TaxSheetFigures ComputeTaxSheetExactly(const PersonRecord& person, Edition edition);
}  // namespace detail

// Lines are numbered 1 to 13 in every edition; edition C leaves out line 2, the
// income after the fund contribution.
inline constexpr int SheetLineCount = 13;
bool SheetShowsLine(Edition edition, int line);

// Which figure each of lines 1 to 13 shows, and how it is written (FormatAmount's
// width and decimals).
struct SheetLineAmount {
  Amount TaxSheetFigures::*value;
  int width;
  int decimals;
};
inline constexpr std::array<SheetLineAmount, SheetLineCount> SheetLineAmounts{{
    {&TaxSheetFigures::yearlyPay, 1, 0},
    {&TaxSheetFigures::incomeAfterFund, 1, 0},
    {&TaxSheetFigures::yearlyAllowance, 1, 0},
    {&TaxSheetFigures::totalIncome, 1, 0},
    {&TaxSheetFigures::expenseDeduction, 4, 2},
    {&TaxSheetFigures::incomeAfterExpenses, 4, 2},
    {&TaxSheetFigures::familyAllowance, 4, 0},
    {&TaxSheetFigures::deductionA, 3, 2},
    {&TaxSheetFigures::deductionB, 3, 2},
    {&TaxSheetFigures::taxableIncome, 3, 2},
    {&TaxSheetFigures::yearlyTax, 3, 2},
    {&TaxSheetFigures::monthlyTax, 1, 0},
    {&TaxSheetFigures::netMonthlyPay, 1, 0},
}};

// The amount of line 1..13 exactly as the sheet writes it (line 1 without its "=").
ShortText ShownAmount(const TaxSheetFigures& figures, int line);
// The same written into out (room for FormattedAmountCapacity characters); returns
// how many were written.
std::size_t ShownAmountTo(char* out, const TaxSheetFigures& figures, int line);

// The sheet's amounts in a line, as the batch sheets write them: for each line the
// edition shows, a comma and its ShownAmount, then in an edition with the fund lines
// a comma and the fund total's text. Written into `room` and returned as the part
// of it that holds them, which leaves at least one character of room after it.
// Worked out and written from the 64-bit counts where ComputeTaxSheet works in
// them, from the 128-bit figures otherwise.
inline constexpr std::size_t SheetAmountsCapacity = (SheetLineCount + 1) * (FormattedAmountCapacity + 1);
inline constexpr std::size_t SheetAmountsRoom = SheetAmountsCapacity + 2 * CountAmountRoom;
std::span<char> WriteSheetAmounts(std::span<char, SheetAmountsRoom> room, const PersonRecord& person, Edition edition);

}  // namespace paycalc
