// The person record's capacities and its reset.
#include <gtest/gtest.h>

#include "pay/person_record.h"

namespace paycalc {
namespace {

// Checks that a text longer than its field in the person record is cut at the end, and that one
// reset clears what Person() hands out. The first test fills a local record and leaves the shared
// one alone. The second writes through Person(), resets, and reads back through Person(), so it
// relies on each call reaching the same record.
TEST(PersonRecord, TextsAreCutToTheirCapacity) {
  PersonRecord p;
  p.gradeText = AsciiText("123");
  p.payText = AsciiText("12345678901");
  p.allowanceText = AsciiText("1000.5");
  p.deductionBText = AsciiText("50000.12345");
  EXPECT_EQ(p.gradeText.Text(), AsciiText("12"));
  EXPECT_EQ(p.payText.Text(), AsciiText("1234567890"));
  EXPECT_EQ(p.allowanceText.Text(), AsciiText("1000."));
  EXPECT_EQ(p.deductionBText.Text(), AsciiText("50000.1234"));
  static_assert(decltype(p.statusText)::capacity == 2);
  static_assert(decltype(p.deductionAText)::capacity == 10);
}

TEST(PersonRecord, ResetEmptiesEverything) {
  // Each field checked after the reset gets a non-empty or nonzero value first; one left at its
  // default would pass even if the reset skipped it.
  Person().gradeText = AsciiText("11");
  Person().payText = AsciiText("43050");
  Person().spouseText = AsciiText("1");
  Person().grade = 11;
  Person().monthlyPay = 43050;
  Person().monthlyAllowance = 5600;
  Person().familyStatus = 2;
  Person().spouseCode = 1;
  Person().dependants = 2;
  Person().higherRateDependants = 1;
  Person().deductionA = 10000;
  Person().deductionB = 25000;
  Person().deductionBEntered = 50000;
  ResetPersonRecord();
  EXPECT_TRUE(Person().gradeText.empty());
  EXPECT_TRUE(Person().payText.empty());
  EXPECT_TRUE(Person().spouseText.empty());
  EXPECT_EQ(Person().grade, 0);
  EXPECT_EQ(Person().monthlyPay, Amount(0));
  EXPECT_EQ(Person().monthlyAllowance, Amount(0));
  EXPECT_EQ(Person().familyStatus, 0);
  EXPECT_EQ(Person().spouseCode, 0);
  EXPECT_EQ(Person().dependants, Amount(0));
  EXPECT_EQ(Person().higherRateDependants, Amount(0));
  EXPECT_EQ(Person().deductionA, Amount(0));
  EXPECT_EQ(Person().deductionB, Amount(0));
  EXPECT_EQ(Person().deductionBEntered, Amount(0));
}

}  // namespace
}  // namespace paycalc
