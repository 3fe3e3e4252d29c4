// The pay-step ladder: for each grade 1 to 11 the permitted monthly pays (rungs),
// bottom to top, and the lookup of the pays one and two rungs higher.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/amount.h"

namespace paycalc {

inline constexpr int LowestGrade = 1;
inline constexpr int HighestGrade = 11;

// PayLadder[grade - 1] lists that grade's rungs, strictly ascending.
extern const std::array<std::span<const Amount>, 11> PayLadder;

// The rungs of a grade 1 to 11 (empty for any other grade).
std::span<const Amount> LadderRungs(int grade);

// Not-on-ladder mark left in twoRungsUp.
inline constexpr std::int64_t NotOnLadder = 1;

// For a grade 1 to 11: twoRungsUp := 1 (the not-on-ladder mark); then, if pay equals
// a rung exactly, oneRungUp and twoRungsUp := the rungs one and two places higher,
// both stopping at the top rung; a pay of exactly 0 gives 0 and 0 for every grade.
// A pay that is no rung leaves oneRungUp as it was. A grade outside 1 to 11 leaves
// both outputs as they were.
void LadderLookup(std::int16_t grade, Amount pay, Amount& twoRungsUp, Amount& oneRungUp);

namespace detail {

// The tables LadderLookupWhole reads, made from the rungs when compiling. Every
// rung is a whole multiple of 10, so for each pay from a grade's bottom rung to its
// top in steps of 10 there is the rung's place plus one (0 for a pay between
// rungs); and each grade's rungs as whole numbers, followed by its top rung twice
// more, so that the rungs one and two above any place are read without stopping
// at the top.
inline constexpr std::int64_t RungStep = 10;
inline constexpr std::size_t RungStepCount = 16804;  // about 17 KB
inline constexpr std::size_t WholeRungCount = 427;

struct GradeRungTable {
  std::int64_t bottom;
  std::uint64_t span;       // top - bottom
  std::uint32_t offset;     // of the bottom rung's entry in the places
  std::uint32_t rungStart;  // of the bottom rung in the whole rungs
};

struct RungTables {
  std::array<GradeRungTable, 11> grades{};
  std::array<std::uint8_t, RungStepCount> places{};
  std::array<std::int32_t, WholeRungCount> wholeRungs{};
};
extern const RungTables Rungs;

}  // namespace detail

// LadderLookup in whole numbers, for pays counted in integers: the same rules for a
// whole pay. A negative pay is on no rung, so a pay with a fraction, which is on no
// rung either, can be passed as -1. A few loads from the tables.
inline void LadderLookupWhole(std::int16_t grade, std::int64_t pay, std::int64_t& twoRungsUp, std::int64_t& oneRungUp) {
  if (grade < LowestGrade || grade > HighestGrade) return;
  if (pay == 0) {
    twoRungsUp = 0;
    oneRungUp = 0;
    return;
  }
  twoRungsUp = NotOnLadder;
  const detail::GradeRungTable& table = detail::Rungs.grades[static_cast<std::size_t>(grade - 1)];
  // Below the bottom rung the difference wraps to a value above every span.
  const std::uint64_t above = static_cast<std::uint64_t>(pay) - static_cast<std::uint64_t>(table.bottom);
  const std::uint64_t step = above / detail::RungStep;
  if (above > table.span || step * detail::RungStep != above) return;
  const std::uint8_t place = detail::Rungs.places[table.offset + step];
  if (place == 0) return;
  const std::int32_t* const rungs = &detail::Rungs.wholeRungs[table.rungStart + place - 1];
  oneRungUp = rungs[1];
  twoRungsUp = rungs[2];
}

}  // namespace paycalc
