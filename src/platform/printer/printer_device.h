// device:PATH: a printer device (/dev/usb/lp0, /dev/lp0). The status byte comes
// from the driver's status query, mapped onto the BIOS layout; a device that does
// not answer it counts as ready. A device (or pipe) that cannot be opened yet
// without waiting is not selected until it can. A plain file is refused: writing
// from its start without cutting it would leave its old tail behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/result.h"
#include "platform/printer/printer_link.h"
#include "platform/printer_port.h"

namespace paycalc {

enum class PrinterDeviceKind { Parallel, Usb, Other };

// The parallel port's status register as the BIOS reports it: the BIOS inverts
// acknowledge and error, and bits 2..0 are not lines.
constexpr std::uint8_t BiosStatusFromParallel(int status) { return static_cast<std::uint8_t>((status & 0xF8) ^ 0x48); }
// A USB printer reports only paper empty, selected and not-error, in the parallel
// positions; it says nothing about busy, so bit 7 is taken as not busy.
constexpr std::uint8_t BiosStatusFromUsb(int status) {
  return static_cast<std::uint8_t>(((status & 0x38) ^ 0x08) | 0x80);
}

class DevicePrinter final : public PrinterPort {
 public:
  // Opens the device for writing without waiting; the failure names the device
  // (error number 0 for a plain file, which is not a device at all).
  static Result<std::unique_ptr<DevicePrinter>> Open(const std::string& path, int stallLimitMs);

  PrinterDeviceKind Kind() const { return kind_; }

  std::uint8_t Status() override;
  std::uint8_t Initialise() override;
  // Device errors on the service path lose the bytes and output goes on.
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override;
  int Write(const std::uint8_t* bytes, std::size_t count) override;
  std::string Name() const override { return "device:" + path_; }
  bool RealDevice() const override { return true; }

 private:
  DevicePrinter(const std::string& path, int stallLimitMs);
  std::string path_;
  PrinterLink link_;
  PrinterDeviceKind kind_ = PrinterDeviceKind::Other;
};

}  // namespace paycalc
