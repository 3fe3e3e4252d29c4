// The printer as the system reaches it: the printer channel (raw byte writes whose
// result is checked) and the BIOS-like printer service (status byte, initialise,
// print bytes whose result is never examined).
//
// Status byte bits, as the BIOS reports them: 0x80 not busy, 0x40 acknowledge,
// 0x20 out of paper, 0x10 selected, 0x08 I/O error, 0x01 time-out.
//
// Device errors never prompt: a destination that cannot deliver bytes on the
// service path drops them and carries on, as a printer answered "Ignore" would.
// Only a channel write can fail, and its caller then stops the program. A
// destination that is gone for good (its reader went away, or it took no byte for
// the stall limit) fails every channel write after that, so the page stops at its
// next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace paycalc {

namespace PrinterStatus {
inline constexpr std::uint8_t NotBusy = 0x80;
inline constexpr std::uint8_t Acknowledge = 0x40;
inline constexpr std::uint8_t OutOfPaper = 0x20;
inline constexpr std::uint8_t Selected = 0x10;
inline constexpr std::uint8_t IoError = 0x08;
inline constexpr std::uint8_t TimeOut = 0x01;
// What an idle printer with paper reports.
inline constexpr std::uint8_t Ready = NotBusy | Selected;
// What a port reports when nothing answers on it: not selected, timed out.
inline constexpr std::uint8_t NoAnswer = TimeOut;

// How every printer check reads the byte: only selected, I/O error and out of paper
// count; busy, acknowledge and time-out say nothing about whether a page may start.
constexpr bool NotReady(std::uint8_t status) { return (status & Selected) == 0 || (status & IoError) != 0; }
constexpr bool PaperOut(std::uint8_t status) { return (status & OutOfPaper) != 0; }

// The printer check before a page, the one the dialogue and a batch print job both
// make: the status; when it is not ready, wait 1000 ms, initialise, wait 2000 ms and
// the status once more. Gives the status the check ends with. `printer` has
// Status() and Initialise(); wait(ms) lets the time pass.
template <class Printer, class Wait>
std::uint8_t CheckedStatus(Printer& printer, Wait&& wait) {
  std::uint8_t status = printer.Status();
  if (NotReady(status)) {
    wait(1000);
    printer.Initialise();
    wait(2000);
    status = printer.Status();
  }
  return status;
}
}  // namespace PrinterStatus

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // BIOS read-status. Costs at most one driver query.
  virtual std::uint8_t Status() = 0;
  // BIOS initialise-port; returns the status afterwards. The caller does the waits.
  virtual std::uint8_t Initialise() = 0;
  // BIOS print of each byte, first to last, handed over as one piece (one system
  // call where the destination has one). Never fails: undeliverable bytes are lost.
  virtual void PrintBytes(const std::uint8_t* bytes, std::size_t count) = 0;
  // Printer channel write: 0 on success, or the host's error number.
  virtual int Write(const std::uint8_t* bytes, std::size_t count) = 0;
  // The destination as the user named it (file:PATH, ...), for reports; "" when
  // there is nothing to add to the printer's own name.
  virtual std::string Name() const { return {}; }
  // True for a printer attached to this machine (a device node), whose port may
  // need its settling time after an initialisation; false for files, spoolers
  // and the page renderer.
  virtual bool RealDevice() const { return false; }
};

// A printer that is always ready and drops every byte.
class NullPrinter final : public PrinterPort {
 public:
  std::uint8_t Status() override { return PrinterStatus::Ready; }
  std::uint8_t Initialise() override { return PrinterStatus::Ready; }
  void PrintBytes(const std::uint8_t*, std::size_t) override {}
  int Write(const std::uint8_t*, std::size_t) override { return 0; }
};

// The printer a host hands out: the one it was given, or, while it has none, one
// that is always ready and drops every byte. The hosts keep it the same way.
class PrinterSlot {
 public:
  PrinterSlot() = default;
  PrinterSlot(const PrinterSlot&) = delete;
  PrinterSlot& operator=(const PrinterSlot&) = delete;
  void Set(PrinterPort* printer) { printer_ = printer ? printer : &none_; }
  PrinterPort& Get() const { return *printer_; }

 private:
  NullPrinter none_;
  PrinterPort* printer_ = &none_;
};

}  // namespace paycalc
