// The browser host: the program running in a web page, built with emscripten.
//
// The screen is drawn onto the page's canvas where it changed (the page scales the
// canvas by a whole factor, pixels kept sharp); keys come from the browser by
// physical position (KeyboardEvent.code) through the same key table as the window
// host; the speaker is a square wave on the page's Web Audio clock, each change
// scheduled at its exact moment; waits sleep in the browser's event loop (the
// blocking calls yield through asyncify) and wake at once for a key. Leaving the
// page ends the program as closing the window does. The texts drawn are kept as
// text (ScreenText) and handed to the page with each frame, for assistive
// technology. The JavaScript half is web_host.js.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/screen_text.h"
#include "platform/host.h"

namespace paycalc {

struct WebOptions {
  bool mono = false;
};

class WebHost final : public Host {
 public:
  explicit WebHost(WebOptions options);
  ~WebHost() override;

  void SetPrinter(PrinterPort* printer) { printer_.Set(printer); }

  bool MonochromeAdapter() const override { return options_.mono; }
  void EnterGraphics(int width, int height) override;
  void Pump(bool block, int timeoutMs) override;
  void Tone(int hz) override;
  void Silence() override;
  void Delay(int ms) override;
  void DelayUntilKey(int ms) override;
  TimeOfDay Clock() override;
  CalendarDate Today() override;
  FileData ReadFile(const std::string& name, std::size_t maxBytes) override;
  PrinterPort& Printer() override { return printer_.Get(); }
  // The page's keyboard shows the legends of the layout a field types in.
  void ShowTypingLayout(TypingLayout layout) override;
  // The page marks the highlighted choice in its text of the screen.
  void ShowHighlightedChoice(int x1, int y1, int x2, int y2) override;
  // Ctrl+P is the program's only while a screen reads it; else the browser prints.
  void ShowPrintKeyRead(bool reading) override { printKeyRead_ = reading; }

  // A key from the browser (its KeyboardEvent fields); true when the program takes
  // it, so the browser must not act on it. Keys the program never reads (Tab, F2 to
  // F10, Ctrl with anything but P, Ctrl+P where the screen does not read it, Meta)
  // are left to the browser, and so is Alt with a key unless a free-text field
  // types in its plain layout and altKeyRead says that scan code gives a glyph there.
  bool KeyFromBrowser(const char* code, const char* key, bool shift, bool ctrl, bool alt, bool meta);
  void SetAltKeyRead(std::function<bool(std::uint8_t scan)> altKeyRead) { altKeyRead_ = std::move(altKeyRead); }

 private:
  void Present();
  void PresentTexts();
  void EndIfLeaving();
  // The present moment on the page's clock in ms; a call soon after a wait ended
  // or a tone changed counts as made then, so back-to-back waits and tones keep
  // exact time between them.
  double Moment() const;

  WebOptions options_;
  PrinterSlot printer_;
  std::vector<std::uint8_t> shown_;  // the pixels on the canvas
  std::uint8_t shownBackground_ = 0;
  std::uint64_t presented_ = ~0ULL;
  bool redraw_ = true;
  std::vector<std::uint8_t> rgba_;  // the changed rectangle being handed over
  double lastMark_ = -1;            // the end of the last wait or the last tone change
  bool sounding_ = false;           // a tone is on
  ScreenText texts_{screen_};
  std::string textsShown_;  // what the page was last told
  std::function<bool(std::uint8_t)> altKeyRead_;
  bool printKeyRead_ = false;
};

}  // namespace paycalc
