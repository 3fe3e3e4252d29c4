// The decisions of the person's form, one table per field: the text as typed, the
// refusal or the value stored.
#include "pay/answer_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paycalc {
namespace {

// Checks the form's decisions by calling the rule functions directly on typed text, with no
// screen, host or key script. Table tests run Case rows through ExpectAnswer, which always
// compares the refusal but compares the value only for accepted rows, so the 0 in a refused row is
// filler. The remaining tests cover which questions are asked, the field layouts, the check of the
// typed shape and the storing of an answer in the record. No state passes from one test to the
// next.
struct Case {
  const char* typed;
  Refusal refusal;
  Amount value;
};

// Puts the typed text into the failure message, since the rows of a table share one loop and a
// line number would not tell them apart.
std::string Name(const Case& c) { return std::string("typed \"") + c.typed + "\""; }

void ExpectAnswer(const Case& c, const Answer& answer) {
  EXPECT_EQ(answer.refusal, c.refusal) << Name(c);
  if (c.refusal == Refusal::None) {
    EXPECT_EQ(answer.value, c.value) << Name(c);
  }
}

// The number counts, not its spelling: "05" is grade 5. The range is 1 to 11, and malformed text
// gets the same refusal as a grade outside it. A lone "0" is absent because it cancels the form
// instead.
TEST(AnswerRules, Grade) {
  const std::vector<Case> cases = {
      {"1", Refusal::None, 1},
      {"11", Refusal::None, 11},
      {"05", Refusal::None, 5},
      {"00", Refusal::GradeOutOfRange, 0},
      {"12", Refusal::GradeOutOfRange, 0},
      {"-1", Refusal::GradeOutOfRange, 0},
      {"1.", Refusal::GradeOutOfRange, 0},
      {".5", Refusal::GradeOutOfRange, 0},
      {"-", Refusal::GradeOutOfRange, 0},
      {"1-", Refusal::GradeOutOfRange, 0},
      {"99", Refusal::GradeOutOfRange, 0},
  };
  for (const Case& c : cases) ExpectAnswer(c, CheckGradeAnswer(AsciiText(c.typed)));
}

// Compares the text, not its value: "00" and "0." also amount to zero but must not cancel. In the
// dialogue "00" is refused as a grade and asked again.
TEST(AnswerRules, CancelAnswerIsTheSingleZeroOnly) {
  EXPECT_TRUE(IsSingleZero(AsciiText("0")));
  EXPECT_FALSE(IsSingleZero(AsciiText("00")));
  EXPECT_FALSE(IsSingleZero(AsciiText("0.")));
  EXPECT_FALSE(IsSingleZero(AsciiText("")));
}

// A lone "0" is refused, yet "00", "0.0" and "-0" are accepted as a pay of zero. "-5" is not on
// the ladder either, but reports NotANumber, so that refusal takes precedence.
TEST(AnswerRules, PayOfGradeOne) {
  const std::vector<Case> cases = {
      {"7260", Refusal::None, 7260},
      {"07260", Refusal::None, 7260},
      {"4100", Refusal::None, 4100},
      {"6980.0", Refusal::None, 6980},
      {"00", Refusal::None, 0},
      {"0.0", Refusal::None, 0},
      {"-0", Refusal::None, 0},
      {"0", Refusal::PayNotOnLadder, 0},
      {"4150", Refusal::PayNotOnLadder, 0},
      {"4000", Refusal::PayNotOnLadder, 0},
      {"7380", Refusal::PayNotOnLadder, 0},  // a rung of grades 3 and 4 only
      {"7260.5", Refusal::PayNotOnLadder, 0},
      {"-5", Refusal::NotANumber, 0},
      {".", Refusal::NotANumber, 0},
      {"-", Refusal::NotANumber, 0},
      {"1-2", Refusal::NotANumber, 0},
      {"1..2", Refusal::NotANumber, 0},
  };
  for (const Case& c : cases) ExpectAnswer(c, CheckPayAnswer(1, AsciiText(c.typed)));
}

// The ladder depends on the grade passed in: 7380 is refused for grade 1 but accepted for grade 3,
// and 7260 the other way round for grades 1 and 11.
TEST(AnswerRules, PayOfOtherGrades) {
  EXPECT_TRUE(CheckPayAnswer(3, AsciiText("7380")).Accepted());
  EXPECT_TRUE(CheckPayAnswer(7, AsciiText("16800")).Accepted());
  EXPECT_TRUE(CheckPayAnswer(11, AsciiText("57190")).Accepted());
  EXPECT_EQ(CheckPayAnswer(11, AsciiText("7260")).refusal, Refusal::PayNotOnLadder);
}

TEST(AnswerRules, AmountsLookAtTenCharactersAndRefuseNegatives) {
  // Only the first ten characters count: the rest of a long text is not read.
  EXPECT_EQ(ConvertAmountText(AsciiText("1234567890-")).value, Amount(1234567890));
  // The minus is the eleventh character, so it is cut off and the reading is accepted; in "5-"
  // below it lies within the ten and spoils the number.
  EXPECT_TRUE(ConvertAmountText(AsciiText("1234567890-")).accepted);
  const AmountReading negative = ConvertAmountText(AsciiText("-5"));
  EXPECT_FALSE(negative.accepted);
  EXPECT_EQ(negative.value, Amount(-5));  // stored in every case
  // Unreadable text gives 0 where a negative keeps its value, so only the accepted flag tells a
  // refused reading from a real zero.
  const AmountReading junk = ConvertAmountText(AsciiText("5-"));
  EXPECT_FALSE(junk.accepted);
  EXPECT_EQ(junk.value, Amount(0));
  // Decimal takes the digits and the number of decimal places: 10005 with 1 place is 1000.5.
  EXPECT_EQ(CheckAllowanceAnswer(AsciiText("1000.5")).value, Amount::Decimal(10005, 1));
}

TEST(AnswerRules, AllowanceIsAskedAboveGradeFive) {
  EXPECT_FALSE(AsksAllowance(1));
  EXPECT_FALSE(AsksAllowance(5));
  EXPECT_TRUE(AsksAllowance(6));
  EXPECT_TRUE(AsksAllowance(11));
}

TEST(AnswerRules, Choices) {
  for (const char* typed : {"1", "2", "3"})
    EXPECT_EQ(CheckChoiceAnswer(AsciiText(typed), 3).value, Amount(typed[0] - '0')) << typed;
  // "11" and "1." begin with a valid choice but are refused, because the whole text must be one
  // digit.
  for (const char* typed : {"0", "4", "9", "-", ".", "11", "1."})
    EXPECT_EQ(CheckChoiceAnswer(AsciiText(typed), 3).refusal, Refusal::NotAChoice) << typed;
  // The second argument is the highest choice allowed, so "3" passes with 3 and fails with 2.
  EXPECT_TRUE(CheckChoiceAnswer(AsciiText("2"), 2).Accepted());
  EXPECT_EQ(CheckChoiceAnswer(AsciiText("3"), 2).refusal, Refusal::NotAChoice);
  EXPECT_FALSE(AsksSpouseCode(1));
  EXPECT_TRUE(AsksSpouseCode(2));
  EXPECT_FALSE(AsksSpouseCode(3));
  EXPECT_FALSE(AsksDependants(1));
  EXPECT_TRUE(AsksDependants(2));
  EXPECT_TRUE(AsksDependants(3));
}

TEST(AnswerRules, DependantCounts) {
  const std::vector<Case> dependants = {
      {"0", Refusal::None, 0},
      {"3", Refusal::None, 3},
      {"4", Refusal::TooManyDependants, 0},
      {"9", Refusal::TooManyDependants, 0},
      {"-", Refusal::NotANumber, 0},
      {".", Refusal::NotANumber, 0},
  };
  for (const Case& c : dependants) ExpectAnswer(c, CheckDependantsAnswer(AsciiText(c.typed)));
  // The limit here is the number of dependants already given: with 2 of them, "3" is refused
  // although it is a valid dependant count.
  const std::vector<Case> higherRateOfTwo = {
      {"0", Refusal::None, 0},
      {"2", Refusal::None, 2},
      {"3", Refusal::TooManyHigherRate, 0},
      {"-", Refusal::NotANumber, 0},
  };
  for (const Case& c : higherRateOfTwo) ExpectAnswer(c, CheckHigherRateAnswer(AsciiText(c.typed), 2));
  EXPECT_FALSE(AsksHigherRate(AsciiText("0")));
  EXPECT_TRUE(AsksHigherRate(AsciiText("1")));
}

// An amount above the cap is accepted and lowered, with no refusal to signal it: 15000 gives
// 10000. Just below the cap, 9999.99 keeps its fraction.
TEST(AnswerRules, DeductionsAreCappedSilently) {
  const std::vector<Case> deductionA = {
      {"15000", Refusal::None, 10000},
      {"10000", Refusal::None, 10000},
      {"9999.99", Refusal::None, Amount::Decimal(999999, 2)},
      {"0", Refusal::None, 0},
      {"-5", Refusal::NotANumber, 0},
      {".", Refusal::NotANumber, 0},
  };
  for (const Case& c : deductionA) ExpectAnswer(c, CheckDeductionAnswer(AsciiText(c.typed), DeductionACap));
  EXPECT_EQ(CheckDeductionAnswer(AsciiText("60000"), DeductionBCap).value, Amount(50000));
  EXPECT_EQ(CheckDeductionAnswer(AsciiText("49999"), DeductionBCap).value, Amount(49999));
}

// Baselines run from 79 to 319 in steps of 30. The entry dialogue tests use them to tell which
// field is waiting, so a moved field affects those too.
TEST(AnswerRules, FieldLayoutsGiveTheCharactersOfEachEntryField) {
  struct Row {
    EntryField field;
    int baseline;
    std::size_t characters;
  };
  const std::vector<Row> rows = {
      {EntryField::Grade, 79, 2},         {EntryField::Pay, 109, 5},        {EntryField::Allowance, 139, 5},
      {EntryField::FamilyStatus, 169, 1}, {EntryField::SpouseCode, 199, 1}, {EntryField::Dependants, 229, 1},
      {EntryField::HigherRate, 259, 1},   {EntryField::DeductionA, 289, 9}, {EntryField::DeductionB, 319, 9},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(LayoutOf(r.field).baseline, r.baseline);
    EXPECT_EQ(LayoutOf(r.field).characters, r.characters);
  }
}

// Shape covers length and characters only: "-1.5" passes here although a negative pay is refused
// later. "10" dependants is TooLong, not TooManyDependants, because that field holds one
// character.
TEST(AnswerRules, TypedShapeCatchesWhatTheEntryFieldWouldNotLetThrough) {
  EXPECT_EQ(CheckTypedShape(EntryField::Pay, AsciiText("")), Refusal::Missing);
  EXPECT_EQ(CheckTypedShape(EntryField::Pay, AsciiText("123456")), Refusal::TooLong);
  EXPECT_EQ(CheckTypedShape(EntryField::Pay, AsciiText("12 34")), Refusal::NotNumberKeys);
  EXPECT_EQ(CheckTypedShape(EntryField::Pay, AsciiText("1e3")), Refusal::NotNumberKeys);
  EXPECT_EQ(CheckTypedShape(EntryField::Pay, AsciiText("-1.5")), Refusal::None);
  EXPECT_EQ(CheckTypedShape(EntryField::Dependants, AsciiText("10")), Refusal::TooLong);
}

// Text and number are stored separately, so "07260" keeps its leading zero and "60000" stays as
// typed beside the capped 50000. Deduction B fills two amounts: the tax sheet may halve
// deductionB, while deductionBEntered keeps the full figure for showing the result again.
TEST(AnswerRules, StoreAnswerKeepsTheTypedTextAndTheNumber) {
  PersonRecord p;
  StoreAnswer(p, EntryField::Pay, AsciiText("07260"), 7260);
  StoreAnswer(p, EntryField::FamilyStatus, AsciiText("2"), 2);
  StoreAnswer(p, EntryField::DeductionB, AsciiText("60000"), 50000);
  EXPECT_EQ(p.payText.Text(), AsciiText("07260"));
  EXPECT_EQ(p.monthlyPay, Amount(7260));
  EXPECT_EQ(p.familyStatus, 2);
  EXPECT_EQ(p.deductionBText.Text(), AsciiText("60000"));
  EXPECT_EQ(p.deductionB, Amount(50000));
  EXPECT_EQ(p.deductionBEntered, Amount(50000));
}

}  // namespace
}  // namespace paycalc
