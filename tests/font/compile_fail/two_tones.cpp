// expect: CaptionError_TwoMarksOfOneKindOnOneLetter
// Two tone marks on one letter.
#include "font/program_text.h"

constexpr paycalc::ShortText Faulty = paycalc::Caption<"ก่้">;
