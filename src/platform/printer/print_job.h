// A print job of many pages for one destination as --printer names it, for a run
// without a screen: the pages' bytes are written one after another and the job is
// then finished, or dropped.
//   file:PATH, device:PATH  each write goes straight to the destination, checked
//                           (the stall limit as for the printer there)
//   cups:QUEUE              the bytes wait in an unlinked temporary file and reach
//                           the spooler as one raw job when the job is finished
// The page printer (pdf, pdf:DIR) keeps pages one by one and takes no job.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "common/result.h"
#include "platform/printer/printer_cups.h"
#include "platform/printer/printer_destination.h"
#include "platform/printer_port.h"

namespace paycalc {

class PrintJob {
 public:
  // A job dropped unfinished: a spooler gets nothing of it; bytes already written to
  // a file or device stay there.
  virtual ~PrintJob() = default;
  // The destination's status byte, as PrinterPort::Status.
  virtual std::uint8_t Status() = 0;
  // Initialises the destination; its status afterwards. The caller does the waits.
  virtual std::uint8_t Initialise() = 0;
  // A failure has the error number only. After a failure every write fails at once
  // with the same number; after Finish, with EBADF.
  virtual Outcome Write(std::span<const std::uint8_t> bytes) = 0;
  // Hands the job over; a failure has the error number of a failed write or of the
  // hand-over itself. A job is finished once; after that EBADF.
  virtual Outcome Finish() = 0;
  // file:PATH, device:PATH, cups:QUEUE, for reports.
  virtual std::string Name() const = 0;
};

// The job for destination; a failure when the destination is not understood,
// cannot be opened or takes no job (pdf, pdf:DIR: error number 0).
Result<std::unique_ptr<PrintJob>> OpenPrintJob(const std::string& destination, int stallLimitMs);

// A job whose every write is a channel write to port.
std::unique_ptr<PrintJob> PrintJobOnPort(std::unique_ptr<PrinterPort> port);

// A job for the spooler's queue through the given clients; the temporary file goes
// in $TMPDIR when that is an absolute folder, else /tmp.
// The hand-over may take submitLimitMs.
Result<std::unique_ptr<PrintJob>> OpenSpoolerJob(const std::string& queue, const SpoolerClients& clients,
                                                 int submitLimitMs = DefaultPrinterStallMs);

// The printer check before a job, where there is no one to answer a prompt: the
// status; when not ready, wait 1000 ms, initialise, wait 2000 ms and the status once
// more. Then nothing when ready; ENOSPC when out of paper or EIO when still not
// ready (as the kernel's printer driver answers a write in those states), with a
// one-line reason that names the destination. wait sleeps the given milliseconds.
Outcome CheckPrinterBeforeJob(PrintJob& job, const std::function<void(int ms)>& wait);

}  // namespace paycalc
