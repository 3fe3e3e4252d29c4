// expect: CaptionError_PairRuleRefusesCode
// A tone mark on a leading vowel: the editor's pair rules refuse it.
#include "font/program_text.h"

constexpr paycalc::ShortText Faulty = paycalc::Caption<"เ่ก">;
