#include "tax/tax_figures.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/edition_traits.h"
#include "pay/ladder.h"

namespace paycalc {

Amount TaxForIncome(Amount taxableIncome) {
  // Rows run from lowest to highest, so the first whose top is not exceeded applies: 600000 lands
  // in the fourth and pays 100000 x 20% + 42500 = 62500.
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
  // The dependants count includes the higher-rate ones, so they are taken out first. Of 3 with 1
  // higher-rate, the parts are 30000 and 17000, or 15000 and 8500 for spouse code 1.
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
// Each step that could leave a remainder at that scale checks that it leaves none
// and gives up otherwise (the 128-bit figures then decide); the cuts to whole
// numbers (the fund shares, the monthly tax) are the sheet's own.
constexpr std::int64_t Unit = 100000000000;  // 10^11
constexpr int UnitDecimals = 11;
constexpr std::int64_t RawPerUnit = 10000000;  // 10^(18 - 11)
static_assert(detail::PowersOfTen[Amount::Decimals - UnitDecimals] == RawPerUnit);

// a as a count of 10^-11, when it is one from 0 to `most` (whole units). 10^7 is
// 2^7 x 5^7: the low 7 bits must be 0, and the rest must be 5^7 times a count in
// range. Multiplying by the inverse of 5^7 modulo 2^64 gives that count when there
// is one; multiplying back shows whether there is (the low 64 bits of the product
// agree by the inverse's making, so only the high ones are compared).
[[gnu::always_inline]] inline bool ToUnits(Amount a, std::int64_t most, std::int64_t& units) {
  constexpr int Twos = Amount::Decimals - UnitDecimals;
  constexpr std::uint64_t Fives = detail::PowersOfFive[Twos];
  constexpr auto InverseOfFives = static_cast<std::uint64_t>(detail::InversesOfFive[Twos]);
  static_assert(Fives * InverseOfFives == 1);
  const AmountRaw raw = a.Raw();
  if (raw == 0) {
    units = 0;  // a field left empty
    return true;
  }
  if ((static_cast<std::uint64_t>(raw) & ((std::uint64_t{1} << Twos) - 1)) != 0) return false;
  const auto fives = static_cast<detail::AmountMagnitude>(raw >> Twos);
  const std::uint64_t count = static_cast<std::uint64_t>(fives) * InverseOfFives;
  const auto back = static_cast<std::uint64_t>((detail::AmountMagnitude{count} * Fives) >> 64);
  if (count > static_cast<std::uint64_t>(most * Unit) || back != static_cast<std::uint64_t>(fives >> 64)) return false;
  units = static_cast<std::int64_t>(count);
  return true;
}

Amount FromUnits(std::int64_t units) { return Amount::FromRaw(AmountRaw{units} * RawPerUnit); }

// x (0 or more) times the rate, when that is exact at 11 decimals.
template <Rate rate>
[[gnu::always_inline]] inline bool TimesRate(std::int64_t x, std::int64_t& product) {
  constexpr std::uint64_t divisor = detail::PowersOfTen[static_cast<std::size_t>(rate.decimals)];
  const auto magnitude = static_cast<std::uint64_t>(x);
  if (magnitude % divisor != 0) return false;
  product = static_cast<std::int64_t>(magnitude / divisor) * rate.numerator;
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

// TaxForIncome in units, for a taxable income of 0 or more, when exact at 11
// decimals: the brackets from bracket I on, each one's rate known when compiling.
template <std::size_t I = 0>
[[gnu::always_inline]] inline bool TaxInUnits(std::int64_t taxable, std::int64_t& tax) {
  constexpr UnitBracket bracket = UnitBrackets[I];
  if constexpr (I + 1 < UnitBrackets.size()) {
    if (taxable > bracket.upTo) return TaxInUnits<I + 1>(taxable, tax);
  }
  if (taxable <= bracket.above) {
    tax = bracket.fixedPart;
    return true;
  }
  if (!TimesRate<bracket.rate>(taxable - bracket.above, tax)) return false;
  tax += bracket.fixedPart;
  return true;
}

// The figures of the sheet as counts of 10^-11, named as in TaxSheetFigures, and
// the two that are whole numbers by their making as those numbers.
struct SheetCounts {
  std::int64_t oneRungUp, twoRungsUp, fundTotal, yearlyPay, incomeAfterFund, yearlyAllowance, totalIncome,
      expenseDeduction, incomeAfterExpenses, familyAllowance, deductionA, deductionB, allowanceTotal, taxableIncome,
      yearlyTax, monthlyTax, netMonthlyPay;
  std::int64_t fundTotalWhole, monthlyTaxWhole;
};

// The sheet's arithmetic, step for step as ComputeTaxSheet's 128-bit figures do it.
// Every figure it gives is 0 or more.
template <bool FundLines>
[[gnu::always_inline]] inline bool ComputeInUnits(const PersonRecord& person, SheetCounts& c) {
  constexpr std::int64_t Most = 1000000;  // whole units of any input: keeps every sum below 2^63
  std::int64_t pay = 0, allowance = 0, dependants = 0, higherRate = 0, a = 0, b = 0;
  if (!ToUnits(person.monthlyPay, Most, pay) || !ToUnits(person.monthlyAllowance, Most, allowance) ||
      !ToUnits(person.dependants, 10, dependants) || !ToUnits(person.higherRateDependants, 10, higherRate) ||
      !ToUnits(person.deductionA, Most, a) || !ToUnits(person.deductionB, Most, b))
    return false;

  // A grade outside the ladder leaves both rungs as a new sheet has them, at 0; a
  // pay with a fraction is on no rung, as a negative one is.
  std::int64_t one = 0, two = 0;
  LadderLookupWhole(person.grade, pay % Unit == 0 ? pay / Unit : -1, two, one);

  const std::int64_t yearlyPay = pay * 3 + (one * 6 + two * 3) * Unit;
  std::int64_t fundTotal = 0, fundTotalWhole = 0;
  if constexpr (FundLines) {
    // Int(x * 0.03) for x of 11 decimals or fewer is x * 3 / 100 cut to a whole
    // number: the product is exact in the 128-bit amounts, and every x here is 0 or
    // more. The rungs are whole numbers.
    constexpr auto rateUnit =
        static_cast<std::uint64_t>(detail::PowersOfTen[static_cast<std::size_t>(FundRate.decimals)]);
    const auto share = [](std::int64_t x, std::uint64_t per) {
      return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(FundRate.numerator) /
                                       per);
    };
    fundTotalWhole = share(pay, rateUnit * Unit) * 3 + share(one, rateUnit) * 6 + share(two, rateUnit) * 3;
    fundTotal = fundTotalWhole * Unit;
  }
  const std::int64_t incomeAfterFund = yearlyPay - fundTotal;
  const std::int64_t yearlyAllowance = allowance * 12;
  const std::int64_t totalIncome = yearlyAllowance + incomeAfterFund;
  std::int64_t expense = 0;
  if (!TimesRate<ExpenseRate>(totalIncome, expense)) return false;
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
  if (!TaxInUnits(taxable, tax)) return false;
  // Int(tax / 12): the division cut at 10^-18, then the whole part; for tax >= 0
  // both cuts together are one cut of tax / 12 to a whole number.
  const auto monthlyTaxWhole = static_cast<std::int64_t>(static_cast<std::uint64_t>(tax) / (12 * Unit));
  const std::int64_t monthlyTax = monthlyTaxWhole * Unit;
  const std::int64_t netMonthlyPay = pay + allowance - monthlyTax;
  // The figures are written as they are, without a sign: a sheet where a difference
  // falls below 0 (none a typed record gives) goes the 128-bit way.
  if ((incomeAfterFund | incomeAfterExpenses | family | netMonthlyPay) < 0) return false;

  c = {one * Unit,
       two * Unit,
       fundTotal,
       yearlyPay,
       incomeAfterFund,
       yearlyAllowance,
       totalIncome,
       expense,
       incomeAfterExpenses,
       family,
       a,
       shared,
       family + a + shared,
       taxable,
       tax,
       monthlyTax,
       netMonthlyPay,
       fundTotalWhole,
       monthlyTaxWhole};
  return true;
}

TaxSheetFigures FiguresOf(const SheetCounts& c) {
  TaxSheetFigures f;
  f.oneRungUp = FromUnits(c.oneRungUp);
  f.twoRungsUp = FromUnits(c.twoRungsUp);
  f.yearlyPay = FromUnits(c.yearlyPay);
  f.fundTotal = FromUnits(c.fundTotal);
  f.incomeAfterFund = FromUnits(c.incomeAfterFund);
  f.yearlyAllowance = FromUnits(c.yearlyAllowance);
  f.totalIncome = FromUnits(c.totalIncome);
  f.expenseDeduction = FromUnits(c.expenseDeduction);
  f.incomeAfterExpenses = FromUnits(c.incomeAfterExpenses);
  f.familyAllowance = FromUnits(c.familyAllowance);
  f.deductionA = FromUnits(c.deductionA);
  f.deductionB = FromUnits(c.deductionB);
  f.allowanceTotal = FromUnits(c.allowanceTotal);
  f.taxableIncome = FromUnits(c.taxableIncome);
  f.yearlyTax = FromUnits(c.yearlyTax);
  f.monthlyTax = FromUnits(c.monthlyTax);
  f.netMonthlyPay = FromUnits(c.netMonthlyPay);
  return f;
}

void WriteFundTotalText(TaxSheetFigures& f, Edition edition) {
  if (!HasFundLines(edition)) return;
  // Written into the text in place: a ShortText returned is 161 bytes copied.
  f.fundTotalText.length = static_cast<std::uint8_t>(
      FormatAmountTo(reinterpret_cast<char*>(f.fundTotalText.codes.data()), f.fundTotal, 1, 0));
  f.fundTotalText.truncate(FundTextCapacity(edition));
}

// Which count each of lines 1 to 13 shows, as SheetLineAmounts names the figure.
constexpr std::int64_t SheetCounts::*LineCounts[SheetLineCount] = {
    &SheetCounts::yearlyPay,       &SheetCounts::incomeAfterFund,  &SheetCounts::yearlyAllowance,
    &SheetCounts::totalIncome,     &SheetCounts::expenseDeduction, &SheetCounts::incomeAfterExpenses,
    &SheetCounts::familyAllowance, &SheetCounts::deductionA,       &SheetCounts::deductionB,
    &SheetCounts::taxableIncome,   &SheetCounts::yearlyTax,        &SheetCounts::monthlyTax,
    &SheetCounts::netMonthlyPay,
};

// The count of line `Line` rounded to its last shown place.
template <int Line>
[[gnu::always_inline]] inline detail::RoundedCount RoundedLine(const SheetCounts& c) {
  constexpr SheetLineAmount shown = SheetLineAmounts[Line - 1];
  if constexpr (LineCounts[Line - 1] == &SheetCounts::monthlyTax) {
    static_assert(shown.decimals == 0);
    return {static_cast<std::uint64_t>(c.monthlyTaxWhole), static_cast<std::uint32_t>(c.monthlyTaxWhole)};
  } else {
    return detail::RoundCount<shown.decimals>(static_cast<std::uint64_t>(c.*LineCounts[Line - 1]));
  }
}

// The counts of two lines, each after a comma, as the sheet writes them, ending at
// end: their widths and decimals resolved when compiling, their digits found
// together.
template <int First, int Second>
[[gnu::always_inline]] inline char* PutTwoLinesBefore(char* end, const SheetCounts& c) {
  constexpr SheetLineAmount first = SheetLineAmounts[First - 1];
  constexpr SheetLineAmount second = SheetLineAmounts[Second - 1];
  return detail::WriteTwoRoundedBefore<first.decimals, first.width, second.decimals, second.width>(
      end, ',', RoundedLine<First>(c), RoundedLine<Second>(c));
}

// Line 13 and then the fund total's text, each after a comma, ending at end. The
// fund total is written as FormatAmount(fundTotal, 1, 0) writes it, cut to its
// first fundTextCapacity characters: the digits cut off go past end.
[[gnu::always_inline]] inline char* PutLastLineAndFundBefore(char* end, const SheetCounts& c,
                                                             std::size_t fundTextCapacity) {
  constexpr SheetLineAmount last = SheetLineAmounts[SheetLineCount - 1];
  const detail::RoundedCount line = RoundedLine<SheetLineCount>(c);
  const detail::DigitsOfTwo digits =
      detail::EightDigitsOfTwo(line.written, static_cast<std::uint32_t>(c.fundTotalWhole));
  const std::size_t zeros = detail::LeadingZeros(digits.second, 1);
  const std::size_t kept = std::min(8 - zeros, fundTextCapacity);
  detail::StoreEight(end - kept - zeros, digits.second + detail::DigitsToText);
  end -= kept;
  *--end = ',';
  end = detail::WriteRoundedBefore<last.decimals, last.width>(end, line, digits.first, false);
  *--end = ',';
  return end;
}

// The sheet's amounts of an edition with the fund lines or without, each after a
// comma, the fund total's text last, ending at end.
[[gnu::always_inline]] inline char* PutFundSheetLinesBefore(char* end, const SheetCounts& c,
                                                            std::size_t fundTextCapacity) {
  end = PutLastLineAndFundBefore(end, c, fundTextCapacity);
  end = PutTwoLinesBefore<11, 12>(end, c);
  end = PutTwoLinesBefore<9, 10>(end, c);
  end = PutTwoLinesBefore<7, 8>(end, c);
  end = PutTwoLinesBefore<5, 6>(end, c);
  end = PutTwoLinesBefore<3, 4>(end, c);
  return PutTwoLinesBefore<1, 2>(end, c);
}

[[gnu::always_inline]] inline char* PutSheetLinesWithoutFundBefore(char* end, const SheetCounts& c) {
  end = PutTwoLinesBefore<12, 13>(end, c);
  end = PutTwoLinesBefore<10, 11>(end, c);
  end = PutTwoLinesBefore<8, 9>(end, c);
  end = PutTwoLinesBefore<6, 7>(end, c);
  end = PutTwoLinesBefore<4, 5>(end, c);
  return PutTwoLinesBefore<1, 3>(end, c);
}

// The same from the figures, for a sheet worked out in the 128-bit amounts.
std::size_t WriteShownAmounts(char* out, const TaxSheetFigures& figures, Edition edition) {
  char* at = out;
  for (int line = 1; line <= SheetLineCount; ++line) {
    if (!SheetShowsLine(edition, line)) continue;
    *at++ = ',';
    at += ShownAmountTo(at, figures, line);
  }
  if (HasFundLines(edition)) {
    *at++ = ',';
    const ShortText& fund = figures.fundTotalText;
    for (std::size_t i = 0; i < fund.size(); ++i) *at++ = static_cast<char>(fund.codes[i]);
  }
  return static_cast<std::size_t>(at - out);
}

}  // namespace

TaxSheetFigures ComputeTaxSheet(const PersonRecord& person, Edition edition) {
  SheetCounts counts;
  if (HasFundLines(edition) ? ComputeInUnits<true>(person, counts) : ComputeInUnits<false>(person, counts)) {
    TaxSheetFigures f = FiguresOf(counts);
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

std::span<char> WriteSheetAmounts(std::span<char, SheetAmountsRoom> room, const PersonRecord& person, Edition edition) {
  char* const end = room.data() + SheetAmountsCapacity + CountAmountRoom;
  SheetCounts counts;
  const EditionTraits& traits = TraitsOf(edition);
  if (traits.fundLines) {
    if (ComputeInUnits<true>(person, counts)) {
      char* const begin = PutFundSheetLinesBefore(end, counts, traits.fundTextCapacity);
      return {begin, end};
    }
  } else if (ComputeInUnits<false>(person, counts)) {
    char* const begin = PutSheetLinesWithoutFundBefore(end, counts);
    return {begin, end};
  }
  char* const begin = room.data() + CountAmountRoom;
  return {begin, WriteShownAmounts(begin, detail::ComputeTaxSheetExactly(person, edition), edition)};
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
  // Lines count from 1 and the table from 0; the range check must stay ahead of this index.
  const SheetLineAmount& shown = SheetLineAmounts[line - 1];
  return FormatAmountTo(out, figures.*shown.value, shown.width, shown.decimals);
}

}  // namespace paycalc
