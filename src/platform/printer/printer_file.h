// file:PATH: the raw stream appended to a file. Ready while it can be written: a
// named pipe without a reader is not selected until it has one.
#pragma once

#include <memory>
#include <string>

#include "common/result.h"
#include "platform/printer/printer_link.h"
#include "platform/printer_port.h"

namespace paycalc {

class FilePrinter final : public PrinterPort {
 public:
  // Opens path for appending (created when missing) without waiting; the failure
  // names the file.
  static Result<std::unique_ptr<FilePrinter>> Open(const std::string& path, int stallLimitMs);

  std::uint8_t Status() override;
  std::uint8_t Initialise() override { return Status(); }
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override;
  int Write(const std::uint8_t* bytes, std::size_t count) override;
  std::string Name() const override { return "file:" + path_; }

 private:
  FilePrinter(const std::string& path, int stallLimitMs);
  std::string path_;
  PrinterLink link_;
};

// Writes all bytes to fd, going on after interruptions and partial writes; 0 or
// the error number.
int WriteAllBytes(int fd, const std::uint8_t* bytes, std::size_t count);

}  // namespace paycalc
