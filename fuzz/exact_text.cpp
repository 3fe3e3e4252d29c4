// Random bytes through the one-pass name check and the caption converter: when the
// pass answers, the converter must take the text without a fault, give it back
// exactly, and agree on the codes, the cells and the first code.
#include "font/exact_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "font/program_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::size_t maxCodes = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::optional<paycalc::ExactTextShape> shape = paycalc::ShapeOfExactText(text, maxCodes);
  if (!shape) return 0;
  const paycalc::detail::CaptionResult r = paycalc::detail::ConvertCaption(text);
  if (r.fault != paycalc::detail::CaptionFault::None || !r.exact || r.text.size() > maxCodes) std::abort();
  if (shape->codes != r.text.size() || shape->cells != paycalc::Cells(r.text)) std::abort();
  if (shape->firstCode != (r.text.empty() ? 0 : r.text[0])) std::abort();
  if (shape->singleZero != (r.text.size() == 1 && r.text[0] == '0')) std::abort();
  return 0;
}
