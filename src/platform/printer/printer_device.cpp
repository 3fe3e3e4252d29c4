#include "platform/printer/printer_device.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printer/printer_file.h"

namespace paycalc {
namespace {

constexpr unsigned ParallelPrinterMajor = 6;
constexpr unsigned UsbPrinterMajor = 180;
// The USB printer class driver's soft reset (its own ioctl number).
constexpr unsigned long UsbSoftReset = _IOC(_IOC_NONE, 'P', 7, 0);

PrinterDeviceKind KindOf(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return PrinterDeviceKind::Other;
  if (major(info.st_rdev) == ParallelPrinterMajor) return PrinterDeviceKind::Parallel;
  if (major(info.st_rdev) == UsbPrinterMajor) return PrinterDeviceKind::Usb;
  return PrinterDeviceKind::Other;
}

}  // namespace

std::unique_ptr<DevicePrinter> DevicePrinter::Open(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot open the printer device " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<DevicePrinter>(new DevicePrinter(fd, KindOf(fd)));
}

DevicePrinter::~DevicePrinter() { close(fd_); }

std::uint8_t DevicePrinter::Status() {
  int status = 0;
  if (kind_ == PrinterDeviceKind::Other || ioctl(fd_, LPGETSTATUS, &status) != 0) return PrinterStatus::Ready;
  return kind_ == PrinterDeviceKind::Usb ? BiosStatusFromUsb(status) : BiosStatusFromParallel(status);
}

std::uint8_t DevicePrinter::Initialise() {
  if (kind_ == PrinterDeviceKind::Parallel) ioctl(fd_, LPRESET);
  if (kind_ == PrinterDeviceKind::Usb) ioctl(fd_, UsbSoftReset);
  return Status();
}

void DevicePrinter::PrintBytes(const std::uint8_t* bytes, std::size_t count) { WriteAllBytes(fd_, bytes, count); }

int DevicePrinter::Write(const std::uint8_t* bytes, std::size_t count) { return WriteAllBytes(fd_, bytes, count); }

}  // namespace paycalc
