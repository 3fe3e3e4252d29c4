#include "platform/printer/print_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/printer/printer_file.h"

namespace paycalc {
namespace {

// Every write straight to the destination, so a failure shows at the write that met it.
class PortPrintJob final : public PrintJob {
 public:
  explicit PortPrintJob(std::unique_ptr<PrinterPort> port) : port_(std::move(port)) {}

  std::uint8_t Status() override { return port_->Status(); }
  std::uint8_t Initialise() override { return port_->Initialise(); }
  Outcome Write(std::span<const std::uint8_t> bytes) override {
    if (finished_) return Failure{EBADF};
    if (failed_ == 0) failed_ = port_->Write(bytes.data(), bytes.size());
    return OutcomeOf(failed_);
  }
  Outcome Finish() override {
    if (finished_) return Failure{EBADF};
    finished_ = true;
    return OutcomeOf(failed_);
  }
  std::string Name() const override { return port_->Name(); }

 private:
  std::unique_ptr<PrinterPort> port_;
  int failed_ = 0;
  bool finished_ = false;
};

// The bytes wait in a file on disk, not in memory: a job of thousands of pages is
// hundreds of megabytes. The file has no name from the start, so a job dropped, or
// a run that ends any way at all, leaves nothing behind.
class SpoolerPrintJob final : public PrintJob {
 public:
  SpoolerPrintJob(SpoolerQueue queue, int fd) : queue_(std::move(queue)), fd_(fd) {}
  ~SpoolerPrintJob() override {
    if (fd_ >= 0) close(fd_);
  }
  SpoolerPrintJob(const SpoolerPrintJob&) = delete;
  SpoolerPrintJob& operator=(const SpoolerPrintJob&) = delete;

  std::uint8_t Status() override { return queue_.Status(); }
  std::uint8_t Initialise() override { return queue_.Status(); }
  Outcome Write(std::span<const std::uint8_t> bytes) override {
    if (fd_ < 0) return Failure{EBADF};
    if (failed_ == 0) failed_ = WriteAllBytes(fd_, bytes.data(), bytes.size());
    return OutcomeOf(failed_);
  }
  Outcome Finish() override {
    if (fd_ < 0) return Failure{EBADF};
    const int error = failed_ != 0 ? failed_ : queue_.Submit(fd_);
    close(fd_);
    fd_ = -1;
    return OutcomeOf(error);
  }
  std::string Name() const override { return "cups:" + queue_.Queue(); }

 private:
  SpoolerQueue queue_;
  int fd_ = -1;
  int failed_ = 0;
};

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && folder[0] == '/' ? folder : "/tmp";
}

// A file in folder that has no name, open for reading and writing; -1 with errno set
// when none can be made. Where the file system cannot make one without a name, the
// file is named and unlinked at once.
int UnnamedFile(const std::string& folder) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = folder + "/paycalc-job-XXXXXX";
  const int named = mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) unlink(name.c_str());
  return named;
}

}  // namespace

std::unique_ptr<PrintJob> PrintJobOnPort(std::unique_ptr<PrinterPort> port) {
  return std::make_unique<PortPrintJob>(std::move(port));
}

Result<std::unique_ptr<PrintJob>> OpenSpoolerJob(const std::string& queue, const SpoolerClients& clients,
                                                 int submitLimitMs) {
  Result<SpoolerQueue> opened = SpoolerQueue::Open(queue, clients, submitLimitMs);
  if (!opened) return opened.error();
  const std::string folder = TemporaryFolder();
  const int fd = UnnamedFile(folder);
  if (fd < 0) {
    const int failure = errno;
    return Failure{failure, "cannot make a temporary file in " + folder + " for the print job to cups:" + queue + ": " +
                                std::strerror(failure)};
  }
  return std::unique_ptr<PrintJob>(std::make_unique<SpoolerPrintJob>(std::move(*opened), fd));
}

Result<std::unique_ptr<PrintJob>> OpenPrintJob(const std::string& destination, int stallLimitMs) {
  const PrinterDestination parsed = ParsePrinterDestination(destination);
  if (parsed.kind == PrinterDestination::Kind::Pages) {
    return Failure{0, "the printer " + destination +
                          " keeps each page as its own files and takes no print job: use file:PATH, device:PATH or "
                          "cups:QUEUE, or --pages FILE.pdf for a PDF"};
  }
  if (parsed.kind == PrinterDestination::Kind::Spooler)
    return OpenSpoolerJob(parsed.where, FindSpoolerClients(), stallLimitMs);
  Result<std::unique_ptr<PrinterPort>> port = MakePrinterDestination(destination, stallLimitMs);
  if (!port) return port.error();
  return PrintJobOnPort(std::move(*port));
}

Outcome CheckPrinterBeforeJob(PrintJob& job, const std::function<void(int ms)>& wait) {
  const std::uint8_t status = PrinterStatus::CheckedStatus(job, wait);
  const std::string printer = job.Name().empty() ? "the printer" : "the printer " + job.Name();
  // Out of paper first, as the dialogue's last prompt and the kernel's driver both put it.
  if (PrinterStatus::PaperOut(status)) return Failure{ENOSPC, printer + " is out of paper"};
  if (PrinterStatus::NotReady(status))
    return Failure{EIO, printer + " is not ready: not selected, off line or in error"};
  return {};
}

}  // namespace paycalc
