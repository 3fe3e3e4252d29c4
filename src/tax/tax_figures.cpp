#include "tax/tax_figures.h"

#include "pay/ladder.h"

namespace paycalc {

Amount TaxForIncome(Amount taxableIncome) {
  for (const TaxBracket& bracket : TaxBrackets) {
    if (!bracket.upTo || taxableIncome <= *bracket.upTo) {
      if (taxableIncome <= bracket.above) return bracket.fixedPart;  // 0 or less
      return (taxableIncome - bracket.above) * bracket.rate + bracket.fixedPart;
    }
  }
  return 0;  // not reached: the last bracket has no top
}

Amount FamilyAllowance(std::int16_t spouseCode, Amount dependants, Amount higherRateDependants) {
  const Amount personal = spouseCode == 2 ? 60000 : 30000;
  Amount ordinary = (dependants - higherRateDependants) * 15000;
  Amount higherRate = higherRateDependants * 17000;
  if (spouseCode == 1) {
    ordinary = ordinary / 2;
    higherRate = higherRate / 2;
  }
  return personal + ordinary + higherRate;
}

Amount SharedDeductionB(std::int16_t spouseCode, Amount deductionB) {
  if (spouseCode != 1) return deductionB;
  if (deductionB >= 50000) return 25000;
  return deductionB / 2;
}

bool HasFundLines(Edition edition) { return edition != Edition::C; }

std::size_t FundTextCapacity(Edition edition) {
  constexpr std::size_t capacity[] = {5, 8, 0};
  return capacity[EditionIndex(edition)];
}

TaxSheetFigures ComputeTaxSheet(const PersonRecord& person, Edition edition) {
  TaxSheetFigures f;
  LadderLookup(person.grade, person.monthlyPay, f.twoRungsUp, f.oneRungUp);

  f.yearlyPay = person.monthlyPay * 3 + f.oneRungUp * 6 + f.twoRungsUp * 3;
  if (HasFundLines(edition)) {
    f.fundTotal =
        Int(person.monthlyPay * FundRate) * 3 + Int(f.oneRungUp * FundRate) * 6 + Int(f.twoRungsUp * FundRate) * 3;
    // Written into the text in place: a ShortText returned is 161 bytes copied.
    f.fundTotalText.length = static_cast<std::uint8_t>(
        FormatAmountTo(reinterpret_cast<char*>(f.fundTotalText.codes.data()), f.fundTotal, 1, 0));
    f.fundTotalText.truncate(FundTextCapacity(edition));
  }
  f.incomeAfterFund = f.yearlyPay - f.fundTotal;

  f.yearlyAllowance = person.monthlyAllowance * 12;
  f.totalIncome = f.yearlyAllowance + f.incomeAfterFund;

  f.expenseDeduction = f.totalIncome * ExpenseRate;
  if (f.expenseDeduction > 60000) f.expenseDeduction = 60000;
  f.incomeAfterExpenses = f.totalIncome - f.expenseDeduction;

  f.familyAllowance = FamilyAllowance(person.spouseCode, person.dependants, person.higherRateDependants);
  f.deductionA = person.deductionA;
  f.deductionB = SharedDeductionB(person.spouseCode, person.deductionB);
  f.allowanceTotal = f.familyAllowance + f.deductionA + f.deductionB;

  f.taxableIncome = f.incomeAfterExpenses - f.allowanceTotal;
  if (f.taxableIncome < 0) f.taxableIncome = 0;
  f.yearlyTax = TaxForIncome(f.taxableIncome);
  f.monthlyTax = Int(f.yearlyTax / 12);
  f.netMonthlyPay = person.monthlyPay + person.monthlyAllowance - f.monthlyTax;
  return f;
}

bool SheetShowsLine(Edition edition, int line) {
  if (line < 1 || line > SheetLineCount) return false;
  return line != 2 || HasFundLines(edition);
}

ShortText ShownAmount(const TaxSheetFigures& figures, int line) {
  char text[FormattedAmountCapacity];
  const std::size_t length = ShownAmountTo(text, figures, line);
  return ShortText(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text), length));
}

std::size_t ShownAmountTo(char* out, const TaxSheetFigures& figures, int line) {
  if (line < 1 || line > SheetLineCount) return 0;
  const SheetLineAmount& shown = SheetLineAmounts[line - 1];
  return FormatAmountTo(out, figures.*shown.value, shown.width, shown.decimals);
}

}  // namespace paycalc
