#include "common/edition.h"

namespace paycalc {

namespace {
Edition current = Edition::A;
}

void SetEdition(Edition edition) { current = edition; }
Edition CurrentEdition() { return current; }
char EditionLetter(Edition edition) { return static_cast<char>('A' + EditionIndex(edition)); }

}  // namespace paycalc
