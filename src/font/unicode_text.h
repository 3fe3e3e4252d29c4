// Program codes back to Unicode (UTF-8, logical order), for tests and logs: a typed
// name or a caption shown as readable text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/short_text.h"

namespace paycalc {

// Every code gives its character; 235 gives SARA II + MAI EK, 92 gives U+0332 and
// 96 gives nothing. Tone marks written after SARA AM (207) are put before U+0E33, as
// Unicode stores them. A code that stands for no character gives U+FFFD.
std::string CodesToUnicode(const ShortText& text);
// The same, appended to `out`.
void AppendCodesAsUnicode(std::string& out, std::span<const std::uint8_t> codes);

}  // namespace paycalc
