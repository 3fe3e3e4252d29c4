// The editions of the program. Each program's main fixes its edition before
// start-up (for its own thread; a batch run sets it on the threads it draws on).
// Everything that differs between editions is a field of the one table of
// edition traits (common/edition_traits.h).
#pragma once

#include <array>
#include <cstddef>

namespace paycalc {

enum class Edition { A, B, C };
// The build's editions, in the order of the enum: one program each.
inline constexpr std::array AllEditions{Edition::A, Edition::B, Edition::C};
inline constexpr std::size_t EditionCount = AllEditions.size();

void SetEdition(Edition edition);
Edition CurrentEdition();
constexpr std::size_t EditionIndex(Edition edition) { return static_cast<std::size_t>(edition); }
char EditionLetter(Edition edition);

}  // namespace paycalc
