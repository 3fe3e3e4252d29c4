// expect: CaptionError_LongerThan160Codes
// More than 160 codes cannot be held by a text.
#include "font/program_text.h"

#define TEN "ทดสอบทดสอบ"
#define HUNDRED TEN TEN TEN TEN TEN TEN TEN TEN TEN TEN
constexpr paycalc::ShortText Faulty = paycalc::Caption<HUNDRED TEN TEN TEN TEN TEN TEN "ก">;
