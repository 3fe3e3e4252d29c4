// expect: CaptionError_SaraAmWithUpperVowel
// SARA AM cannot share a letter with an upper vowel.
#include "font/program_text.h"

constexpr paycalc::ShortText Faulty = paycalc::Caption<"กัำ">;
