/*
 * Drives a printer's device node through a PrinterLink. The device's major number tells which
 * kernel driver is behind it, and that picks the reset request and the translation of the status
 * bits. The link may still be unconnected after opening, so the kind can be settled later, when
 * the status is asked for.
 */
#include "platform/printer/printer_device.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace paycalc {
namespace {

constexpr unsigned ParallelPrinterMajor = 6;
constexpr unsigned UsbPrinterMajor = 180;
// The USB printer class driver's soft reset (its own ioctl number).
constexpr unsigned long UsbSoftReset = _IOC(_IOC_NONE, 'P', 7, 0);

// A named pipe is no character device and ends up as Other, which gets no driver requests.
PrinterDeviceKind KindOf(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return PrinterDeviceKind::Other;
  if (major(info.st_rdev) == ParallelPrinterMajor) return PrinterDeviceKind::Parallel;
  if (major(info.st_rdev) == UsbPrinterMajor) return PrinterDeviceKind::Usb;
  return PrinterDeviceKind::Other;
}

}  // namespace

DevicePrinter::DevicePrinter(const std::string& path, int stallLimitMs)
    : path_(path), link_(path, O_WRONLY, stallLimitMs) {}

Result<std::unique_ptr<DevicePrinter>> DevicePrinter::Open(const std::string& path, int stallLimitMs) {
  struct stat info {};
  // A failed stat is not reported here: the open below gives the error number.
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    return Failure{0, "device:" + path + " is a plain file, not a printer device; use file:" + path +
                          " to append the printer stream to it"};
  }
  std::unique_ptr<DevicePrinter> printer(new DevicePrinter(path, stallLimitMs));
  if (const int error = printer->link_.Open(); error != 0)
    return Failure{error, "cannot open the printer device " + path + ": " + std::strerror(error)};
  // Open also returns 0 while nobody is there yet; there is then no descriptor to examine.
  if (printer->link_.Fd() >= 0) printer->kind_ = KindOf(printer->link_.Fd());
  return printer;
}

std::uint8_t DevicePrinter::Status() {
  if (!link_.Connected()) return PrinterStatus::NoAnswer;
  if (kind_ == PrinterDeviceKind::Other) kind_ = KindOf(link_.Fd());
  int status = 0;
  if (kind_ == PrinterDeviceKind::Other || ioctl(link_.Fd(), LPGETSTATUS, &status) != 0) return PrinterStatus::Ready;
  // With paper and no error, a parallel status of 0xD8 gives 0x90, and so does a USB status of
  // 0x18.
  return kind_ == PrinterDeviceKind::Usb ? BiosStatusFromUsb(status) : BiosStatusFromParallel(status);
}

std::uint8_t DevicePrinter::Initialise() {
  if (!link_.Connected()) return PrinterStatus::NoAnswer;
  // The results are not checked; the caller learns the outcome from the status that follows.
  if (kind_ == PrinterDeviceKind::Parallel) ioctl(link_.Fd(), LPRESET);
  if (kind_ == PrinterDeviceKind::Usb) ioctl(link_.Fd(), UsbSoftReset);
  return Status();
}

void DevicePrinter::PrintBytes(const std::uint8_t* bytes, std::size_t count) { link_.Write(bytes, count); }

int DevicePrinter::Write(const std::uint8_t* bytes, std::size_t count) { return link_.Write(bytes, count); }

}  // namespace paycalc
