// The open file of a file: or device: printer destination. It is opened without
// waiting: a pipe or device that has no reader yet, or does not answer, is not
// connected, and is tried again each time the printer's status is asked for. Writes
// wait for the reader as long as it keeps taking bytes; a reader that goes away,
// or takes no byte for the stall limit, fails the write, and every write after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace paycalc {

// How long a page waits for a printer that takes no byte before it fails.
inline constexpr int DefaultPrinterStallMs = 30000;

class PrinterLink {
 public:
  // openFlags: the access flags of open(); non-blocking and close-on-exec are added.
  PrinterLink(std::string path, int openFlags, int stallLimitMs);
  ~PrinterLink();
  PrinterLink(const PrinterLink&) = delete;
  PrinterLink& operator=(const PrinterLink&) = delete;

  // The first open, at start-up: 0 when connected or waiting for a reader, or the
  // error number of a destination that cannot be opened at all.
  int Open();
  // True when connected; a link without a reader tries once more first.
  bool Connected();
  // The file while connected, else -1.
  int Fd() const { return fd_; }
  // Writes every byte: 0, or the error number (EPIPE: the reader went away;
  // ETIMEDOUT: no byte taken for the stall limit; ENXIO: not connected). After a
  // failure every write fails at once with the same number.
  int Write(const std::uint8_t* bytes, std::size_t count);

 private:
  int TryOpen();

  std::string path_;
  int openFlags_ = 0;
  int stallLimitMs_ = DefaultPrinterStallMs;
  int fd_ = -1;
  int failed_ = 0;
};

// Writes all bytes to a non-blocking fd, waiting for room as long as bytes keep
// being taken: 0, the error number, or ETIMEDOUT after stallLimitMs without one;
// EINTR as soon as the program is asked to end (an end signal), however long the
// stall limit.
int WriteWithStallLimit(int fd, const std::uint8_t* bytes, std::size_t count, int stallLimitMs);

}  // namespace paycalc
