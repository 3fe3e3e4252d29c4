// expect: CaptionError_InvalidUtf8
// A byte that is not UTF-8.
#include "font/program_text.h"

constexpr paycalc::ShortText Faulty = paycalc::Caption<"a\xff">;
