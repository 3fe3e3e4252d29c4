#include "common/edition.h"

#include "common/edition_traits.h"
#include "common/session.h"

namespace paycalc {

// The thread's session keeps it: a batch's threads draw pages of the run's edition.
void SetEdition(Edition edition) { TheSession().edition = edition; }
Edition CurrentEdition() { return TheSession().edition; }
char EditionLetter(Edition edition) { return TraitsOf(edition).letter; }

}  // namespace paycalc
