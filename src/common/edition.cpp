#include "common/edition.h"

#include "common/edition_traits.h"

namespace paycalc {

namespace {
// Each thread's own: a batch's threads draw pages of the run's edition.
thread_local Edition current = Edition::A;
}  // namespace

void SetEdition(Edition edition) { current = edition; }
Edition CurrentEdition() { return current; }
char EditionLetter(Edition edition) { return TraitsOf(edition).letter; }

}  // namespace paycalc
