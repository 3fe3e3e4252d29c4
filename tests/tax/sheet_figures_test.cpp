// The tax sheet's figures, line by line as the sheet writes them, in each edition.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tax/sheet_persons.h"
#include "tax/tax_figures.h"

namespace paycalc {
namespace {

using testing::GradeElevenPerson;
using testing::GradeOnePerson;
using testing::MakePerson;
using testing::TypedPerson;

std::string AsString(const ShortText& text) { return std::string(text.view().begin(), text.view().end()); }

// Lines 1 to 13 as shown ("" for a line the edition leaves out).
using Shown = std::array<std::string, 13>;

Shown ShownLines(const PersonRecord& person, Edition edition) {
  const TaxSheetFigures figures = ComputeTaxSheet(person, edition);
  Shown shown;
  for (int line = 1; line <= SheetLineCount; ++line) {
    if (SheetShowsLine(edition, line)) shown[line - 1] = AsString(ShownAmount(figures, line));
  }
  return shown;
}

// Grade 11 in A, traced: 527760 less the fund 15828 is 511932, plus 67200 is 579132. 40% of that
// is over the cap, so 60000 goes off, then 46000, 10000 and the halved 25000, leaving 438132. The
// tax is 2500 + 10% of 338132 = 36313.20, a twelfth of it cut to 3026, and the net pay 43050 +
// 5600 - 3026 = 45624. The fund lowers the taxable income but is not taken from the net pay.
TEST(TaxSheetFigures, WorkedPersonsInEachEdition) {
  struct Case {
    const char* name;
    TypedPerson person;
    Edition edition;
    Shown expected;
  } cases[] = {
      {"grade 1, A",
       GradeOnePerson,
       Edition::A,
       {"85440", "82884", "0", "82884", "33153.60", "49730.40", "30000", "0.00", "0.00", "19730.40", "0.00", "0",
        "6980"}},
      {"grade 1, B",
       GradeOnePerson,
       Edition::B,
       {"85440", "82884", "0", "82884", "33153.60", "49730.40", "30000", "0.00", "0.00", "19730.40", "0.00", "0",
        "6980"}},
      {"grade 1, C",
       GradeOnePerson,
       Edition::C,
       {"85440", "", "0", "85440", "34176.00", "51264.00", "30000", "0.00", "0.00", "21264.00", "0.00", "0", "6980"}},
      {"grade 11, A",
       GradeElevenPerson,
       Edition::A,
       {"527760", "511932", "67200", "579132", "60000.00", "519132.00", "46000", "10000.00", "25000.00", "438132.00",
        "36313.20", "3026", "45624"}},
      {"grade 11, C",
       GradeElevenPerson,
       Edition::C,
       {"527760", "", "67200", "594960", "60000.00", "534960.00", "46000", "10000.00", "25000.00", "453960.00",
        "37896.00", "3158", "45492"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownLines(MakePerson(c.person), c.edition), c.expected) << c.name;
  }
}

TEST(TaxSheetFigures, FundTotalFromTheThreePays) {
  const TaxSheetFigures one = ComputeTaxSheet(MakePerson(GradeOnePerson), Edition::A);
  EXPECT_EQ(one.oneRungUp, Amount(7120));
  EXPECT_EQ(one.twoRungsUp, Amount(7260));
  // Each month's share is a whole number before it is multiplied: 3% of 6980 is 209.4 and counts
  // as 209, 7120 gives 213 and 7260 gives 217. Taking 3% of the year's 85440 instead would give
  // 2563.2, not 2556.
  EXPECT_EQ(one.fundTotal, Amount(209 * 3 + 213 * 6 + 217 * 3));
  EXPECT_EQ(AsString(one.fundTotalText), "2556");

  const TaxSheetFigures eleven = ComputeTaxSheet(MakePerson(GradeElevenPerson), Edition::B);
  EXPECT_EQ(AsString(eleven.fundTotalText), "15828");

  // An edition without the fund line leaves the text empty, which differs from the "0" that a zero
  // pay gives in edition A.
  const TaxSheetFigures none = ComputeTaxSheet(MakePerson(GradeElevenPerson), Edition::C);
  EXPECT_EQ(none.fundTotal, Amount(0));
  EXPECT_TRUE(none.fundTotalText.empty());
}

TEST(TaxSheetFigures, FundTextCapacityPerEdition) {
  EXPECT_EQ(FundTextCapacity(Edition::A), 5u);
  EXPECT_EQ(FundTextCapacity(Edition::B), 8u);
  // The largest fund any rung gives (grade 11 at the top all year) fits in A's room.
  const TaxSheetFigures top = ComputeTaxSheet(MakePerson({11, "57190"}), Edition::A);
  // 3% of 57190 is 1715.7, cut to 1715; twelve of those make 20580, five characters, which just
  // fills the room in A.
  EXPECT_EQ(AsString(top.fundTotalText), "20580");
}

// An income equal to a bound is taxed at the lower bracket's rate, and one unit more shows the
// next rate: 50001 adds 0.05, 100001 adds 0.10, 1000001 adds 0.30. The result is not rounded here:
// 50000.0001 gives 0.000005.
TEST(TaxForIncome, BracketBoundsBelongToTheLowerBracket) {
  struct Case {
    Amount income;
    Amount tax;
  } cases[] = {
      {-1, 0},
      {0, 0},
      {50000, 0},
      {50001, Amount::Decimal(5, 2)},
      {100000, 2500},
      {100001, Amount::Decimal(25001, 1)},
      {500000, 42500},
      {600000, 62500},
      {1000000, 142500},
      {1000001, Amount::Decimal(1425003, 1)},
      {4000000, 1042500},
      {4000001, Amount::Decimal(104250037, 2)},
      {Amount::Decimal(500000001, 4), Amount::Decimal(5, 6)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TaxForIncome(c.income), c.tax);
  }
  // The table is continuous: each fixed part is the tax at its lower bound.
  for (std::size_t i = 1; i < TaxBrackets.size(); ++i) {
    // The income at a bound still falls in the bracket below, so this sets the lower bracket's own
    // calculation against the fixed part of the next. A rate or bound changed without its fixed
    // part fails here.
    EXPECT_EQ(TaxForIncome(TaxBrackets[i].above), TaxBrackets[i].fixedPart);
  }
}

// 62500 / 12 is 5208.33; the monthly tax drops the fraction.
TEST(TaxForIncome, MonthlyTaxOfSixHundredThousand) { EXPECT_EQ(Int(TaxForIncome(600000) / 12), Amount(5208)); }

// The higher-rate count is part of the dependants, not added to them: 2 with 1 higher is one at
// 15000 and one at 17000. Spouse code 1 halves both rates, giving 7500 + 8500, while code 2
// doubles the personal part to 60000 and keeps the dependants' rates whole.
TEST(FamilyAllowance, PersonalAndDependantsParts) {
  struct Case {
    int spouseCode;
    int dependants;
    int higherRate;
    Amount expected;
  } cases[] = {
      {0, 0, 0, 30000},
      {2, 0, 0, 60000},
      {1, 2, 1, 46000},  // 30000 + 7500 + 8500
      {2, 2, 1, 60000 + 15000 + 17000},
      {0, 3, 3, 30000 + 51000},
      {1, 3, 0, 30000 + 22500},
      {1, 1, 1, 38500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FamilyAllowance(static_cast<std::int16_t>(c.spouseCode), c.dependants, c.higherRate), c.expected)
        << c.spouseCode << " " << c.dependants << " " << c.higherRate;
  }
}

// For code 1 the result stops at 25000, so 50000 and 60000 come out alike, and an odd amount keeps
// its half: 49999 gives 24999.5.
TEST(SharedDeductionB, HalvedOnlyForAnEarningSpouse) {
  EXPECT_EQ(SharedDeductionB(1, 50000), Amount(25000));
  EXPECT_EQ(SharedDeductionB(1, 60000), Amount(25000));
  EXPECT_EQ(SharedDeductionB(1, 30000), Amount(15000));
  EXPECT_EQ(SharedDeductionB(1, 49999), Amount::Decimal(249995, 1));
  EXPECT_EQ(SharedDeductionB(1, 0), Amount(0));
  EXPECT_EQ(SharedDeductionB(2, 50000), Amount(50000));
  EXPECT_EQ(SharedDeductionB(0, 30000), Amount(30000));
  // The rule applied to its own result halves again: why callers restore it.
  EXPECT_EQ(SharedDeductionB(1, SharedDeductionB(1, 50000)), Amount(12500));
}

// The halved deduction B belongs in the figures alone. Were it written to the record, the second
// computation would start from 25000 and give 12500.
TEST(TaxSheetFigures, ComputingDoesNotTouchTheRecord) {
  const PersonRecord person = MakePerson(GradeElevenPerson);
  const TaxSheetFigures first = ComputeTaxSheet(person, Edition::A);
  const TaxSheetFigures second = ComputeTaxSheet(person, Edition::A);
  EXPECT_EQ(first.deductionB, Amount(25000));
  EXPECT_EQ(second.deductionB, Amount(25000));
  EXPECT_EQ(person.deductionB, Amount(50000));
}

TEST(TaxSheetFigures, ExpenseDeductionCapsAtSixtyThousand) {
  struct Case {
    TypedPerson person;
    const char* totalIncome;
    const char* expenses;
  } cases[] = {
      // Grade 6 at 11120 earns 137280 a year; 1060 a month brings it to 150000.
      {{6, "11120", "1060"}, "150000", "60000.00"},
      {{6, "11120", "1059"}, "149988", "59995.20"},
      {{8, "16800"}, "207360", "60000.00"},
      {{1, "4100"}, "50400", "20160.00"},
  };
  for (const Case& c : cases) {
    // Edition C takes no fund off, so the total income is simply the year's pay plus twelve
    // allowances, and 150000 can be hit exactly: 40% of it is 60000, and 40% of 149988 is
    // 59995.20.
    const Shown shown = ShownLines(MakePerson(c.person), Edition::C);
    EXPECT_EQ(shown[3], c.totalIncome);
    EXPECT_EQ(shown[4], c.expenses) << c.totalIncome;
  }
}

// The family allowance alone is 60000 + 3 x 17000 = 111000, more than the whole year's pay. The
// taxable income stops at zero instead of going negative, and the net pay stays the full 4100.
TEST(TaxSheetFigures, AllowancesAboveTheIncomeLeaveNoTax) {
  const PersonRecord p = MakePerson({1, "4100", "", 2, 2, "3", "3", "10000", "50000"});
  const TaxSheetFigures f = ComputeTaxSheet(p, Edition::A);
  EXPECT_EQ(AsString(ShownAmount(f, 10)), "0.00");
  EXPECT_EQ(AsString(ShownAmount(f, 11)), "0.00");
  EXPECT_EQ(AsString(ShownAmount(f, 12)), "0");
  EXPECT_EQ(AsString(ShownAmount(f, 13)), "4100");
}

// The year is counted from the typed 1000.5, giving 12006; twelve times the rounded 1001 would be
// 12012. Rounding is for the shown text only.
TEST(TaxSheetFigures, AllowanceWithDecimalsCountsTwelveTimesExactly) {
  const PersonRecord p = MakePerson({6, "11120", "1000.5"});
  const TaxSheetFigures f = ComputeTaxSheet(p, Edition::A);
  EXPECT_EQ(AsString(ShownAmount(f, 3)), "12006");
  EXPECT_EQ(AsString(FormatAmount(p.monthlyAllowance, 1, 0)), "1001");
}

TEST(TaxSheetFigures, PayZeroGivesAnEmptyYear) {
  const TaxSheetFigures f = ComputeTaxSheet(MakePerson({3, "00"}), Edition::A);
  EXPECT_EQ(f.oneRungUp, Amount(0));
  EXPECT_EQ(f.twoRungsUp, Amount(0));
  EXPECT_EQ(AsString(ShownAmount(f, 1)), "0");
  EXPECT_EQ(AsString(f.fundTotalText), "0");
  EXPECT_EQ(AsString(ShownAmount(f, 13)), "0");
}

// Half-cent ties and typed decimals: the exact decimal answer, where a double falls
// a hair short and rounds the wrong way (the yearly tax on line 11 most of all).
TEST(TaxSheetFigures, HalfCentTiesRoundAwayFromZero) {
  struct Case {
    TypedPerson person;
    const char* deductionA;  // line 8
    const char* deductionB;  // line 9
    const char* taxable;     // line 10
    const char* yearlyTax;   // line 11
    const char* monthlyTax;  // line 12
  } cases[] = {
      // Grade 6 at 11120, allowance 1000, earning spouse: an odd deduction B halves
      // to a half, the taxable income ends in .70 in the 5% bracket, the tax in .xx5.
      {{6, "11120", "1000", 2, 1, "0", "", "0", "1"}, "0.00", "0.50", "57099.70", "354.99", "29"},
      {{6, "11120", "1000", 2, 1, "0", "", "0", "3"}, "0.00", "1.50", "57098.70", "354.94", "29"},
      {{6, "11120", "1000", 2, 1, "0", "", "0", "1001"}, "0.00", "500.50", "56599.70", "329.99", "27"},
      {{6, "11120", "1000", 2, 1, "0", "", "0", "12345"}, "0.00", "6172.50", "50927.70", "46.39", "3"},
      {{6, "11120", "800", 2, 1, "0", "", "0", "101"}, "0.00", "50.50", "55609.70", "280.49", "23"},
      // Decimals typed in the allowance and deduction A.
      {{6, "11120", "1000.5", 1, 0, "", "", "0.005", "0"}, "0.01", "0.00", "57103.80", "355.19", "29"},
      {{6, "11120", "1000", 1, 0, "", "", "0.125", "0"}, "0.13", "0.00", "57100.08", "355.00", "29"},
      {{7, "13680", "2000.25", 2, 1, "1", "1", "10.005", "0.03"}, "10.01", "0.02", "89271.98", "1963.60", "163"},
  };
  for (const Case& c : cases) {
    const Shown shown = ShownLines(MakePerson(c.person), Edition::A);
    const std::string name =
        std::string(c.person.allowance) + " / " + c.person.deductionA + " / " + c.person.deductionB;
    EXPECT_EQ(shown[7], c.deductionA) << name;
    EXPECT_EQ(shown[8], c.deductionB) << name;
    EXPECT_EQ(shown[9], c.taxable) << name;
    EXPECT_EQ(shown[10], c.yearlyTax) << name;
    EXPECT_EQ(shown[11], c.monthlyTax) << name;
  }
}

// Person() is one record shared by its callers, and drawing the sheet leaves the fund total, its
// text and the monthly tax in it. The reset has to clear these along with the typed fields, or one
// person's figures would stay for the next.
TEST(KeptSheetFigures, ClearedByTheRecordReset) {
  Person().fundTotal = 2556;
  Person().fundTotalText = AsciiText("2556");
  Person().monthlyTax = 3026;
  Person().monthlyPay = 6980;
  ResetPersonRecord();
  EXPECT_EQ(Person().fundTotal, Amount(0));
  EXPECT_EQ(Person().monthlyTax, Amount(0));
  EXPECT_TRUE(Person().fundTotalText.empty());
  EXPECT_EQ(Person().monthlyPay, Amount(0));
}

}  // namespace
}  // namespace paycalc
