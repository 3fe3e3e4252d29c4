// cups:QUEUE: each page the stream ejects is handed to the print spooler as a raw
// job (lp -d QUEUE -o raw). Always ready; the spooler keeps the jobs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer/escp_page.h"
#include "platform/printer_port.h"

namespace paycalc {

// A queue name the spooler accepts, passed on as one argument and never read as
// an option: letters, digits, '_', '-', '.', '@' (queue@server), not starting with '-'.
bool ValidQueueName(const std::string& queue);
// The spooler's client on the search path, or "" when it is not installed.
std::string FindSpoolerClient();

class CupsPrinter final : public PrinterPort {
 public:
  // client: the path of the lp program. Nothing when the queue name is not valid
  // or the client is missing, with the reason in error.
  static std::unique_ptr<CupsPrinter> Open(const std::string& queue, const std::string& client,
                                           std::string& error);

  std::uint8_t Status() override { return PrinterStatus::Ready; }
  std::uint8_t Initialise() override { return PrinterStatus::Ready; }
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override;
  int Write(const std::uint8_t* bytes, std::size_t count) override;

 private:
  CupsPrinter(std::string queue, std::string client) : queue_(std::move(queue)), client_(std::move(client)) {}
  int Take(const std::uint8_t* bytes, std::size_t count);
  int SubmitJob(const std::uint8_t* bytes, std::size_t count) const;

  std::string queue_;
  std::string client_;
  EscpInterpreter paper_;  // finds the form feeds that end pages
  std::vector<std::uint8_t> stream_;
  std::size_t streamStart_ = 0;
};

}  // namespace paycalc
