// A host that only has a screen: pages drawn without the dialogue (a staff list
// printed in one go) are drawn on it. Nothing is shown, no tone sounds and no clock
// is waited on; there are no keys, files or printer behind it.
#pragma once

#include <cerrno>
#include <stdexcept>

#include "platform/host.h"

namespace paycalc {

class OffscreenHost final : public Host {
 public:
  // A 640x480 screen in its power-on state.
  OffscreenHost() { EnterGraphics(640, 480); }
  // Who is told of the glyphs drawn from now on (nullptr: nobody).
  void ObserveGlyphs(TextObserver* observer) { glyphObserver_ = observer; }

  bool MonochromeAdapter() const override { return false; }
  // Drawing never waits for a key; one that did would wait for ever.
  void Pump(bool block, int) override {
    if (block) throw std::logic_error("a page drawn without a screen waited for a key");
  }
  void Tone(int) override {}
  void Silence() override {}
  void Delay(int) override {}
  void DelayUntilKey(int) override {}
  TimeOfDay Clock() override { return {}; }
  CalendarDate Today() override { return {}; }
  FileData ReadFile(const std::string&, std::size_t) override {
    FileData none;
    none.error = ENOENT;
    return none;
  }
  PrinterPort& Printer() override { return printer_; }

 private:
  NullPrinter printer_;
};

}  // namespace paycalc
