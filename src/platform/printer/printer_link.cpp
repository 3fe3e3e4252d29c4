#include "platform/printer/printer_link.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/platform.h"

namespace paycalc {
namespace {

// Open errors that mean "nobody is there yet": a pipe without a reader, a device
// without its hardware or busy with another program.
bool NoReaderYet(int error) { return error == ENXIO || error == ENODEV || error == EAGAIN || error == EBUSY; }

std::int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int WriteWithStallLimit(int fd, const std::uint8_t* bytes, std::size_t count, int stallLimitMs) {
  std::size_t done = 0;
  auto lastProgress = std::chrono::steady_clock::now();
  bool pollSaidRoom = false;
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      lastProgress = std::chrono::steady_clock::now();
      pollSaidRoom = false;
      continue;
    }
    // An end signal stops the wait at once: the program is to end, not to finish the page.
    if (ProgramEndRequested()) return EINTR;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    const std::int64_t waited = ElapsedMs(lastProgress);
    if (waited >= stallLimitMs) return ETIMEDOUT;
    // A driver without a poll of its own always says there is room: pause instead
    // of spinning.
    if (pollSaidRoom) ::poll(nullptr, 0, 10);
    pollfd room{fd, POLLOUT, 0};
    const int slice = static_cast<int>(std::min<std::int64_t>(100, stallLimitMs - waited));
    pollSaidRoom = ::poll(&room, 1, slice) > 0;
    if (ProgramEndRequested()) return EINTR;
  }
  return 0;
}

PrinterLink::PrinterLink(std::string path, int openFlags, int stallLimitMs)
    : path_(std::move(path)), openFlags_(openFlags), stallLimitMs_(stallLimitMs) {}

PrinterLink::~PrinterLink() {
  if (fd_ >= 0) ::close(fd_);
}

int PrinterLink::TryOpen() {
  // With O_NONBLOCK a pipe without a reader fails with ENXIO instead of holding the program up;
  // the mode counts only when the flags include O_CREAT.
  const int fd = ::open(path_.c_str(), openFlags_ | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return errno;
  fd_ = fd;
  return 0;
}

int PrinterLink::Open() {
  const int error = TryOpen();
  return NoReaderYet(error) ? 0 : error;
}

bool PrinterLink::Connected() {
  if (fd_ < 0 && failed_ == 0) TryOpen();
  return fd_ >= 0;
}

int PrinterLink::Write(const std::uint8_t* bytes, std::size_t count) {
  if (failed_ != 0) return failed_;
  if (count == 0) return 0;
  // ENXIO is not stored in failed_, so a later write can still succeed once a reader is there.
  if (!Connected()) return ENXIO;
  failed_ = WriteWithStallLimit(fd_, bytes, count, stallLimitMs_);
  return failed_;
}

}  // namespace paycalc
