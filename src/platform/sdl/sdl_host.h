// The window host: a resizable SDL2 window that shows the screen at the largest
// whole scale that fits (see sdl_picture.h), the speaker as a square
// wave on the audio device (each tone change at its exact sample, see
// sdl_speaker.h), the PC keyboard from physical keys, real time. Setting
// PAYCALC_LATENCY_TRACE=FILE records its frame timing (see sdl_trace.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"

namespace paycalc {

struct SdlOptions {
  bool mono = false;
  int scale = 0;        // whole window scale; 0: the largest that fits the display
  bool smooth = false;  // fill the window keeping the proportions, not in whole steps
  bool fullscreen = false;
  std::string title = "paycalc";
  std::vector<std::string> dataFolders;  // where files missing from the current directory are looked for
};

class SdlHost final : public Host {
 public:
  // Opens the window (and audio, when there is a device); nullptr and a reason when
  // no window can be opened.
  static std::unique_ptr<SdlHost> Open(const SdlOptions& options, std::string& error);
  ~SdlHost() override;

  void SetPrinter(PrinterPort* printer) { printer_.Set(printer); }

  // Shows text after the window's title for seconds, then the title alone again.
  void ShowNotice(const std::string& text, int seconds);
  // Tells the desktop that a printed page was kept as file (desktop_notices.h).
  void AnnouncePage(const std::string& file);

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
  // The title says "- Thai keys" or "- plain keys" while a free-text field is edited.
  void ShowTypingLayout(TypingLayout layout) override;

 private:
  struct Impl;
  explicit SdlHost(const SdlOptions& options);
  // Opens the audio device for the speaker if it is not open; false without one.
  bool OpenSpeaker();
  void CloseIdleSpeaker();
  void Present();
  void HandleEvents(int waitMs);
  void ToggleFullscreen();
  void UpdateTitle();
  // Waits until the deadline (performance-counter ticks), or a key when untilKey.
  void WaitUntil(std::uint64_t deadline, bool untilKey);
  // The host clock's present moment, in performance-counter ticks.
  std::uint64_t Moment();
  // Moment() for a tone change, which a wait right after it then counts from.
  std::uint64_t Mark();

  SdlOptions options_;
  std::unique_ptr<Impl> impl_;
  PrinterSlot printer_;
};

}  // namespace paycalc
