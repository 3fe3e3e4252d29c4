// The pay-step ladder: for each grade 1 to 11 the permitted monthly pays (rungs),
// bottom to top, and the lookup of the pays one and two rungs higher.
#pragma once

#include <array>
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

// LadderLookup in whole numbers, for pays counted in integers: the same rules for a
// whole pay (a negative one is no rung; pass one for a pay with a fraction, which is
// on no rung either). The common case is a few loads from tables.
void LadderLookupWhole(std::int16_t grade, std::int64_t pay, std::int64_t& twoRungsUp, std::int64_t& oneRungUp);

}  // namespace paycalc
