#include "platform/printer/printer_cups.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/platform.h"
#include "platform/printer/printer_file.h"
#include "platform/printer/spooler_client.h"

namespace paycalc {

// "office@srv" passes, while "-office", a name with a space or slash and one of 128 characters do
// not.
bool ValidQueueName(const std::string& queue) {
  if (queue.empty() || queue.size() > 127 || queue[0] == '-') return false;
  for (char c : queue) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.' || c == '@';
    if (!ok) return false;
  }
  return true;
}

SpoolerClients FindSpoolerClients() { return {FindSpoolerClient("lp"), FindSpoolerClient("lpstat")}; }

Result<SpoolerQueue> SpoolerQueue::Open(const std::string& queue, const SpoolerClients& clients, int submitLimitMs) {
  if (!ValidQueueName(queue)) return Failure{0, "not a print queue name: \"" + queue + "\""};
  for (const auto& [path, name] : {std::pair{clients.submit, "lp"}, std::pair{clients.query, "lpstat"}}) {
    if (path.empty() || access(path.c_str(), X_OK) != 0) {
      return Failure{ENOENT, "printing to cups:" + queue + " needs the print spooler's client " + name +
                                 ", which is not installed"};
    }
  }
  SpoolerQueue opened(queue, clients, submitLimitMs);
  const QueueState state = opened.AskState();
  // A question cut short by an end signal says nothing about the spooler.
  if (state == QueueState::Unreachable && !ProgramEndRequested()) {
    ReportLine("the print spooler does not answer for cups:" + queue +
               "; the printer counts as not ready until it does");
  }
  if (state == QueueState::Missing)
    return Failure{ENOENT, "the print spooler has no queue " + queue + " (lpstat -a lists those it has)"};
  return opened;
}

QueueState SpoolerQueue::AskState() const {
  std::string answer;
  // Its exit code says nothing more: lpstat fails for a missing queue, and its
  // words tell that apart from a spooler that does not answer.
  RunSpoolerClient({clients_.query, "-r", "-p", queue_, "-a", queue_}, -1, &answer);
  return ReadQueueState(answer, queue_);
}

std::uint8_t SpoolerQueue::Status() const {
  switch (AskState()) {
    case QueueState::Ready: return PrinterStatus::Ready;
    case QueueState::Stopped: return PrinterStatus::NotBusy;  // idle but off line
    case QueueState::Missing:
    case QueueState::Unreachable: break;
  }
  // A queue removed after it was opened ends here as well.
  return PrinterStatus::NoAnswer;
}

// The job on the client's standard input and the queue as a single argument.
int SpoolerQueue::Submit(int fd) const {
  if (lseek(fd, 0, SEEK_SET) != 0) return errno;
  return RunSpoolerClient({clients_.submit, "-d", queue_, "-o", "raw", "-t", "paycalc"}, fd, nullptr, submitLimitMs_);
}

Result<std::unique_ptr<CupsPrinter>> CupsPrinter::Open(const std::string& queue, const SpoolerClients& clients,
                                                       int submitLimitMs) {
  Result<SpoolerQueue> opened = SpoolerQueue::Open(queue, clients, submitLimitMs);
  if (!opened) return opened.error();
  return std::unique_ptr<CupsPrinter>(new CupsPrinter(std::move(*opened)));
}

// One page is small: it waits in memory for the spooler's client.
int CupsPrinter::KeepPage(const EscpPage&, std::span<const std::uint8_t> stream) {
  const int job = memfd_create("paycalc-job", MFD_CLOEXEC);
  if (job < 0) return errno;
  int error = WriteAllBytes(job, stream.data(), stream.size());
  // A page that was not written whole is never submitted, and the first error is the one returned.
  if (error == 0) error = queue_.Submit(job);
  close(job);
  return error;
}

}  // namespace paycalc
