// expect: CaptionError_CharacterWithoutCode
// The backslash is the underline mark's code; write U+0332 instead.
#include "font/program_text.h"

constexpr paycalc::ShortText Faulty = paycalc::Caption<"a\\b">;
