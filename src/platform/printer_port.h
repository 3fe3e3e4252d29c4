// The printer as the system reaches it: the printer channel (raw byte writes) and
// the BIOS-like printer service (status byte, initialise, print one byte).
//
// Status byte bits, as the BIOS reports them: 0x80 not busy, 0x40 acknowledge,
// 0x20 out of paper, 0x10 selected, 0x08 I/O error, 0x01 time-out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace paycalc {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual std::uint8_t Status() = 0;
  virtual std::uint8_t Initialise() = 0;
  // BIOS print-one-byte; returns the status afterwards.
  virtual std::uint8_t PrintByte(std::uint8_t byte) = 0;
  // Printer channel write: 0 on success, or the host's error number.
  virtual int Write(const std::uint8_t* bytes, std::size_t count) = 0;
};

// A printer that is always ready and drops every byte.
class NullPrinter final : public PrinterPort {
 public:
  std::uint8_t Status() override { return 0x90; }
  std::uint8_t Initialise() override { return 0x90; }
  std::uint8_t PrintByte(std::uint8_t) override { return 0x90; }
  int Write(const std::uint8_t*, std::size_t) override { return 0; }
};

}  // namespace paycalc
