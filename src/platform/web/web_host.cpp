#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include "graphics/shown_colour.h"
#include "keys/key_positions.h"
#include "platform/local_time.h"
#include "platform/posix_files.h"
#include "platform/web/web_page.h"

namespace paycalc {
namespace {

// Browsers wake a timer a few milliseconds late, and much later when the page is
// busy, and starting a sound takes the page a moment; a call closer than this to
// the end of the last wait or the last tone change counts as made at that moment,
// so a note lasts what the program asked for however late the page woke.
constexpr double WakeSlackMs = 250;

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* host) {
  return static_cast<WebHost*>(host)->KeyFromBrowser(event->code, event->key, event->shiftKey, event->ctrlKey,
                                                     event->altKey, event->metaKey);
}

bool TypesADigitWithNumLock(PhysKey key) {
  switch (key) {
    case PhysKey::Kp0:
    case PhysKey::Kp1:
    case PhysKey::Kp2:
    case PhysKey::Kp3:
    case PhysKey::Kp4:
    case PhysKey::Kp5:
    case PhysKey::Kp6:
    case PhysKey::Kp7:
    case PhysKey::Kp8:
    case PhysKey::Kp9:
    case PhysKey::KpPeriod: return true;
    default: return false;
  }
}

// Keys whose browser action stays: the program reads none of them on any screen
// (F11 and F12 have no place on the PC keyboard it reads and never come here), and
// Ctrl+P only where the screen reads the print key.
bool LeftToTheBrowser(PhysKey key, bool ctrl, bool meta, bool printKeyRead) {
  if (meta) return true;
  if (ctrl) return key != PhysKey::P || !printKeyRead;
  switch (key) {
    case PhysKey::Tab:
    case PhysKey::F2:
    case PhysKey::F3:
    case PhysKey::F4:
    case PhysKey::F5:
    case PhysKey::F6:
    case PhysKey::F7:
    case PhysKey::F8:
    case PhysKey::F9:
    case PhysKey::F10: return true;
    default: return false;
  }
}

}  // namespace

WebHost::WebHost(WebOptions options) : options_(options) {
  glyphObserver_ = &texts_;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKeyDown);
}

WebHost::~WebHost() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  paycalc_web_tone(emscripten_get_now(), 0);
}

bool WebHost::KeyFromBrowser(const char* code, const char* key, bool shift, bool ctrl, bool alt, bool meta) {
  const auto position = KeyAtCode(code);
  if (!position) return false;
  if (LeftToTheBrowser(*position, ctrl, meta, printKeyRead_)) return false;
  if (alt && !(ShownTypingLayout() == TypingLayout::Plain && altKeyRead_ &&
               altKeyRead_(static_cast<std::uint8_t>(*position)))) {
    return false;
  }
  // The browser does not report the lock keys' state; the character its layout
  // made shows it: a keypad key typing a digit has NumLock on, a letter key typing
  // a capital without Shift (or a small letter with it) has CapsLock on.
  const std::string_view typed = key;
  Modifiers mods;
  mods.shift = shift;
  mods.ctrl = ctrl;
  mods.alt = alt;
  if (TypesADigitWithNumLock(*position)) {
    mods.numLock = typed.size() == 1 && (std::isdigit(static_cast<unsigned char>(typed[0])) || typed[0] == '.');
  }
  if (typed.size() == 1 && std::isalpha(static_cast<unsigned char>(typed[0])) && !ctrl && !alt) {
    mods.capsLock = (std::isupper(static_cast<unsigned char>(typed[0])) != 0) != shift;
  }
  if (const auto stroke = TranslatePhysical(*position, mods)) {
    keys_.Push(*stroke);
    paycalc_web_key_taken();
  }
  return true;
}

void WebHost::EnterGraphics(int width, int height) {
  Host::EnterGraphics(width, height);
  texts_.Clear();
  paycalc_web_screen(width, height);
  redraw_ = true;
  Present();
}

void WebHost::Present() {
  if (presented_ == screen_.Generation() && !redraw_) return;
  const int width = screen_.Width();
  const int height = screen_.Height();
  const std::vector<std::uint8_t>& pixels = screen_.Pixels();
  if (shown_.size() != pixels.size() || shownBackground_ != screen_.Background()) redraw_ = true;
  int x1 = 0, y1 = 0, x2 = width - 1, y2 = height - 1;
  if (!redraw_) {
    // The smallest rectangle holding every pixel that differs from the canvas.
    x1 = width, y1 = height, x2 = -1, y2 = -1;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* now = pixels.data() + static_cast<std::size_t>(y) * width;
      const std::uint8_t* was = shown_.data() + static_cast<std::size_t>(y) * width;
      if (std::memcmp(now, was, static_cast<std::size_t>(width)) == 0) continue;
      int first = 0, last = width - 1;
      while (now[first] == was[first]) ++first;
      while (now[last] == was[last]) --last;
      x1 = std::min(x1, first);
      x2 = std::max(x2, last);
      y1 = std::min(y1, y);
      y2 = y;
    }
  }
  presented_ = screen_.Generation();
  redraw_ = false;
  if (x2 < x1) return;
  std::array<std::uint32_t, 16> colours{};
  for (std::uint8_t i = 0; i < 16; ++i) colours[i] = ShownColour(screen_, options_.mono, i);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  rgba_.resize(static_cast<std::size_t>(w) * h * 4);
  std::uint8_t* out = rgba_.data();
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const std::uint32_t rgb = colours[pixels[static_cast<std::size_t>(y) * width + x] & 15];
      *out++ = static_cast<std::uint8_t>(rgb >> 16);
      *out++ = static_cast<std::uint8_t>(rgb >> 8);
      *out++ = static_cast<std::uint8_t>(rgb);
      *out++ = 255;
    }
  }
  paycalc_web_draw(rgba_.data(), x1, y1, w, h);
  shown_ = pixels;
  shownBackground_ = screen_.Background();
  PresentTexts();
}

void WebHost::PresentTexts() {
  std::string lines = RunsAsLines(texts_.Runs());
  if (lines == textsShown_) return;
  textsShown_ = std::move(lines);
  paycalc_web_texts(textsShown_.c_str());
}

void WebHost::EndIfLeaving() {
  if (paycalc_web_leaving()) throw ProgramEnd{0};
}

void WebHost::Pump(bool block, int timeoutMs) {
  EndIfLeaving();
  Present();
  if (block && keys_.Empty()) {
    paycalc_web_wait(std::max(timeoutMs, 1));
    EndIfLeaving();
    Present();
  }
}

double WebHost::Moment() const {
  const double now = emscripten_get_now();
  if (lastMark_ >= 0 && now >= lastMark_ && now - lastMark_ <= WakeSlackMs) return lastMark_;
  return now;
}

void WebHost::Tone(int hz) {
  lastMark_ = Moment();
  sounding_ = hz > 0;
  paycalc_web_tone(lastMark_, hz);
}

void WebHost::Silence() {
  lastMark_ = Moment();
  sounding_ = false;
  paycalc_web_tone(lastMark_, 0);
}

void WebHost::Delay(int ms) {
  const double deadline = Moment() + std::max(ms, 0);
  // The tone that sounds now lasts at least this wait: its end goes to the audio
  // clock at once, so a page that stalls cannot stretch it. A change made when
  // the wait is over takes its place.
  if (sounding_) paycalc_web_tone_ends(deadline);
  Present();
  for (;;) {
    EndIfLeaving();
    const double left = deadline - emscripten_get_now();
    if (left <= 0) break;
    // Timers keep whole milliseconds; a key arriving wakes the wait early, and the
    // time left is waited again.
    paycalc_web_wait(static_cast<int>(std::ceil(left)));
    Present();
  }
  lastMark_ = deadline;
}

void WebHost::DelayUntilKey(int ms) {
  const double deadline = Moment() + std::max(ms, 0);
  Present();
  while (keys_.Empty()) {
    EndIfLeaving();
    const double left = deadline - emscripten_get_now();
    if (left <= 0) break;
    paycalc_web_wait(static_cast<int>(std::ceil(left)));
    Present();
  }
  lastMark_ = keys_.Empty() ? deadline : emscripten_get_now();
}

void WebHost::ShowTypingLayout(TypingLayout layout) {
  Host::ShowTypingLayout(layout);
  paycalc_web_layout(layout == TypingLayout::Plain ? 2 : layout == TypingLayout::Thai ? 1 : 0);
}

void WebHost::ShowHighlightedChoice(int x1, int y1, int x2, int y2) { paycalc_web_highlight(x1, y1, x2, y2); }

TimeOfDay WebHost::Clock() { return LocalTimeOfDay(); }

CalendarDate WebHost::Today() { return LocalToday(); }

FileData WebHost::ReadFile(const std::string& name, std::size_t maxBytes) {
  return ReadFileStartFromDisk(name, maxBytes);
}

}  // namespace paycalc
