// Where a --batch run's sheets go: standard output, a device or a pipe as the rows
// come, a file written whole and named at the end, or a workbook by the extension.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>

#include "batch/batch.h"
#include "common/result.h"

namespace paycalc {

// The sheets and where they go; the error number of the write that failed.
class SheetsOutput : public BatchOutput {
 public:
  explicit SheetsOutput(std::string where) : where_(std::move(where)) {}
  const std::string& Where() const { return where_; }
  int Error() const { return error_ != 0 ? error_ : offsetError_.load(); }
  // The sheets are complete: 0 or the error number.
  virtual int Finish() { return 0; }
  // Where the run writes its reports: `reports` itself, unless the output keeps the
  // refused rows too (a workbook), which passes them on.
  virtual std::streambuf* Reports(std::streambuf* reports) { return reports; }

 protected:
  int Kept(int error) {
    if (error_ == 0) error_ = error;
    return error;
  }
  // The same from the threads that write at offsets, several at once.
  int KeptAtOffset(int error) {
    int none = 0;
    if (error != 0) offsetError_.compare_exchange_strong(none, error);
    return error;
  }
  Outcome Kept(Outcome outcome) {
    if (!outcome) Kept(outcome.error().number);
    return outcome;
  }
  Outcome KeptAtOffset(Outcome outcome) {
    if (!outcome) KeptAtOffset(outcome.error().number);
    return outcome;
  }

 private:
  std::string where_;
  int error_ = 0;
  std::atomic<int> offsetError_ = 0;
};

// Where the sheets go, or the failure (its error number) when they cannot be written.
Result<std::unique_ptr<SheetsOutput>> OpenSheets(const std::optional<std::string>& out);

}  // namespace paycalc
