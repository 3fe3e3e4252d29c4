// Random texts through ParseAmount and the digit-by-digit conversion it takes the
// short way round for plain numbers: both must give the same value, or both none.
// The first eight bytes, read as a count of 10^-11, are also written the sheet's
// short way and must give what FormatAmountTo gives for the same value; with the
// next eight, two counts are written at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "common/amount.h"
#include "common/amount_format.h"

namespace {

std::size_t General(char* out, std::int64_t count, int width, int decimals) {
  const paycalc::Amount value = paycalc::Amount::FromRaw(paycalc::AmountRaw{count} * 10000000);
  return paycalc::FormatAmountTo(out, value, width, decimals);
}

template <int Decimals, int Width>
void CheckCountAmount(std::int64_t count) {
  char fast[paycalc::CountAmountRoom + 16];
  char* const end = fast + sizeof fast;
  const char* const begin = paycalc::WriteCountAmountBefore<Decimals, Width>(end, count);
  const auto length = static_cast<std::size_t>(end - begin);
  char general[paycalc::FormattedAmountCapacity];
  if (General(general, count, Width, Decimals) != length || std::memcmp(begin, general, length) != 0) std::abort();
}

// Two counts of 0 or more written at once, against each written the general way.
void CheckTwoCountAmounts(std::int64_t first, std::int64_t second) {
  if (first < 0 || second < 0) return;
  char fast[2 * paycalc::CountAmountRoom + 16];
  char* const end = fast + sizeof fast;
  const char* const begin = paycalc::WriteTwoNonNegativeCountAmountsBefore<2, 3, 0, 4>(end, ',', first, second);
  char general[2 * paycalc::FormattedAmountCapacity + 2];
  std::size_t length = 0;
  general[length++] = ',';
  length += General(general + length, first, 3, 2);
  general[length++] = ',';
  length += General(general + length, second, 4, 0);
  if (static_cast<std::size_t>(end - begin) != length || std::memcmp(begin, general, length) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const std::uint8_t> codes(data, size);
  const std::optional<paycalc::Amount> fast = paycalc::ParseAmount(codes);
  const std::optional<paycalc::Amount> general = paycalc::detail::ParseAnyAmount(codes);
  if (fast.has_value() != general.has_value()) std::abort();
  if (fast && *fast != *general) std::abort();

  std::uint64_t bits[2] = {0, 0};
  if (size > 0) std::memcpy(bits, data, size < sizeof bits ? size : sizeof bits);
  const auto count = static_cast<std::int64_t>(bits[0]);
  CheckCountAmount<0, 1>(count);
  CheckCountAmount<0, 4>(count);
  CheckCountAmount<2, 3>(count);
  CheckCountAmount<2, 4>(count);
  CheckTwoCountAmounts(count, static_cast<std::int64_t>(bits[1]));
  return 0;
}
