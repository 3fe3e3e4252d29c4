// expect: CaptionError_CharacterWithoutCode
// YAMAKKAN has no program code.
#include "font/program_text.h"

constexpr paycalc::ShortText Faulty = paycalc::Caption<"ก๎">;
