// expect: compiles
// The control case: a correct caption compiles, so the failures above are the
// captions' own and not a broken command line.
#include "font/program_text.h"

constexpr paycalc::ShortText Fine = paycalc::Caption<"โปรแกรมคำนวณเงินเดือนและภาษี น้ำ ที่ 19/11/2001">;
static_assert(Cells(Fine) == 41);
