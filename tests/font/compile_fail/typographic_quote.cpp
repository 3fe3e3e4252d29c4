// expect: CaptionError_CharacterWithoutCode
// Typographic quotes have no code; captions write ASCII quotes.
#include "font/program_text.h"

constexpr paycalc::ShortText Faulty = paycalc::Caption<"“ภาษี”">;
