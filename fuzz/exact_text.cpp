// Random bytes through the one-pass name check and the caption converter: when the
// pass answers, the converter must take the text without a fault, give it back
// exactly, and agree on the codes, the cells and the first code; past 160 codes it
// must stop with TooLong. The pass that only counts characters takes the same
// texts, with at least as many characters as codes and cells.
#include "font/exact_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "font/program_text.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::size_t maxCodes = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::optional<paycalc::ExactTextShape> typed = paycalc::ShapeOfTypedText(text);
  const paycalc::TypedTextCheck check = paycalc::CheckTypedText(text);
  Check(check.taken == typed.has_value());
  const std::optional<paycalc::ExactTextShape> shape = paycalc::ShapeOfExactText(text, maxCodes);
  Check(!shape || typed);
  if (!typed) return 0;
  Check(typed->codes <= check.characters && static_cast<std::size_t>(typed->cells) <= check.characters);
  Check(check.firstCode == typed->firstCode);

  const paycalc::detail::CaptionResult r = paycalc::detail::ConvertCaption(text);
  if (typed->codes > paycalc::ShortTextCapacity) {
    Check(r.fault == paycalc::detail::CaptionFault::TooLong && !shape);
    return 0;
  }
  Check(r.fault == paycalc::detail::CaptionFault::None && r.exact);
  Check(typed->codes == r.text.size() && typed->cells == paycalc::Cells(r.text));
  Check(typed->firstCode == (r.text.empty() ? 0 : r.text[0]));
  Check(typed->singleZero == (r.text.size() == 1 && r.text[0] == '0'));
  Check(shape.has_value() == (r.text.size() <= maxCodes));
  return 0;
}
