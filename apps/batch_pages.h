// The printed pages of a batch run: --pages FILE.pdf (one PDF, a page per computed
// row) or --pages printer (one job for --printer's destination).
#pragma once

#include <memory>
#include <string>

#include "batch/batch.h"
#include "common/result.h"

namespace paycalc {

class PageOutput : public BatchPages {
 public:
  // Ends the pages of a run whose rows were all read: the PDF takes its name, the
  // job is handed over. 0 or the error number.
  virtual int Finish() = 0;
  // Where the pages go, for reports: the PDF's path or the printer destination.
  virtual std::string Where() const = 0;
  long Written() const { return written_; }
  // The error number of the write that failed; 0 while none has.
  int Error() const { return error_; }

 protected:
  // Counts a page written, or keeps why it was not.
  int Counted(int error) {
    if (error == 0) ++written_;
    error_ = error;
    return error;
  }
  Outcome Counted(Outcome outcome) {
    Counted(outcome ? 0 : outcome.error().number);
    return outcome;
  }

 private:
  long written_ = 0;
  int error_ = 0;
};

// When pages cannot be made, the failure's number is the exit code (an error
// number, or 64 for a wrong destination) and its message the one-line reason.

// A PDF made beside `path` and given its name only by Finish: a run that fails leaves
// no half-written file.
Result<std::unique_ptr<PageOutput>> OpenPdfPages(const std::string& path);

// A job for the destination (file:, device: or cups:), after the printer checks: a
// printer that is not ready, or out of paper, refuses with the reason.
Result<std::unique_ptr<PageOutput>> OpenPrinterPages(const std::string& destination, int stallLimitMs);

}  // namespace paycalc
