/*
 * Two routes lead to one printer port: service bytes gather in a session-held buffer until a
 * flush, while channel bytes go straight to the port and a failed write stops the program. Channel
 * writes and LPT1 port calls empty that buffer first, which keeps both routes in sending order. A
 * run of service bytes needs a closing flush, or its tail stays in the buffer.
 */
#include "tax/printer_channel.h"

#include <string>
#include <vector>

#include "common/session.h"
#include "platform/platform.h"

namespace paycalc {
namespace {

// The channel's share of the session: bytes sent through the service and not yet
// handed over.
struct PrinterChannelShare {
  static constexpr SessionShare share = SessionShare::PrinterChannel;
  std::vector<std::uint8_t> pending;
};

std::vector<std::uint8_t>& PendingServiceBytes() { return SessionShareOf<PrinterChannelShare>().pending; }

// Only LPT1 is attached; other ports answer as an empty port does: not selected,
// timed out.
constexpr std::uint8_t AbsentPortStatus = PrinterStatus::NoAnswer;

}  // namespace

// Bytes still pending are dropped here, not printed.
void OpenPrinterChannel() { PendingServiceBytes().clear(); }

void WritePrinterChannel(std::span<const std::uint8_t> bytes) {
  FlushPrinterBytes();
  PrinterPort& port = TheHost().Printer();
  const int error = port.Write(bytes.data(), bytes.size());
  if (error == 0) return;
  const std::string destination = port.Name();
  IoStop(error, "write to the printer LPT1" + (destination.empty() ? "" : " at " + destination));
}

void WritePrinterChannel(std::initializer_list<std::uint8_t> bytes) {
  WritePrinterChannel(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
}

std::uint8_t PrinterPortCall(std::uint8_t function, int printer) {
  // This returns before the flush, so asking about printer 2 leaves LPT1's pending bytes queued.
  if (printer != 1) return AbsentPortStatus;
  PrinterPort& port = TheHost().Printer();
  if (function == InitialiseFunction) {
    // Bytes sent earlier must reach the port before it is initialised, not after.
    FlushPrinterBytes();
    PauseMs(1000, PauseKind::PrinterSettle);
    const std::uint8_t status = port.Initialise();
    PauseMs(2000, PauseKind::PrinterSettle);
    return status;
  }
  FlushPrinterBytes();
  return port.Status();
}

void SendPrinterBytes(std::span<const std::uint8_t> bytes) {
  PendingServiceBytes().insert(PendingServiceBytes().end(), bytes.begin(), bytes.end());
}

void SendPrinterBytes(std::initializer_list<std::uint8_t> bytes) {
  SendPrinterBytes(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
}

void FlushPrinterBytes() {
  if (PendingServiceBytes().empty()) return;
  TheHost().Printer().PrintBytes(PendingServiceBytes().data(), PendingServiceBytes().size());
  // Clearing keeps the vector's capacity, so later bands reuse the storage.
  PendingServiceBytes().clear();
}

namespace {

// The using lines keep the initializer-list overloads visible, which the overrides would otherwise
// hide.
class Lpt1Printer final : public PrintoutSink {
 public:
  using PrintoutSink::Channel;
  using PrintoutSink::Service;
  void Channel(std::span<const std::uint8_t> bytes) override { WritePrinterChannel(bytes); }
  void Service(std::span<const std::uint8_t> bytes) override { SendPrinterBytes(bytes); }
  void Flush() override { FlushPrinterBytes(); }
};

}  // namespace

PrintoutSink& Lpt1() {
  // The object holds no state; its pending bytes are the same ones the free functions use.
  static Lpt1Printer printer;
  return printer;
}

}  // namespace paycalc
