/*
 * Holds the permitted pays of the grades and turns them, at compile time, into tables that find a
 * pay's rung without a search. MakeRungTables lays the grades end to end in two arrays: one maps
 * each step of 10 to a rung's place, the other lists the rungs as whole numbers. LadderLookup
 * converts the pay to a whole number and leaves the table reading to LadderLookupWhole in the
 * header. A change to the lists may alter the two counts in the header, and the build stops until
 * they agree.
 */
#include "pay/ladder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace paycalc {

namespace {

// The rungs, bottom to top, as the pay scale lists them. The gaps are irregular;
// the lists are not generated from any rule.
constexpr Amount Grade1Rungs[] = {
    4100, 4200, 4300, 4400, 4500, 4600, 4700, 4800, 4900, 5000, 5100, 5200, 5300, 5400, 5510,
    5620, 5730, 5840, 5960, 6080, 6200, 6320, 6450, 6580, 6710, 6840, 6980, 7120, 7260,
};
constexpr Amount Grade2Rungs[] = {
    4900, 5040, 5180, 5320, 5460, 5600, 5740, 5880, 6020, 6160, 6300, 6440, 6590, 6720,
    6860, 7000, 7140, 7280, 7430, 7580, 7730, 7880, 8040, 8200, 8360, 8520, 8690,
};
constexpr Amount Grade3Rungs[] = {
    6020,  6190,  6360,  6530,  6700,  6870,  7040,  7210,  7380,  7550,  7720,  7890,  8060,
    8230,  8400,  8570,  8740,  8910,  9090,  9270,  9450,  9640,  9830,  10020, 10220, 10420,
    10630, 10840, 11050, 11260, 11470, 11680, 11890, 12100, 12310, 12520, 12730, 12940, 13150,
};
constexpr Amount Grade4Rungs[] = {
    7380,  7580,  7780,  7980,  8190,  8410,  8610,  8820,  9040,  9250,  9470,  9680,  9900,
    10110, 10330, 10540, 10760, 10970, 11190, 11410, 11640, 11860, 12090, 12320, 12560, 12800,
    13050, 13300, 13560, 13820, 14080, 14340, 14600, 14860, 15120, 15380, 15640, 15900, 16160,
};
constexpr Amount Grade5Rungs[] = {
    9040,  9300,  9560,  9820,  10080, 10340, 10600, 10860, 11120, 11380, 11650, 11900, 12160,
    12420, 12680, 12940, 13200, 13460, 13730, 14000, 14280, 14560, 14840, 15130, 15420, 15720,
    16020, 16330, 16640, 16950, 17260, 17570, 17880, 18190, 18500, 18810, 19120, 19430, 19740,
};
constexpr Amount Grade6Rungs[] = {
    11120, 11440, 11760, 12080, 12400, 12720, 13040, 13360, 13680, 14010, 14320, 14640, 14960,
    15280, 15600, 15920, 16240, 16560, 16890, 17230, 17580, 17930, 18290, 18650, 19020, 19390,
    19770, 20150, 20540, 20930, 21320, 21710, 22100, 22490, 22880, 23270, 23660, 24050, 24440,
};
// Grades share amounts, so a pay means nothing without its grade: above 13680 comes 14010 in grade
// 6 but 14070 here.
constexpr Amount Grade7Rungs[] = {
    13680, 14070, 14460, 14850, 15240, 15630, 16020, 16410, 16800, 17190, 17590, 17970, 18360,
    18750, 19140, 19530, 19920, 20320, 20720, 21130, 21550, 21970, 22390, 22830, 23260, 23710,
    24170, 24640, 25110, 25580, 26050, 26520, 26990, 27460, 27930, 28400, 28870, 29340, 29810,
};
constexpr Amount Grade8Rungs[] = {
    16800, 17280, 17760, 18240, 18720, 19200, 19680, 20160, 20640, 21120, 21600, 22080, 22560, 23040, 23520, 24000,
    24480, 24970, 25460, 25970, 26480, 27000, 27510, 28040, 28580, 29130, 29690, 30270, 30850, 31430, 32010, 32590,
    33170, 33750, 34330, 34910, 35490, 36070, 36650, 37340, 38030, 38720, 39410, 40100, 40790, 41480, 42170,
};
constexpr Amount Grade9Rungs[] = {
    20640, 21220, 21800, 22390, 22980, 23570, 24170, 24770, 25370, 25980, 26580, 27180, 27790,
    28390, 29000, 29600, 30210, 30810, 31420, 32050, 32680, 33310, 33950, 34610, 35270, 35960,
    36660, 37340, 38030, 38720, 39410, 40100, 40790, 41480, 42170, 42860, 43550, 44240, 44930,
};
constexpr Amount Grade10Rungs[] = {
    25370, 26080, 26790, 27510, 28230, 28960, 29690, 30420, 31160, 31900, 32640, 33380, 34120,
    34860, 35600, 36340, 37080, 37820, 38560, 39330, 40110, 40880, 41660, 42470, 43290, 44110,
    44940, 45750, 46570, 47390, 48210, 49030, 49850, 50670, 51490, 52310, 53130,
};
constexpr Amount Grade11Rungs[] = {
    29690, 30520, 31360, 32210, 33070, 33940, 34820, 35710, 36610, 37520, 38430, 39350, 40270, 41190, 42120, 43050,
    43980, 44910, 45850, 46780, 47720, 48660, 49600, 50540, 51500, 52440, 53390, 54340, 55290, 56240, 57190,
};

}  // namespace

const std::array<std::span<const Amount>, 11> PayLadder{{
    Grade1Rungs,
    Grade2Rungs,
    Grade3Rungs,
    Grade4Rungs,
    Grade5Rungs,
    Grade6Rungs,
    Grade7Rungs,
    Grade8Rungs,
    Grade9Rungs,
    Grade10Rungs,
    Grade11Rungs,
}};

std::span<const Amount> LadderRungs(int grade) {
  if (grade < LowestGrade || grade > HighestGrade) return {};
  return PayLadder[static_cast<std::size_t>(grade - 1)];
}

namespace {

using detail::RungStep;

constexpr std::int64_t WholeOf(Amount a) { return static_cast<std::int64_t>(a.Raw() / Amount::Scale); }

// The same lists as PayLadder, held again as constexpr because PayLadder is only const and cannot
// be read in a constant expression. Both must keep the grade order.
constexpr std::span<const Amount> GradeRungs[] = {Grade1Rungs, Grade2Rungs,  Grade3Rungs, Grade4Rungs,
                                                  Grade5Rungs, Grade6Rungs,  Grade7Rungs, Grade8Rungs,
                                                  Grade9Rungs, Grade10Rungs, Grade11Rungs};

// A rung off the step of 10 would have no entry of its own in the places, and a rung of 0 would
// clash with the special answer for a pay of 0.
constexpr bool EveryRungAWholeStep() {
  for (const std::span<const Amount> rungs : GradeRungs)
    for (const Amount rung : rungs)
      if (rung.Raw() % (Amount::Scale * RungStep) != 0 || rung <= 0) return false;
  return true;
}
static_assert(EveryRungAWholeStep());

// Takes the first rung as the lowest and the last as the highest. Grade 1 runs from 4100 to 7260:
// 3160 / 10 + 1 = 317 entries, both ends counted.
constexpr std::size_t StepsOf(std::span<const Amount> rungs) {
  return static_cast<std::size_t>((WholeOf(rungs.back()) - WholeOf(rungs.front())) / RungStep) + 1;
}

constexpr std::size_t AllSteps() {
  std::size_t steps = 0;
  for (const std::span<const Amount> rungs : GradeRungs) steps += StepsOf(rungs);
  return steps;
}

// Each grade's rungs as whole numbers, followed by its top rung twice more, so that
// the rungs one and two above any place are read without stopping at the top.
constexpr std::size_t AllWholeRungs() {
  std::size_t count = 0;
  for (const std::span<const Amount> rungs : GradeRungs) count += rungs.size() + 2;
  return count;
}

static_assert(AllSteps() == detail::RungStepCount && AllWholeRungs() == detail::WholeRungCount);

constexpr detail::RungTables MakeRungTables() {
  detail::RungTables tables;
  std::size_t offset = 0, rungStart = 0;
  for (std::size_t g = 0; g < 11; ++g) {
    const std::span<const Amount> rungs = GradeRungs[g];
    const std::int64_t bottom = WholeOf(rungs.front()), top = WholeOf(rungs.back());
    // Grade 2, for example, gets offset 317 and rung start 31, after grade 1's 317 steps and 29 +
    // 2 rungs.
    tables.grades[g] = {bottom, static_cast<std::uint64_t>(top - bottom), static_cast<std::uint32_t>(offset),
                        static_cast<std::uint32_t>(rungStart)};
    for (std::size_t i = 0; i < rungs.size(); ++i) {
      // In grade 1, 4200 goes to entry (4200 - 4100) / 10 = 10 as place 2, while entry 5 (4150)
      // keeps its initial 0, the mark for no rung. Places must fit 8 bits; the longest grade has
      // 47 rungs.
      tables.places[offset + static_cast<std::size_t>((WholeOf(rungs[i]) - bottom) / RungStep)] =
          static_cast<std::uint8_t>(i + 1);
      tables.wholeRungs[rungStart + i] = static_cast<std::int32_t>(WholeOf(rungs[i]));
    }
    // Without these two copies, a lookup at the top would read into the next grade's rungs. Grade
    // 1's 7260 has place 29, and the two entries after it give 7260 again.
    tables.wholeRungs[rungStart + rungs.size()] = static_cast<std::int32_t>(top);
    tables.wholeRungs[rungStart + rungs.size() + 1] = static_cast<std::int32_t>(top);
    offset += StepsOf(rungs);
    rungStart += rungs.size() + 2;
  }
  return tables;
}
}  // namespace

// Built by the compiler, so the tables are ready before any run-time initialiser could read them.
constinit const detail::RungTables detail::Rungs = MakeRungTables();

namespace {

// The pay as a whole number for LadderLookupWhole: -1 (on no rung) for a pay with
// a fraction, below 0 or past 64 bits. A whole pay p is p x 2^18 x 5^18: its low 18
// bits are 0 and the rest is p x 5^18.
std::int64_t WholePayOrNone(Amount pay) {
  constexpr int Shift = Amount::Decimals;
  constexpr std::uint64_t FiveTo18 = detail::PowersOfFive[Amount::Decimals];
  const AmountRaw raw = pay.Raw();
  if (raw == 0) return 0;
  // The test of the low 18 bits refuses 4100.5, which is one factor of 2 short. The limit on the
  // shifted value still lets whole pays up to about 2.4 million through, far above the highest
  // rung, 57190.
  if (raw < 0 || (raw & ((AmountRaw{1} << Shift) - 1)) != 0 || (raw >> Shift) > AmountRaw{INT64_MAX}) return -1;
  const auto fives = static_cast<std::uint64_t>(raw >> Shift);
  const std::uint64_t whole = fives / FiveTo18;
  // 4100.2 passes the bit test but fails here: the division gives 4100 with a remainder, so
  // multiplying back misses.
  if (whole * FiveTo18 != fives) return -1;
  return static_cast<std::int64_t>(whole);
}

}  // namespace

void LadderLookup(std::int16_t grade, Amount pay, Amount& twoRungsUp, Amount& oneRungUp) {
  constexpr std::int64_t Unchanged = -1;  // no rung is below 0
  // The lookup leaves an output alone where the rules say so, and a remaining -1 shows it. A pay
  // between rungs comes back as two = 1 and one = -1, so only twoRungsUp is written; for grade 12
  // neither is.
  std::int64_t two = Unchanged, one = Unchanged;
  LadderLookupWhole(grade, WholePayOrNone(pay), two, one);
  if (two != Unchanged) twoRungsUp = two;
  if (one != Unchanged) oneRungUp = one;
}

}  // namespace paycalc
