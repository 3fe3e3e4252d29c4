// cups:QUEUE: each page the stream ejects is handed to the print spooler as a raw
// job (lp -d QUEUE -o raw). Always ready; the spooler keeps the jobs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer/page_keeping_printer.h"

namespace paycalc {

// A queue name the spooler accepts, passed on as one argument and never read as
// an option: letters, digits, '_', '-', '.', '@' (queue@server), not starting with '-'.
bool ValidQueueName(const std::string& queue);
// The spooler's client on the search path, or "" when it is not installed.
std::string FindSpoolerClient();

class CupsPrinter final : public PageKeepingPrinter {
 public:
  // client: the path of the lp program. Nothing when the queue name is not valid
  // or the client is missing, with the reason in error.
  static std::unique_ptr<CupsPrinter> Open(const std::string& queue, const std::string& client,
                                           std::string& error);

  std::string Name() const override { return "cups:" + queue_; }

 private:
  CupsPrinter(std::string queue, std::string client) : queue_(std::move(queue)), client_(std::move(client)) {}
  // Each page is one job.
  int KeepPage(const EscpPage&, std::span<const std::uint8_t> stream) override {
    return SubmitJob(stream.data(), stream.size());
  }
  int SubmitJob(const std::uint8_t* bytes, std::size_t count) const;

  std::string queue_;
  std::string client_;
};

}  // namespace paycalc
