// The three editions of the program. Each program's main fixes its edition before
// start-up (for its own thread; a batch run sets it on the threads it draws on); code that differs by edition reads it
// here and keeps its differences in small tables indexed by EditionIndex.
#pragma once

namespace paycalc {

enum class Edition { A, B, C };

void SetEdition(Edition edition);
Edition CurrentEdition();
inline int EditionIndex(Edition edition) { return static_cast<int>(edition); }
inline int EditionIndex() { return EditionIndex(CurrentEdition()); }
char EditionLetter(Edition edition);

}  // namespace paycalc
