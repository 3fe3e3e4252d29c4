// device:PATH: a printer device (/dev/usb/lp0, /dev/lp0). The status byte comes
// from the driver's status query, mapped onto the BIOS layout; a device that does
// not answer it counts as ready.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/printer_port.h"

namespace paycalc {

enum class PrinterDeviceKind { Parallel, Usb, Other };

// The parallel port's status register as the BIOS reports it: the BIOS inverts
// acknowledge and error, and bits 2..0 are not lines.
constexpr std::uint8_t BiosStatusFromParallel(int status) {
  return static_cast<std::uint8_t>((status & 0xF8) ^ 0x48);
}
// A USB printer reports only paper empty, selected and not-error, in the parallel
// positions; it says nothing about busy, so bit 7 is taken as not busy.
constexpr std::uint8_t BiosStatusFromUsb(int status) {
  return static_cast<std::uint8_t>(((status & 0x38) ^ 0x08) | 0x80);
}

class DevicePrinter final : public PrinterPort {
 public:
  // Opens the device for writing; nothing on failure, with the reason in error.
  static std::unique_ptr<DevicePrinter> Open(const std::string& path, std::string& error);
  ~DevicePrinter() override;

  PrinterDeviceKind Kind() const { return kind_; }

  std::uint8_t Status() override;
  std::uint8_t Initialise() override;
  // Device errors on the service path lose the bytes and output goes on.
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override;
  int Write(const std::uint8_t* bytes, std::size_t count) override;

 private:
  DevicePrinter(int fd, PrinterDeviceKind kind) : fd_(fd), kind_(kind) {}
  int fd_ = -1;
  PrinterDeviceKind kind_ = PrinterDeviceKind::Other;
};

}  // namespace paycalc
