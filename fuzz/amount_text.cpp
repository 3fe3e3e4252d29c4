// Random texts through ParseAmount and the digit-by-digit conversion it takes the
// short way round for plain numbers: both must give the same value, or both none.
// The first eight bytes, read as a count of 10^-11, are also written the sheet's
// short way and must give what FormatAmountTo gives for the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "common/amount.h"
#include "common/amount_format.h"

namespace {

template <int Decimals, int Width>
void CheckCountAmount(std::int64_t count) {
  char fast[paycalc::CountAmountRoom + 16];
  const std::size_t length = static_cast<std::size_t>(paycalc::WriteCountAmountTo<Decimals, Width>(fast, count) - fast);
  char general[paycalc::FormattedAmountCapacity];
  const paycalc::Amount value = paycalc::Amount::FromRaw(paycalc::AmountRaw{count} * 10000000);
  if (paycalc::FormatAmountTo(general, value, Width, Decimals) != length || std::memcmp(fast, general, length) != 0)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const std::uint8_t> codes(data, size);
  const std::optional<paycalc::Amount> fast = paycalc::ParseAmount(codes);
  const std::optional<paycalc::Amount> general = paycalc::detail::ParseAnyAmount(codes);
  if (fast.has_value() != general.has_value()) std::abort();
  if (fast && *fast != *general) std::abort();

  std::uint64_t bits = 0;
  if (size > 0) std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
  const auto count = static_cast<std::int64_t>(bits);
  CheckCountAmount<0, 1>(count);
  CheckCountAmount<0, 4>(count);
  CheckCountAmount<2, 3>(count);
  CheckCountAmount<2, 4>(count);
  return 0;
}
