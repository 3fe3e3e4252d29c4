// The person's name lives with the shell, which this test program does not link;
// the tax sheet tests keep their own.
#include "font/short_text.h"

namespace paycalc {
ShortText PersonName;
}  // namespace paycalc
