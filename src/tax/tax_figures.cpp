#include "tax/tax_figures.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/edition_traits.h"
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

bool HasFundLines(Edition edition) { return TraitsOf(edition).fundLines; }

std::size_t FundTextCapacity(Edition edition) { return TraitsOf(edition).fundTextCapacity; }

namespace {

// The sheet in 64-bit counts of 10^-11. Every figure of a typed record has at most
// 11 decimals (a 9-character deduction has 8, halved 9; the rates add at most two
// more) and stays below 3 x 10^7, so the whole sheet fits one 64-bit count each.
// Each step checks that it is exact at that scale (a division leaves no remainder)
// and gives up otherwise: the 128-bit figures then decide.
constexpr std::int64_t Unit = 100000000000;  // 10^11
constexpr int UnitDecimals = 11;
constexpr std::int64_t RawPerUnit = 10000000;  // 10^(18 - 11)
static_assert(detail::PowersOfTen[Amount::Decimals - UnitDecimals] == RawPerUnit);

// a as a count of 10^-11, when it is one from 0 to `most` (whole units). 10^7 is
// 2^7 x 5^7: the low 7 bits must be 0, and the rest times the inverse of 5^7 is the
// quotient when 5^7 divides it and far larger than any amount when it does not.
bool ToUnits(Amount a, std::int64_t most, std::int64_t& units) {
  if (a.Raw() < 0) return false;
  const auto raw = static_cast<detail::AmountMagnitude>(a.Raw());
  constexpr int Twos = Amount::Decimals - UnitDecimals;
  if ((raw & ((detail::AmountMagnitude{1} << Twos) - 1)) != 0) return false;
  const detail::AmountMagnitude quotient = (raw >> Twos) * detail::InversesOfFive[Twos];
  if (quotient > static_cast<detail::AmountMagnitude>(most) * Unit) return false;
  units = static_cast<std::int64_t>(quotient);
  return true;
}

Amount FromUnits(std::int64_t units) { return Amount::FromRaw(AmountRaw{units} * RawPerUnit); }

// x times the rate, when that is exact at 11 decimals.
bool TimesRate(std::int64_t x, Rate rate, std::int64_t& product) {
  const auto divisor = static_cast<std::int64_t>(detail::PowersOfTen[static_cast<std::size_t>(rate.decimals)]);
  if (x % divisor != 0) return false;
  product = x / divisor * rate.numerator;
  return true;
}

// x / 2 when that is exact at 11 decimals.
bool Halved(std::int64_t x, std::int64_t& half) {
  if (x % 2 != 0) return false;
  half = x / 2;
  return true;
}

// The brackets in units, worked out when compiling.
struct UnitBracket {
  std::int64_t above;
  std::int64_t upTo;  // INT64_MAX: no top
  Rate rate;
  std::int64_t fixedPart;
};
constexpr std::int64_t UnitsOf(Amount whole) { return static_cast<std::int64_t>(whole.Raw() / RawPerUnit); }
constexpr std::array<UnitBracket, TaxBrackets.size()> MakeUnitBrackets() {
  std::array<UnitBracket, TaxBrackets.size()> brackets{};
  for (std::size_t i = 0; i < brackets.size(); ++i) {
    const TaxBracket& b = TaxBrackets[i];
    brackets[i] = {UnitsOf(b.above), b.upTo ? UnitsOf(*b.upTo) : INT64_MAX, b.rate, UnitsOf(b.fixedPart)};
  }
  return brackets;
}
constexpr auto UnitBrackets = MakeUnitBrackets();

// The sheet's arithmetic, step for step as ComputeTaxSheet's 128-bit figures do it.
bool ComputeInUnits(const PersonRecord& person, Edition edition, TaxSheetFigures& f) {
  constexpr std::int64_t Most = 1000000;  // whole units of any input: keeps every sum below 2^63
  std::int64_t pay = 0, one = 0, two = 0, allowance = 0, dependants = 0, higherRate = 0, a = 0, b = 0;
  if (!ToUnits(person.monthlyPay, Most, pay) || !ToUnits(f.oneRungUp, Most, one) || !ToUnits(f.twoRungsUp, Most, two) ||
      !ToUnits(person.monthlyAllowance, Most, allowance) || !ToUnits(person.dependants, 10, dependants) ||
      !ToUnits(person.higherRateDependants, 10, higherRate) || !ToUnits(person.deductionA, Most, a) ||
      !ToUnits(person.deductionB, Most, b))
    return false;

  const std::int64_t yearlyPay = pay * 3 + one * 6 + two * 3;
  std::int64_t fundTotal = 0;
  if (HasFundLines(edition)) {
    std::int64_t payFund = 0, oneFund = 0, twoFund = 0;
    if (!TimesRate(pay, FundRate, payFund) || !TimesRate(one, FundRate, oneFund) || !TimesRate(two, FundRate, twoFund))
      return false;
    // Int cuts towards zero; every share here is 0 or more.
    fundTotal = payFund / Unit * Unit * 3 + oneFund / Unit * Unit * 6 + twoFund / Unit * Unit * 3;
  }
  const std::int64_t incomeAfterFund = yearlyPay - fundTotal;
  const std::int64_t yearlyAllowance = allowance * 12;
  const std::int64_t totalIncome = yearlyAllowance + incomeAfterFund;
  std::int64_t expense = 0;
  if (!TimesRate(totalIncome, ExpenseRate, expense)) return false;
  expense = std::min(expense, 60000 * Unit);
  const std::int64_t incomeAfterExpenses = totalIncome - expense;

  const std::int64_t personal = (person.spouseCode == 2 ? 60000 : 30000) * Unit;
  std::int64_t ordinary = (dependants - higherRate) * 15000, higher = higherRate * 17000;
  std::int64_t shared = b;
  if (person.spouseCode == 1) {
    if (!Halved(ordinary, ordinary) || !Halved(higher, higher)) return false;
    if (b >= 50000 * Unit) {
      shared = 25000 * Unit;
    } else if (!Halved(b, shared)) {
      return false;
    }
  }
  const std::int64_t family = personal + ordinary + higher;
  const std::int64_t taxable = std::max<std::int64_t>(incomeAfterExpenses - (family + a + shared), 0);

  std::int64_t tax = 0;
  for (const UnitBracket& bracket : UnitBrackets) {
    if (taxable > bracket.upTo) continue;
    if (taxable <= bracket.above) {
      tax = bracket.fixedPart;
    } else if (!TimesRate(taxable - bracket.above, bracket.rate, tax)) {
      return false;
    } else {
      tax += bracket.fixedPart;
    }
    break;
  }
  // Int(tax / 12): the division cut at 10^-18, then the whole part; for tax >= 0
  // both cuts together are one cut of tax / 12 to a whole number.
  const std::int64_t monthlyTax = tax / (12 * Unit) * Unit;

  f.yearlyPay = FromUnits(yearlyPay);
  f.fundTotal = FromUnits(fundTotal);
  f.incomeAfterFund = FromUnits(incomeAfterFund);
  f.yearlyAllowance = FromUnits(yearlyAllowance);
  f.totalIncome = FromUnits(totalIncome);
  f.expenseDeduction = FromUnits(expense);
  f.incomeAfterExpenses = FromUnits(incomeAfterExpenses);
  f.familyAllowance = FromUnits(family);
  f.deductionA = person.deductionA;
  f.deductionB = FromUnits(shared);
  f.allowanceTotal = FromUnits(family + a + shared);
  f.taxableIncome = FromUnits(taxable);
  f.yearlyTax = FromUnits(tax);
  f.monthlyTax = FromUnits(monthlyTax);
  f.netMonthlyPay = FromUnits(pay + allowance - monthlyTax);
  return true;
}

void WriteFundTotalText(TaxSheetFigures& f, Edition edition) {
  if (!HasFundLines(edition)) return;
  // Written into the text in place: a ShortText returned is 161 bytes copied.
  f.fundTotalText.length = static_cast<std::uint8_t>(
      FormatAmountTo(reinterpret_cast<char*>(f.fundTotalText.codes.data()), f.fundTotal, 1, 0));
  f.fundTotalText.truncate(FundTextCapacity(edition));
}

}  // namespace

TaxSheetFigures ComputeTaxSheet(const PersonRecord& person, Edition edition) {
  TaxSheetFigures f;
  LadderLookup(person.grade, person.monthlyPay, f.twoRungsUp, f.oneRungUp);
  if (ComputeInUnits(person, edition, f)) {
    WriteFundTotalText(f, edition);
    return f;
  }
  return detail::ComputeTaxSheetExactly(person, edition);
}

TaxSheetFigures detail::ComputeTaxSheetExactly(const PersonRecord& person, Edition edition) {
  TaxSheetFigures f;
  LadderLookup(person.grade, person.monthlyPay, f.twoRungsUp, f.oneRungUp);

  f.yearlyPay = person.monthlyPay * 3 + f.oneRungUp * 6 + f.twoRungsUp * 3;
  if (HasFundLines(edition)) {
    f.fundTotal =
        Int(person.monthlyPay * FundRate) * 3 + Int(f.oneRungUp * FundRate) * 6 + Int(f.twoRungsUp * FundRate) * 3;
  }
  WriteFundTotalText(f, edition);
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
