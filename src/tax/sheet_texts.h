// The fixed texts of the yearly tax sheet. Each caption's width in cells is fixed
// so that the lines fit between x 268 and the amounts at x 510.
#pragma once

#include <array>

#include "common/edition_traits.h"
#include "font/program_text.h"

namespace paycalc {

// "Annual personal income tax calculation".
inline constexpr ShortText SheetTitle = Caption<"การคำนวณภาษีเงินได้บุคคลประจำปี">;
static_assert(Cells(SheetTitle) == 26);

// Line 1, "monthly pay (", then the three pays and the months they are paid.
inline constexpr ShortText YearlyPayCaption = Caption<"เงินเดือน(">;
static_assert(Cells(YearlyPayCaption) == 8);
inline constexpr ShortText ThreeMonthsPlus = Caption<"x3+">;
inline constexpr ShortText SixMonthsPlus = Caption<"x6+">;
inline constexpr ShortText ThreeMonthsEnd = Caption<"x3)">;
inline constexpr ShortText LineOneEquals = Caption<"=">;

// Line 2, "less the savings fund 3% (=" in edition A, "less the fund 3% (=" in B,
// then the fund total and ") remaining".
inline constexpr std::array<ShortText, EditionCount> FundLineCaptions =
    RowCaptions<EditionCount, [](std::size_t e) { return EditionTable[e].fundLineCaption; }>;
constexpr bool FundLineCaptionsFit() {
  for (std::size_t e = 0; e < EditionCount; ++e)
    if (EditionTable[e].fundLines && Cells(FundLineCaptions[e]) != 16) return false;
  return true;
}
static_assert(FundLineCaptionsFit());
inline constexpr ShortText FundLineTail = Caption<") คงเหลือ">;
static_assert(Cells(FundLineTail) == 8);

// Line 3, "position allowance (", the monthly allowance and "x12)".
inline constexpr ShortText YearlyAllowanceCaption = Caption<"เงินประจำตำแหน่ง(">;
static_assert(Cells(YearlyAllowanceCaption) == 15);
inline constexpr ShortText TwelveMonthsEnd = Caption<"x12)">;

// Lines 4 to 13.
inline constexpr ShortText TotalIncomeCaption = Caption<"รวมเงินได้ทั้งหมดทั้งปี">;  // total income of the year
static_assert(Cells(TotalIncomeCaption) == 16);
inline constexpr ShortText ExpenseCaption =
    Caption<"หักค่าใช้จ่าย: 40%(ไม่เกิน 60000)">;  // less expenses 40% (at most 60000)
static_assert(Cells(ExpenseCaption) == 27);
inline constexpr ShortText AfterExpensesCaption = Caption<"คงเหลือเงินได้หลังหักค่าใช้จ่ายแล้ว">;  // income left after expenses
static_assert(Cells(AfterExpensesCaption) == 26);
inline constexpr ShortText FamilyAllowanceCaption =
    Caption<"หักค่าลดหย่อน(ตนเอง คู่สมรส บุตร)">;  // less allowances (self, spouse, children)
static_assert(Cells(FamilyAllowanceCaption) == 27);
inline constexpr ShortText DeductionACaption =
    Caption<"หักเบี้ยประกันชีวิต(ไม่เกิน 10000 บาท)">;  // less life insurance (at most 10000)
static_assert(Cells(DeductionACaption) == 30);
inline constexpr ShortText DeductionBCaption = Caption<"หักดอกเบี้ยเงินกู้ยืมซื้อหรือสร้างที่อยู่อาศัย">;  // less home loan interest
static_assert(Cells(DeductionBCaption) == 30);
inline constexpr ShortText TaxableIncomeCaption = Caption<"เงินได้สุทธิประจำปี">;  // net income of the year
static_assert(Cells(TaxableIncomeCaption) == 14);
inline constexpr ShortText YearlyTaxCaption = Caption<"ภาษีเงินได้รายปี">;  // yearly income tax
static_assert(Cells(YearlyTaxCaption) == 12);
inline constexpr ShortText MonthlyTaxCaption = Caption<"ภาษีหัก ณ ที่จ่ายต่อเดือน">;  // tax withheld per month
static_assert(Cells(MonthlyTaxCaption) == 18);
inline constexpr ShortText NetPayCaption = Caption<"เงินเดือนสุทธิหลังหักภาษีต่อเดือน">;  // net monthly pay after tax
static_assert(Cells(NetPayCaption) == 24);

}  // namespace paycalc
