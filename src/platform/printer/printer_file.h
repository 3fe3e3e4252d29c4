// file:PATH: the raw stream appended to a file. Always ready.
#pragma once

#include <memory>
#include <string>

#include "platform/printer_port.h"

namespace paycalc {

class FilePrinter final : public PrinterPort {
 public:
  // Opens path for appending (created when missing); nothing on failure, with the
  // reason in error.
  static std::unique_ptr<FilePrinter> Open(const std::string& path, std::string& error);
  ~FilePrinter() override;

  std::uint8_t Status() override { return PrinterStatus::Ready; }
  std::uint8_t Initialise() override { return PrinterStatus::Ready; }
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override;
  int Write(const std::uint8_t* bytes, std::size_t count) override;

 private:
  explicit FilePrinter(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Writes all bytes to fd, going on after interruptions and partial writes; 0 or
// the error number.
int WriteAllBytes(int fd, const std::uint8_t* bytes, std::size_t count);

}  // namespace paycalc
