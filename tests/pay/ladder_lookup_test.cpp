// The pay ladder's data and LadderLookup's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pay/ladder.h"

namespace paycalc {
namespace {

// Turns an amount into a plain integer by dividing out the scale, which drops a fraction. Adding a
// number to an amount's raw value directly would mix two scales.
std::int64_t Whole(Amount a) { return static_cast<std::int64_t>(a.Raw() / Amount::Scale); }

TEST(PayLadder, RungCountsBoundsAndOrder) {
  struct Grade {
    std::size_t rungs;
    std::int64_t bottom;
    std::int64_t top;
  } grades[] = {
      {29, 4100, 7260},   {27, 4900, 8690},   {39, 6020, 13150},  {39, 7380, 16160},
      {39, 9040, 19740},  {39, 11120, 24440}, {39, 13680, 29810}, {47, 16800, 42170},
      {39, 20640, 44930}, {37, 25370, 53130}, {31, 29690, 57190},
  };
  // Grades count from 1, the table from 0. The expected values are typed here separately from the
  // ladder, so a slip in one does not hide in the other.
  for (int grade = 1; grade <= 11; ++grade) {
    const Grade& g = grades[grade - 1];
    const std::span<const Amount> rungs = LadderRungs(grade);
    // ASSERT and not EXPECT, because front() and back() on an empty span are undefined.
    ASSERT_EQ(rungs.size(), g.rungs) << "grade " << grade;
    EXPECT_EQ(Whole(rungs.front()), g.bottom) << "grade " << grade;
    EXPECT_EQ(Whole(rungs.back()), g.top) << "grade " << grade;
    for (std::size_t i = 1; i < rungs.size(); ++i) {
      // Strictly rising also means that no rung appears twice, so a pay can match at most one rung
      // of its grade.
      EXPECT_LT(rungs[i - 1], rungs[i]) << "grade " << grade << " rung " << i;
      EXPECT_TRUE(IsWhole(rungs[i]));
    }
  }
  // Grades 0 and 12 lie just outside the ladder and give an empty span.
  EXPECT_TRUE(LadderRungs(0).empty());
  EXPECT_TRUE(LadderRungs(12).empty());
}

// The irregular gaps that show the lists are typed, not generated.
TEST(PayLadder, IrregularGapsAreKept) {
  const std::span<const Amount> two = LadderRungs(2);
  EXPECT_EQ(Whole(two[12] - two[11]), 150);  // 6440 -> 6590
  EXPECT_EQ(Whole(two[13] - two[12]), 130);  // 6590 -> 6720

  const std::span<const Amount> eight = LadderRungs(8);
  const std::size_t n = eight.size();
  // With 47 rungs, these are the gaps ending at indexes 39 to 46, the last eight. The next loop
  // takes the twelve before them, indexes 27 to 38.
  for (std::size_t i = n - 8; i < n; ++i) EXPECT_EQ(Whole(eight[i] - eight[i - 1]), 690) << i;
  for (std::size_t i = n - 20; i < n - 8; ++i) EXPECT_EQ(Whole(eight[i] - eight[i - 1]), 580) << i;

  // A sum over every rung catches a mistyped middle value.
  std::int64_t sum = 0;
  for (int grade = 1; grade <= 11; ++grade)
    for (const Amount& rung : LadderRungs(grade)) sum += Whole(rung);
  EXPECT_EQ(sum, 8610770);
}

TEST(LadderLookup, RungsOneAndTwoHigher) {
  // Steps past the top stay on the top rung: from 7120 in grade 1, one up is 7260 and two up is
  // 7260 as well. The grade picks the list first, so 16800 leads to 17280 in grade 8 but to 17190
  // in grade 7.
  struct Case {
    int grade;
    std::int64_t pay;
    std::int64_t oneUp;
    std::int64_t twoUp;
  } cases[] = {
      {1, 7260, 7260, 7260},                                                           // top rung
      {1, 7120, 7260, 7260},                                                           // just below the top
      {1, 6980, 7120, 7260},     {1, 4100, 4200, 4300},                                // bottom rung
      {11, 43050, 43980, 44910}, {11, 41190, 42120, 43050}, {8, 16800, 17280, 17760},  // bottom of grade 8
      {7, 16800, 17190, 17590},  // the same amount in the middle of grade 7
      {11, 57190, 57190, 57190}, {2, 8520, 8690, 8690},
  };
  for (const Case& c : cases) {
    // 99 is not an expected result, so an output left unwritten is noticed. Mind the order of the
    // arguments: two rungs up comes before one rung up.
    Amount twoUp = 99;
    Amount oneUp = 99;
    LadderLookup(static_cast<std::int16_t>(c.grade), c.pay, twoUp, oneUp);
    EXPECT_EQ(oneUp, Amount(c.oneUp)) << c.grade << " " << c.pay;
    EXPECT_EQ(twoUp, Amount(c.twoUp)) << c.grade << " " << c.pay;
  }
}

TEST(LadderLookup, PayZeroIsAcceptedForEveryGrade) {
  for (int grade = 1; grade <= 11; ++grade) {
    Amount twoUp = 99;
    Amount oneUp = 99;
    // Zero is not a rung, yet it counts as a valid pay: both results become 0 and no mark is set.
    LadderLookup(static_cast<std::int16_t>(grade), 0, twoUp, oneUp);
    EXPECT_EQ(oneUp, Amount(0)) << grade;
    EXPECT_EQ(twoUp, Amount(0)) << grade;
  }
}

TEST(LadderLookup, PayOffTheLadderLeavesTheMarkAndOneRungUp) {
  // The list holds a value between two rungs, one below the bottom, one above the top that is a
  // rung of grade 4, two that miss a rung by a fraction, and a rung with its sign turned. Only an
  // exact match in the given grade counts.
  const Amount offLadder[] = {4150, 4000, 7380, Amount::Decimal(41005, 1), Amount::Decimal(72600001, 4), -4100};
  for (const Amount& pay : offLadder) {
    Amount twoUp = 99;
    // One rung up keeps its old value when the pay is not found, so a caller has to look for the
    // mark in twoUp before using oneUp.
    Amount oneUp = 1234;
    LadderLookup(1, pay, twoUp, oneUp);
    EXPECT_EQ(twoUp, Amount(NotOnLadder));
    EXPECT_EQ(oneUp, Amount(1234));
  }
}

TEST(LadderLookup, GradeOutsideTheLadderChangesNothing) {
  for (int grade : {0, 12, -1, 100}) {
    Amount twoUp = 1;  // a stale mark stays too
    Amount oneUp = 4321;
    LadderLookup(static_cast<std::int16_t>(grade), 7260, twoUp, oneUp);
    EXPECT_EQ(twoUp, Amount(1));
    EXPECT_EQ(oneUp, Amount(4321));
    twoUp = 777;
    // The grade is decisive even for pay 0: with a valid grade twoUp would become 0, here it stays
    // 777.
    LadderLookup(static_cast<std::int16_t>(grade), 0, twoUp, oneUp);
    EXPECT_EQ(twoUp, Amount(777));
  }
}

}  // namespace
}  // namespace paycalc

namespace paycalc {
namespace {

// The lookup table against a plain search of the rungs: every whole pay from below
// the lowest rung to above the highest, a pay a rung's smallest unit off, and pays
// whose 128-bit value only looks whole in its low bits.
TEST(LadderLookup, TableGivesWhatASearchOfTheRungsGives) {
  for (int grade = LowestGrade; grade <= HighestGrade; ++grade) {
    const std::span<const Amount> rungs = LadderRungs(grade);
    std::vector<Amount> pays;
    for (std::int64_t pay = 4000; pay <= 58000; ++pay) pays.emplace_back(pay);
    for (const Amount rung : rungs) {
      pays.push_back(rung + Amount::FromRaw(1));
      pays.push_back(rung - Amount::FromRaw(1));
      pays.push_back(rung + Amount::FromRaw(AmountRaw{1} << 18));
      pays.push_back(Amount::FromRaw(rung.Raw() + (AmountRaw{1} << 100)));
    }
    for (const Amount pay : pays) {
      const auto found = std::find(rungs.begin(), rungs.end(), pay);
      Amount twoUp = 99, oneUp = 1234;
      LadderLookup(static_cast<std::int16_t>(grade), pay, twoUp, oneUp);
      if (found == rungs.end()) {
        ASSERT_EQ(twoUp, Amount(NotOnLadder));
        ASSERT_EQ(oneUp, Amount(1234));
        continue;
      }
      const auto i = static_cast<std::size_t>(found - rungs.begin());
      ASSERT_EQ(oneUp, rungs[std::min(i + 1, rungs.size() - 1)]);
      ASSERT_EQ(twoUp, rungs[std::min(i + 2, rungs.size() - 1)]);
    }
  }
}

// The lookup in whole numbers against the lookup in amounts: every whole pay around
// every grade's rungs, the ends of the 64-bit range, and grades off the ladder, with
// the outputs' earlier values kept where the rules keep them.
TEST(LadderLookup, WholeNumbersGiveWhatAmountsGive) {
  std::vector<std::int64_t> pays = {0, -1, -10, -4100, INT64_MIN, INT64_MAX, INT64_MAX - 9, INT64_MIN + 4100};
  for (std::int64_t pay = 3990; pay <= 58010; ++pay) pays.push_back(pay);
  for (int grade = -1; grade <= HighestGrade + 1; ++grade)
    for (const std::int64_t pay : pays) {
      Amount twoUp = 99, oneUp = 1234;
      LadderLookup(static_cast<std::int16_t>(grade), pay, twoUp, oneUp);
      std::int64_t wholeTwoUp = 99, wholeOneUp = 1234;
      LadderLookupWhole(static_cast<std::int16_t>(grade), pay, wholeTwoUp, wholeOneUp);
      ASSERT_EQ(Amount(wholeTwoUp), twoUp) << grade << " " << pay;
      ASSERT_EQ(Amount(wholeOneUp), oneUp) << grade << " " << pay;
    }
}

}  // namespace
}  // namespace paycalc
