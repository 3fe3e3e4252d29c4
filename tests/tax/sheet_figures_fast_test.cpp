// The sheet worked out in 64-bit counts against the same sheet in the 128-bit
// amounts: every figure equal, for every rung of every grade in each edition, on
// both sides of each bracket's bound and of the caps, with decimals up to the
// deepest a typed record can have and past it (where the 128-bit figures decide);
// and the batch sheets' line written from the counts against the same line written
// from the 128-bit figures.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "pay/ladder.h"
#include "tax/tax_figures.h"

namespace paycalc {
namespace {

constexpr Amount TaxSheetFigures::*AllFigures[] = {
    &TaxSheetFigures::oneRungUp,       &TaxSheetFigures::twoRungsUp,       &TaxSheetFigures::fundTotal,
    &TaxSheetFigures::yearlyPay,       &TaxSheetFigures::incomeAfterFund,  &TaxSheetFigures::yearlyAllowance,
    &TaxSheetFigures::totalIncome,     &TaxSheetFigures::expenseDeduction, &TaxSheetFigures::incomeAfterExpenses,
    &TaxSheetFigures::familyAllowance, &TaxSheetFigures::deductionA,       &TaxSheetFigures::deductionB,
    &TaxSheetFigures::allowanceTotal,  &TaxSheetFigures::taxableIncome,    &TaxSheetFigures::yearlyTax,
    &TaxSheetFigures::monthlyTax,      &TaxSheetFigures::netMonthlyPay,
};

std::string Describe(const PersonRecord& p) {
  const auto show = [](Amount a) { return std::to_string(static_cast<double>(a.Raw()) / 1e18); };
  return "grade " + std::to_string(p.grade) + " pay " + show(p.monthlyPay) + " allowance " + show(p.monthlyAllowance) +
         " spouse " + std::to_string(p.spouseCode) + " dependants " + show(p.dependants) + "/" +
         show(p.higherRateDependants) + " a " + show(p.deductionA) + " b " + show(p.deductionB);
}

// The line as the screens' pieces write it: each shown line's amount, then the fund
// total's text, each after a comma.
std::string LineOfShownAmounts(const TaxSheetFigures& figures, Edition edition) {
  std::string line;
  for (int i = 1; i <= SheetLineCount; ++i) {
    if (!SheetShowsLine(edition, i)) continue;
    const ShortText shown = ShownAmount(figures, i);
    line.append(1, ',').append(shown.codes.begin(), shown.codes.begin() + shown.size());
  }
  if (HasFundLines(edition)) {
    const ShortText& fund = figures.fundTotalText;
    line.append(1, ',').append(fund.codes.begin(), fund.codes.begin() + fund.size());
  }
  return line;
}

std::string SheetAmountsLine(const PersonRecord& person, Edition edition) {
  std::array<char, SheetAmountsRoom> room;
  const std::span<char> line = WriteSheetAmounts(room, person, edition);
  EXPECT_LT(line.data() + line.size(), room.data() + room.size());
  return std::string(line.data(), line.size());
}

void ExpectSameSheet(const PersonRecord& person, Edition edition) {
  const TaxSheetFigures fast = ComputeTaxSheet(person, edition);
  const TaxSheetFigures exact = detail::ComputeTaxSheetExactly(person, edition);
  for (const auto figure : AllFigures) ASSERT_EQ((fast.*figure).Raw(), (exact.*figure).Raw()) << Describe(person);
  ASSERT_EQ(fast.fundTotalText, exact.fundTotalText) << Describe(person);
  ASSERT_EQ(SheetAmountsLine(person, edition), LineOfShownAmounts(exact, edition)) << Describe(person);
}

PersonRecord Person(int grade, Amount pay, Amount allowance, int spouse, int dependants, int higher, Amount a,
                    Amount b) {
  PersonRecord p;
  p.grade = static_cast<std::int16_t>(grade);
  p.monthlyPay = pay;
  p.monthlyAllowance = allowance;
  p.familyStatus = static_cast<std::int16_t>(spouse == 0 ? 1 : 2);
  p.spouseCode = static_cast<std::int16_t>(spouse);
  p.dependants = dependants;
  p.higherRateDependants = higher;
  p.deductionA = a;
  p.deductionB = b;
  p.deductionBEntered = b;
  return p;
}

TEST(SheetFiguresFast, EveryRungAndFamilyInEachEdition) {
  const Amount allowances[] = {0, Amount::Decimal(1, 4), Amount::Decimal(123456789, 4), 99999, 5600};
  const Amount deductions[] = {
      0,     Amount::Decimal(1, 8), Amount::Decimal(999999999999, 8), 10000, Amount::Decimal(4999999999999, 8),
      50000, Amount::Decimal(1, 9)};
  for (const Edition edition : {Edition::A, Edition::B, Edition::C})
    for (int grade = LowestGrade; grade <= HighestGrade; ++grade)
      for (const Amount pay : LadderRungs(grade)) {
        ExpectSameSheet(Person(grade, pay, 0, 0, 0, 0, 0, 0), edition);
        for (int spouse = 0; spouse <= 2; ++spouse)
          for (int k = 0; k < 7; ++k)
            ExpectSameSheet(Person(grade, pay, allowances[(k + grade) % 5], spouse, k % 4, (k % 4) / 2, deductions[k],
                                   deductions[(k + spouse + grade) % 7]),
                            edition);
        if (::testing::Test::HasFatalFailure()) return;
      }
}

// The deductions that bring the taxable income of a person (spouse code 2, who
// keeps deduction B as entered) to `target`, when ones within their caps do.
bool AimAt(PersonRecord& person, Amount target) {
  person.deductionA = 0;
  person.deductionB = 0;
  const Amount excess = detail::ComputeTaxSheetExactly(person, Edition::A).taxableIncome - target;
  if (excess < 0 || excess > 60000 || target <= 0) return false;
  person.deductionB = excess > 50000 ? Amount(50000) : excess;
  person.deductionA = excess - person.deductionB;
  person.deductionBEntered = person.deductionB;
  return true;
}

TEST(SheetFiguresFast, BothSidesOfEveryBracketAndCap) {
  std::vector<Amount> targets;
  for (const TaxBracket& bracket : TaxBrackets)
    for (const Amount off : {Amount(0), Amount::Decimal(1, 2), -Amount::Decimal(1, 2), Amount::Decimal(1, 9),
                             -Amount::Decimal(1, 9), Amount::Decimal(5, 3)})
      targets.push_back(bracket.above + off);
  int aimed = 0;
  for (int grade = LowestGrade; grade <= HighestGrade; ++grade)
    for (const Amount pay : LadderRungs(grade))
      for (const Amount target : targets) {
        const Amount allowance = grade > 5 ? Amount::Decimal(static_cast<std::int64_t>(grade) * 77777, 1) : Amount(0);
        PersonRecord person = Person(grade, pay, allowance, 2, 3, 1, 0, 0);
        if (!AimAt(person, target)) continue;
        ++aimed;
        for (const Edition edition : {Edition::A, Edition::C}) ExpectSameSheet(person, edition);
        if (::testing::Test::HasFatalFailure()) return;
      }
  EXPECT_GT(aimed, 100);
  // The expense cap: 40% of the total income at 150000 exactly and either side of it.
  for (const Amount allowance : {Amount(1000), Amount::Decimal(10000001, 4), Amount::Decimal(99999999, 4)})
    for (const Amount pay : LadderRungs(6))
      ExpectSameSheet(Person(6, pay, allowance, 2, 2, 2, 10000, 50000), Edition::A);
}

TEST(SheetFiguresFast, FiguresPastTheCountsGoTheExactWay) {
  const Amount odd[] = {
      Amount::FromRaw(1),         // 18 decimals
      Amount::Decimal(1, 12),     // one past the counts' 11
      Amount(2000000),            // above what the counts take
      Amount(999999999999999LL),  // the largest a text converts to
      -Amount(5),                 // never typed, but the figures must still agree
      // 7.7 x 10^-11: a multiple of 2^7 whose count of 10^-11 is no whole number,
      // which only the high half of the check multiplied back tells
      Amount::FromRaw(77393152),
  };
  for (const Amount value : odd) {
    ExpectSameSheet(Person(3, 6020, value, 1, 1, 0, 0, 0), Edition::A);
    ExpectSameSheet(Person(7, 13680, 100, 1, 1, 0, value, 0), Edition::B);
    ExpectSameSheet(Person(9, 20640, 100, 1, 3, 1, 0, value), Edition::C);
    ExpectSameSheet(Person(9, value, 0, 2, 0, 0, 0, 0), Edition::A);
    ExpectSameSheet(Person(4, 7380, 0, 0, 0, 0, 0, 0), Edition::A);
  }
  // Halving an odd count of 10^-11 needs a twelfth decimal.
  ExpectSameSheet(Person(9, 20640, 0, 1, 0, 0, 0, Amount::Decimal(1, 11)), Edition::A);
  ExpectSameSheet(Person(9, 20640, 0, 1, 3, 3, 0, Amount::Decimal(12345678901, 11)), Edition::A);
}

// Generated records: any grade (outside the ladder too), pays on and off the rungs
// and with decimals, every family shape, and amounts with up to the 11 decimals the
// counts hold and past them, small and near the counts' limits.
TEST(SheetFiguresFast, GeneratedRecordsInEachEdition) {
  std::mt19937_64 random(20270103);
  const auto pick = [&](std::uint64_t n) { return static_cast<std::int64_t>(random() % n); };
  // 0 now and then (a blank field), else a whole part below `wholeBelow` and 0 to 13
  // decimals (past 11 the 128-bit figures decide).
  const auto amount = [&](std::int64_t wholeBelow) {
    if (pick(5) == 0) return Amount(0);
    const int decimals = static_cast<int>(pick(14));
    Amount value = pick(static_cast<std::uint64_t>(wholeBelow));
    if (decimals > 0) value += Amount::Decimal(pick(detail::PowersOfTen[static_cast<std::size_t>(decimals)]), decimals);
    return value;
  };
  for (int i = 0; i < 20000; ++i) {
    const int grade = static_cast<int>(pick(13));
    const std::span<const Amount> rungs = LadderRungs(grade);
    Amount pay;
    if (!rungs.empty() && pick(4) != 0) {
      pay = rungs[static_cast<std::size_t>(pick(rungs.size()))];
    } else {
      pay = pick(3) == 0 ? Amount(0) : amount(pick(2) == 0 ? 60000 : 1100000);
    }
    const int dependants = static_cast<int>(pick(4));
    const int higher = static_cast<int>(pick(static_cast<std::uint64_t>(dependants) + 1));
    const PersonRecord person =
        Person(grade, pay, amount(pick(2) == 0 ? 10000 : 1100000), static_cast<int>(pick(3)), dependants, higher,
               amount(pick(2) == 0 ? 10000 : 1100000), amount(pick(2) == 0 ? 60000 : 1100000));
    for (const Edition edition : {Edition::A, Edition::B, Edition::C}) ExpectSameSheet(person, edition);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace paycalc
