// A batch run in a test: a sheet in, what the run wrote out, its reports and the
// summary line that ends them, taken off so that the reports before it can be
// compared as they are.
#pragma once

#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <string>
#include <string_view>

#include "batch/batch.h"

namespace paycalc {

inline constexpr const char* BatchHeader =
    "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n";

// Removes the last line of err and gives it; a failure when it is not a summary.
inline std::string TakeSummary(std::string& err) {
  const std::size_t start = err.size() < 2 ? 0 : err.rfind('\n', err.size() - 2) + 1;
  std::string summary = err.substr(start);
  EXPECT_EQ(summary.rfind("rows computed: ", 0), 0u) << err;
  err.erase(start);
  return summary;
}

struct BatchRun {
  int status = -1;
  std::string out;
  std::string err;      // the reports before the summary
  std::string summary;  // "rows computed: N, rows refused: M\n"
  bool operator==(const BatchRun&) const = default;
};

inline BatchRun RunSheet(std::istream& in, Edition edition = Edition::A, BatchOptions options = {}) {
  std::ostringstream out, err;
  BatchRun run;
  run.status = RunBatch(in, out, err, edition, options);
  run.out = out.str();
  run.err = err.str();
  run.summary = TakeSummary(run.err);
  return run;
}

inline BatchRun RunSheet(const std::string& sheet, Edition edition = Edition::A, BatchOptions options = {}) {
  std::istringstream in(sheet);
  return RunSheet(in, edition, options);
}

}  // namespace paycalc
