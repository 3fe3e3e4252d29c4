// A printer for tests: its status follows a script, it keeps every byte it is
// given, and a channel write can be made to fail with a chosen error number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/printer_port.h"

namespace paycalc {

class ScriptedPrinter final : public PrinterPort {
 public:
  // One piece handed over: through the channel (Write) or the service (PrintBytes).
  struct Piece {
    bool channel = false;
    std::size_t offset = 0;  // where its bytes start in Received()
    std::size_t count = 0;
  };

  // Always ready unless told otherwise.
  ScriptedPrinter() = default;
  // Each status read takes the next byte of the sequence; the last one repeats.
  explicit ScriptedPrinter(std::vector<std::uint8_t> statuses);
  // Reports fault for the first checks status reads, then ready.
  static ScriptedPrinter ReadyAfter(int checks, std::uint8_t fault);

  // Stands for a printer device attached to the machine rather than a file or spooler.
  void ActAsDevice(bool device) { device_ = device; }

  // Channel writes from the (after + 1)-th on fail with errorNumber.
  void FailWritesWith(int errorNumber, int after = 0);

  // Recorders.
  const std::vector<std::uint8_t>& Received() const { return received_; }
  const std::vector<Piece>& Pieces() const { return pieces_; }
  int StatusReads() const { return statusReads_; }
  int Initialisations() const { return initialisations_; }

  std::uint8_t Status() override;
  std::uint8_t Initialise() override;
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override;
  int Write(const std::uint8_t* bytes, std::size_t count) override;
  bool RealDevice() const override { return device_; }

 private:
  void Keep(bool channel, const std::uint8_t* bytes, std::size_t count);

  std::vector<std::uint8_t> statuses_{PrinterStatus::Ready};
  std::size_t nextStatus_ = 0;
  std::vector<std::uint8_t> received_;
  std::vector<Piece> pieces_;
  int statusReads_ = 0;
  int initialisations_ = 0;
  int channelWrites_ = 0;
  int failErrno_ = 0;
  int failAfter_ = 0;
  bool device_ = false;
};

}  // namespace paycalc
