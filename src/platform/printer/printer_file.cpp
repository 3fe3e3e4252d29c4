/*
 * Appends the printer stream to a path through a PrinterLink, whose connection alone decides the
 * status. WriteAllBytes stands apart from the class and serves plain descriptors, such as the
 * in-memory job of CupsPrinter.
 */
#include "platform/printer/printer_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace paycalc {

int WriteAllBytes(int fd, const std::uint8_t* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // If 4 of 10 bytes are taken, the next call offers the remaining 6. There is no stall limit
    // here, and EAGAIN is returned as an error.
    const ssize_t n = write(fd, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

FilePrinter::FilePrinter(const std::string& path, int stallLimitMs)
    : path_(path), link_(path, O_WRONLY | O_CREAT | O_APPEND, stallLimitMs) {}

Result<std::unique_ptr<FilePrinter>> FilePrinter::Open(const std::string& path, int stallLimitMs) {
  std::unique_ptr<FilePrinter> printer(new FilePrinter(path, stallLimitMs));
  // A pipe without a reader passes as 0 and connects later.
  if (const int error = printer->link_.Open(); error != 0)
    return Failure{error, "cannot open " + path + " for the printer stream: " + std::strerror(error)};
  return printer;
}

std::uint8_t FilePrinter::Status() { return link_.Connected() ? PrinterStatus::Ready : PrinterStatus::NoAnswer; }

void FilePrinter::PrintBytes(const std::uint8_t* bytes, std::size_t count) { link_.Write(bytes, count); }

int FilePrinter::Write(const std::uint8_t* bytes, std::size_t count) { return link_.Write(bytes, count); }

}  // namespace paycalc
