// Any byte stream, cut anywhere, must leave the page interpreter in bounds and give
// the same pages as the stream fed whole; every dot lies on the paper.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "print/escp_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using paycalc::EscpInterpreter;
  using paycalc::EscpPage;
  EscpInterpreter whole;
  whole.Feed(data, size);
  whole.Eject();
  EscpInterpreter cut;
  const std::size_t at = size > 0 ? data[0] % (size + 1) : 0;
  cut.Feed(data, at);
  cut.Feed(data + at, size - at);
  cut.Eject();
  const auto a = whole.TakeEjected();
  const auto b = cut.TakeEjected();
  if (a.size() != b.size()) std::abort();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i].dots == b[i].dots) || a[i].streamEnd != b[i].streamEnd) std::abort();
    for (const auto& dot : a[i].dots)
      if (dot.x < 0 || dot.y < 0 || dot.x >= a[i].widthUnits || dot.y >= a[i].heightUnits) std::abort();
  }
  return 0;
}
