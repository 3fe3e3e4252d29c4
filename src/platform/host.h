// The seam between the system and the machine it runs on.
//
// The system's code is blocking and modal: it waits for keys, waits milliseconds
// and polls the keyboard exactly as it would on a PC. Every such call goes through
// the installed Host, which on each call also does its own housekeeping (the window
// host handles window events and presents the screen when it changed; the headless
// host moves its virtual clock and feeds its key script).
//
// Nothing above src/platform/ talks to SDL, the file system, a device or the C
// library's clock directly: it calls the functions in platform.h, which forward to
// the installed Host.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common/civil_time.h"
#include "graphics/framebuffer.h"
#include "graphics/text_observer.h"
#include "keys/keys.h"
#include "platform/pause_policy.h"
#include "platform/printer_port.h"

namespace paycalc {

// A file read at once. error is 0 or the host's error number (ENOENT 2, ...).
// length is the file's length: for a plain file what the file system says, which
// can be more than was read; for a pipe or device the bytes read.
struct FileData {
  int error = 0;
  std::vector<std::uint8_t> bytes;
  std::uint64_t length = 0;
  bool plainFile = true;   // false for a pipe, a device or a socket
  std::string lookedIn{};  // where a file not found was looked for, when in more than one place
};

// The BIOS-like keyboard buffer: keystrokes as (character, scan code) pairs, plus the
// second byte of an extended key that has been read one byte at a time.
class KeyBuffer {
 public:
  bool Empty() const { return keys_.empty() && !pendingScan_; }
  void Push(KeyStroke key) { keys_.push_back(key); }
  std::size_t Size() const { return keys_.size(); }
  // Removes the oldest keystroke. Precondition: !keys_.empty().
  KeyStroke Pop();
  bool HasStroke() const { return !keys_.empty(); }
  // Byte reading: an extended key (character 0) gives 0 now and its scan code on the
  // next byte read.
  bool HasPendingScan() const { return pendingScan_; }
  std::uint8_t TakePendingScan();
  void SetPendingScan(std::uint8_t scan);
  void Clear();

 private:
  std::deque<KeyStroke> keys_;
  bool pendingScan_ = false;
  std::uint8_t scan_ = 0;
};

// Which layout the keys type in, while a free-text field is being edited: the
// program's own Thai layout or plain US typing; None outside such a field.
enum class TypingLayout { None, Thai, Plain };

class Host {
 public:
  virtual ~Host() = default;

  Framebuffer& Screen() { return screen_; }
  KeyBuffer& Keys() { return keys_; }
  // How the fixed waits of the program last (pause_policy.h); the reference timing
  // unless set.
  const PausePolicy& Pauses() const { return pauses_; }
  void SetPauses(PausePolicy pauses) { pauses_ = pauses; }

  // True when the display is the 720x348 monochrome adapter.
  virtual bool MonochromeAdapter() const = 0;
  // Enter graphics mode: InitDisplay sizes the screen. Leaving it at the end of the
  // run is the host's own business (the window closes as the process ends).
  virtual void EnterGraphics(int width, int height);

  // Handles outside events and fills the key buffer. block: wait up to timeoutMs
  // for something to happen (a key, or the time running out); otherwise just look.
  // The headless host ends the run here (ProgramEnd) when its script is used up and
  // the program blocks for a key.
  virtual void Pump(bool block, int timeoutMs) = 0;

  // Speaker: a square wave of hz until Silence.
  virtual void Tone(int hz) = 0;
  virtual void Silence() = 0;

  // Time. Delay pumps events while it waits, so the window stays alive.
  virtual void Delay(int ms) = 0;
  // As Delay, but ends early as soon as a key is waiting (it may take one from the
  // outside world); the key stays in the buffer.
  virtual void DelayUntilKey(int ms) = 0;
  virtual TimeOfDay Clock() = 0;
  virtual CalendarDate Today() = 0;

  // Files, opened for reading only and without waiting; at most maxBytes are read,
  // so a device or an endless file costs no more than that.
  virtual FileData ReadFile(const std::string& name, std::size_t maxBytes) = 0;

  // The free-text field's layout changed (or the field ended: None). The screen
  // never shows it; a window host may say it beside the screen.
  virtual void ShowTypingLayout(TypingLayout layout) { typingLayout_ = layout; }
  TypingLayout ShownTypingLayout() const { return typingLayout_; }

  // The choice a menu highlights, by the box it is drawn in (x2 < x1: none). The
  // screen shows it only by a bevel; a host mirroring the screen as text says which.
  virtual void ShowHighlightedChoice(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
  // Whether the screen reads the print key (Ctrl-P) now; the browser host leaves
  // the key to the browser's own print otherwise.
  virtual void ShowPrintKeyRead(bool /*reading*/) {}

  // The printer behind the printer channel and the BIOS printer service.
  virtual PrinterPort& Printer() = 0;

  // Who is told of the glyphs drawn; none unless the host mirrors its screen.
  TextObserver* GlyphObserver() const { return glyphObserver_; }

 protected:
  Framebuffer screen_;
  KeyBuffer keys_;
  PausePolicy pauses_;
  TypingLayout typingLayout_ = TypingLayout::None;
  TextObserver* glyphObserver_ = nullptr;
};

// Thrown to end the program from anywhere: the window closed, the key script used
// up, an I/O stop, the normal exit. main() catches it and returns code.
struct ProgramEnd {
  int code = 0;
};

}  // namespace paycalc
