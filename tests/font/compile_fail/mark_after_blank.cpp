// expect: CaptionError_MarkWithoutLetter
// A tone mark after a blank has no letter to sit on.
#include "font/program_text.h"

constexpr paycalc::ShortText Faulty = paycalc::Caption<"ภาษี ่">;
