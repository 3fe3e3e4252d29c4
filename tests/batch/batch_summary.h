// The summary line that ends every batch run's reports, taken off so that the
// reports before it can be compared as they are.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace paycalc {

// Removes the last line of err and gives it; a failure when it is not a summary.
inline std::string TakeSummary(std::string& err) {
  const std::size_t start = err.size() < 2 ? 0 : err.rfind('\n', err.size() - 2) + 1;
  std::string summary = err.substr(start);
  EXPECT_EQ(summary.rfind("rows computed: ", 0), 0u) << err;
  err.erase(start);
  return summary;
}

}  // namespace paycalc
