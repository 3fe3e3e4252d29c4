#include "platform/printer/printer_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace paycalc {

int WriteAllBytes(int fd, const std::uint8_t* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = write(fd, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::unique_ptr<FilePrinter> FilePrinter::Open(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = "cannot open " + path + " for the printer stream: " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<FilePrinter>(new FilePrinter(fd));
}

FilePrinter::~FilePrinter() { close(fd_); }

void FilePrinter::PrintBytes(const std::uint8_t* bytes, std::size_t count) { WriteAllBytes(fd_, bytes, count); }

int FilePrinter::Write(const std::uint8_t* bytes, std::size_t count) { return WriteAllBytes(fd_, bytes, count); }

}  // namespace paycalc
