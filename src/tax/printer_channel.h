// Printer output: the printer channel LPT1 (writes whose result is checked), the
// BIOS printer service (status, initialise, print bytes) and the device-error
// policy.
//
// Bytes for the service are collected and handed over in one piece at each flush,
// so a page costs a few dozen writes instead of one per byte. Every channel write
// first flushes what the service holds, so the bytes reach the printer in the
// order they were sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace paycalc {

// BIOS printer service functions.
inline constexpr std::uint8_t PrintCharFunction = 0;
inline constexpr std::uint8_t InitialiseFunction = 1;
inline constexpr std::uint8_t StatusFunction = 2;

// Opens the printer channel for the run. The host's printer destination is the
// channel, already raw: every byte reaches the printer unchanged.
void OpenPrinterChannel();

// Writes bytes to the printer channel, then checks the write: a failure ends the
// program at once with the error number as exit code and a one-line report.
void WritePrinterChannel(std::span<const std::uint8_t> bytes);
void WritePrinterChannel(std::initializer_list<std::uint8_t> bytes);

// One call of the BIOS printer service for printer (1 = LPT1): function 2 reads
// the status; function 1 initialises the port, with 1000 ms of waiting before and
// 2000 ms after. Returns the status byte.
std::uint8_t PrinterPortCall(std::uint8_t function, int printer);

// Hands each byte to the service for LPT1, first to last; the status is not
// examined and nothing can fail. The bytes go out at the next flush.
void SendPrinterBytes(std::span<const std::uint8_t> bytes);
void SendPrinterBytes(std::initializer_list<std::uint8_t> bytes);
// Hands over what SendPrinterBytes has collected, as one piece.
void FlushPrinterBytes();

// Where a printout's bytes go, each by the path the printer takes it on: the printer
// channel (a checked write) or the printer service (collected until Flush).
class PrintoutSink {
 public:
  virtual void Channel(std::span<const std::uint8_t> bytes) = 0;
  virtual void Service(std::span<const std::uint8_t> bytes) = 0;
  virtual void Flush() = 0;
  void Channel(std::initializer_list<std::uint8_t> bytes) { Channel({bytes.begin(), bytes.size()}); }
  void Service(std::initializer_list<std::uint8_t> bytes) { Service({bytes.begin(), bytes.size()}); }

 protected:
  ~PrintoutSink() = default;
};

// The printer on LPT1: WritePrinterChannel, SendPrinterBytes and FlushPrinterBytes.
PrintoutSink& Lpt1();

// Every byte appended to `bytes` in the order the printer would receive it, for a
// page made without a printer behind it.
class PrintoutBytes final : public PrintoutSink {
 public:
  explicit PrintoutBytes(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  using PrintoutSink::Channel;
  using PrintoutSink::Service;
  void Channel(std::span<const std::uint8_t> bytes) override { Append(bytes); }
  void Service(std::span<const std::uint8_t> bytes) override { Append(bytes); }
  void Flush() override {}

 private:
  void Append(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  std::vector<std::uint8_t>& bytes_;
};

}  // namespace paycalc
