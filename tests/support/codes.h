// A text written as its program codes, for tests that need exact codes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/short_text.h"

namespace paycalc {

inline ShortText Codes(std::initializer_list<std::uint8_t> codes) {
  ShortText text;
  for (std::uint8_t c : codes) text.push_back(c);
  return text;
}

}  // namespace paycalc
