// cups:QUEUE: each page the stream ejects is handed to the print spooler as a raw
// job (lp -d QUEUE -o raw). The status byte follows the queue's state as the
// spooler tells it (lpstat): ready while the queue is enabled and accepting jobs,
// not selected while it is disabled, rejecting jobs, gone or the spooler does not
// answer. The spooler keeps the jobs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "platform/printer/page_keeping_printer.h"
#include "platform/printer/printer_link.h"
#include "platform/printer/spooler_queue_state.h"

namespace paycalc {

// A queue name the spooler accepts, passed on as one argument and never read as
// an option: letters, digits, '_', '-', '.', '@' (queue@server), not starting with '-'.
bool ValidQueueName(const std::string& queue);

// The paths of the spooler's clients: submit sends a job (lp), query asks for a
// queue's state (lpstat).
struct SpoolerClients {
  std::string submit;
  std::string query;
};
// Both from the search path; "" for one that is not installed.
SpoolerClients FindSpoolerClients();

// One queue of the print spooler: its state as a status byte, and raw jobs for it.
class SpoolerQueue {
 public:
  // A failure when the queue name is not valid, a client is missing or the spooler
  // says it has no such queue (error number ENOENT for a missing client or queue,
  // 0 for a bad name). A
  // spooler that does not answer yet is no reason to refuse: the queue is then
  // not selected until it does.
  // A job's hand-over (lp) may take submitLimitMs; a question (lpstat) a few seconds.
  static Result<SpoolerQueue> Open(const std::string& queue, const SpoolerClients& clients,
                                   int submitLimitMs = DefaultPrinterStallMs);

  std::uint8_t Status() const;
  // Hands everything the file fd holds, from its start, to the queue as one raw
  // job: 0, EIO when the spooler refuses it, ETIMEDOUT when its client takes longer
  // than the hand-over's limit, or the error number of a failed step.
  int Submit(int fd) const;
  const std::string& Queue() const { return queue_; }

 private:
  SpoolerQueue(std::string queue, SpoolerClients clients, int submitLimitMs)
      : queue_(std::move(queue)), clients_(std::move(clients)), submitLimitMs_(submitLimitMs) {}
  QueueState AskState() const;

  std::string queue_;
  SpoolerClients clients_;
  int submitLimitMs_ = DefaultPrinterStallMs;
};

class CupsPrinter final : public PageKeepingPrinter {
 public:
  // A failure when the queue cannot be used (see SpoolerQueue::Open).
  static Result<std::unique_ptr<CupsPrinter>> Open(const std::string& queue, const SpoolerClients& clients,
                                                   int submitLimitMs = DefaultPrinterStallMs);

  std::uint8_t Status() override { return queue_.Status(); }
  std::uint8_t Initialise() override { return Status(); }
  std::string Name() const override { return "cups:" + queue_.Queue(); }

 private:
  explicit CupsPrinter(SpoolerQueue queue) : queue_(std::move(queue)) {}
  // Each page is one job.
  int KeepPage(const EscpPage&, std::span<const std::uint8_t> stream) override;

  SpoolerQueue queue_;
};

}  // namespace paycalc
