// Random texts through ParseAmount and the digit-by-digit conversion it takes the
// short way round for plain numbers: both must give the same value, or both none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/amount.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const std::uint8_t> codes(data, size);
  const std::optional<paycalc::Amount> fast = paycalc::ParseAmount(codes);
  const std::optional<paycalc::Amount> general = paycalc::detail::ParseAnyAmount(codes);
  if (fast.has_value() != general.has_value()) std::abort();
  if (fast && *fast != *general) std::abort();
  return 0;
}
