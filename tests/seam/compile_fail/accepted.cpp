// expect: compiles
// An ordinary subsystem file: the standard headers it uses compile under the guard.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/platform.h"

int Sum(std::span<const int> values) {
  std::array<int, 3> copy{};
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), copy.size()), copy.begin());
  int time = 0;  // a variable may still be called time
  for (int v : copy) time += v;
  return time;
}
