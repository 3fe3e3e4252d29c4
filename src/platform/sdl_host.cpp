/*
 * Runs the program's screen, keyboard, speaker and clock on SDL. Drawing goes from the framebuffer
 * through a 32-bit array and a texture to the window, and is skipped while the framebuffer's
 * generation is unchanged. Pump and Delay both present frames and handle events, so keys reach the
 * queue and the window stays responsive only while the program calls them. The tone is passed to
 * SDL's audio thread through one atomic value. Closing the window throws ProgramEnd out of
 * whichever call was handling events.
 */
#include "platform/sdl_host.h"

#include <SDL.h>
#include <sys/time.h>

#include <atomic>
#include <ctime>
#include <vector>

#include "platform/png_writer.h"
#include "platform/posix_files.h"

namespace paycalc {

// The audio callback holds a pointer to this structure, so it must outlive the audio device.
struct SdlHost::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_AudioDeviceID audio = 0;
  int sampleRate = 44100;
  // Written by the host thread and read by the audio thread; 0 is silence.
  std::atomic<int> toneHz{0};
  // Position in the current wave period, from 0 up to 1; only the audio callback touches it.
  double phase = 0;
  // Generation of the frame last shown; all ones is used to force the next Present to draw.
  std::uint64_t presented = ~0ULL;
  std::vector<std::uint32_t> argb;
  bool fullscreen = false;
};

namespace {

// The PC key each SDL scan code stands for (US layout, physical position).
std::optional<PhysKey> PhysicalKey(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    static constexpr PhysKey Letters[26] = {
        PhysKey::A, PhysKey::B, PhysKey::C, PhysKey::D, PhysKey::E, PhysKey::F, PhysKey::G,
        PhysKey::H, PhysKey::I, PhysKey::J, PhysKey::K, PhysKey::L, PhysKey::M, PhysKey::N,
        PhysKey::O, PhysKey::P, PhysKey::Q, PhysKey::R, PhysKey::S, PhysKey::T, PhysKey::U,
        PhysKey::V, PhysKey::W, PhysKey::X, PhysKey::Y, PhysKey::Z};
    return Letters[code - SDL_SCANCODE_A];
  }
  // SDL numbers these keys 1 to 9 and then 0, and PhysKey must list its digits in the same order
  // for the offset to hold. Key 4 is D1 plus 3.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) {
    return static_cast<PhysKey>(static_cast<int>(PhysKey::D1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
    return static_cast<PhysKey>(static_cast<int>(PhysKey::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    case SDL_SCANCODE_ESCAPE: return PhysKey::Esc;
    case SDL_SCANCODE_MINUS: return PhysKey::Minus;
    case SDL_SCANCODE_EQUALS: return PhysKey::Equals;
    case SDL_SCANCODE_BACKSPACE: return PhysKey::Backspace;
    case SDL_SCANCODE_TAB: return PhysKey::Tab;
    case SDL_SCANCODE_LEFTBRACKET: return PhysKey::LBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return PhysKey::RBracket;
    case SDL_SCANCODE_RETURN: return PhysKey::Enter;
    case SDL_SCANCODE_SEMICOLON: return PhysKey::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return PhysKey::Quote;
    case SDL_SCANCODE_GRAVE: return PhysKey::Grave;
    case SDL_SCANCODE_BACKSLASH: return PhysKey::Backslash;
    case SDL_SCANCODE_COMMA: return PhysKey::Comma;
    case SDL_SCANCODE_PERIOD: return PhysKey::Period;
    case SDL_SCANCODE_SLASH: return PhysKey::Slash;
    case SDL_SCANCODE_SPACE: return PhysKey::Space;
    case SDL_SCANCODE_KP_MULTIPLY: return PhysKey::KpStar;
    case SDL_SCANCODE_KP_MINUS: return PhysKey::KpMinus;
    case SDL_SCANCODE_KP_PLUS: return PhysKey::KpPlus;
    case SDL_SCANCODE_KP_DIVIDE: return PhysKey::KpSlash;
    case SDL_SCANCODE_KP_ENTER: return PhysKey::KpEnter;
    case SDL_SCANCODE_KP_PERIOD: return PhysKey::KpPeriod;
    case SDL_SCANCODE_KP_0: return PhysKey::Kp0;
    case SDL_SCANCODE_KP_1: return PhysKey::Kp1;
    case SDL_SCANCODE_KP_2: return PhysKey::Kp2;
    case SDL_SCANCODE_KP_3: return PhysKey::Kp3;
    case SDL_SCANCODE_KP_4: return PhysKey::Kp4;
    case SDL_SCANCODE_KP_5: return PhysKey::Kp5;
    case SDL_SCANCODE_KP_6: return PhysKey::Kp6;
    case SDL_SCANCODE_KP_7: return PhysKey::Kp7;
    case SDL_SCANCODE_KP_8: return PhysKey::Kp8;
    case SDL_SCANCODE_KP_9: return PhysKey::Kp9;
    case SDL_SCANCODE_UP: return PhysKey::Up;
    case SDL_SCANCODE_DOWN: return PhysKey::Down;
    case SDL_SCANCODE_LEFT: return PhysKey::Left;
    case SDL_SCANCODE_RIGHT: return PhysKey::Right;
    case SDL_SCANCODE_HOME: return PhysKey::Home;
    case SDL_SCANCODE_END: return PhysKey::End;
    case SDL_SCANCODE_PAGEUP: return PhysKey::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return PhysKey::PageDown;
    case SDL_SCANCODE_INSERT: return PhysKey::Insert;
    case SDL_SCANCODE_DELETE: return PhysKey::Delete;
    // Keys without an entry, such as Shift and Ctrl, give no keystroke of their own; HandleEvents
    // reads their state separately.
    default: return std::nullopt;
  }
}

// Runs on the audio thread, with length in bytes. The tone is read once per buffer, so a change is
// heard from the next buffer on, not in the middle of one.
void SquareWave(void* user, Uint8* stream, int length) {
  auto* impl = static_cast<SdlHost::Impl*>(user);
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const int count = length / static_cast<int>(sizeof(Sint16));
  const int hz = impl->toneHz.load();
  for (int i = 0; i < count; ++i) {
    if (hz <= 0) {
      samples[i] = 0;
      continue;
    }
    samples[i] = impl->phase < 0.5 ? 6000 : -6000;
    // At 441 Hz and 44100 samples a second the phase grows by 0.01 a sample, giving a period of
    // 100 samples, half high and half low.
    impl->phase += static_cast<double>(hz) / impl->sampleRate;
    if (impl->phase >= 1.0) impl->phase -= 1.0;
  }
}

}  // namespace

SdlHost::SdlHost(const SdlOptions& options) : options_(options), impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlHost> SdlHost::Open(const SdlOptions& options, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // From here on a failed return destroys the host, and its destructor releases whatever was
  // already created and shuts SDL down.
  std::unique_ptr<SdlHost> host(new SdlHost(options));
  Impl& impl = *host->impl_;
  const int width = options.mono ? 720 : 640;
  const int height = options.mono ? 348 : 480;
  impl.window = SDL_CreateWindow("paycalc", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width * options.scale, height * options.scale, SDL_WINDOW_SHOWN);
  if (!impl.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  impl.renderer = SDL_CreateRenderer(impl.window, -1, 0);
  if (!impl.renderer) impl.renderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl.renderer) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it must be set before EnterGraphics makes
  // one; "0" picks nearest-pixel scaling.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_RenderSetIntegerScale(impl.renderer, SDL_TRUE);
  // Sound is optional: on failure audio stays 0 and the window opens all the same.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = impl.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = SquareWave;
    want.userdata = &impl;
    SDL_AudioSpec have{};
    // The final 0 allows no changes to the format, so SDL converts where needed and the callback
    // can rely on sampleRate and 16-bit mono.
    impl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // SDL opens audio devices paused; without this the callback would not run.
    if (impl.audio != 0) SDL_PauseAudioDevice(impl.audio, 0);
  }
  host->EnterGraphics(width, height);
  return host;
}

// The audio device goes first, because its callback still reads impl_. The texture belongs to the
// renderer and the renderer to the window, so they go in that order.
SdlHost::~SdlHost() {
  if (impl_->audio != 0) SDL_CloseAudioDevice(impl_->audio);
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_Quit();
}

// The texture and the array are rebuilt for the new size, and Present needs one array entry for
// each framebuffer pixel. Resetting presented makes the new screen appear at once.
void SdlHost::EnterGraphics(int width, int height) {
  Host::EnterGraphics(width, height);
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
  SDL_RenderSetLogicalSize(impl_->renderer, width, height);
  impl_->argb.assign(static_cast<std::size_t>(width) * height, 0);
  impl_->presented = ~0ULL;
  Present();
}

void SdlHost::Present() {
  if (impl_->presented == screen_.Generation()) return;
  const auto& pixels = screen_.Pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The top byte is the alpha of ARGB8888, set to fully opaque.
    impl_->argb[i] = 0xFF000000u | ShownColour(screen_, options_.mono, pixels[i]);
  }
  // The last argument is the length of a row in bytes: 640 pixels take 2560.
  SDL_UpdateTexture(impl_->texture, nullptr, impl_->argb.data(), screen_.Width() * 4);
  SDL_RenderClear(impl_->renderer);
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
  SDL_RenderPresent(impl_->renderer);
  impl_->presented = screen_.Generation();
}

// Waits at most waitMs for the first event, then takes all the others already queued without
// waiting. With 0 it only polls.
void SdlHost::HandleEvents(int waitMs) {
  SDL_Event event;
  bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
  while (have) {
    if (event.type == SDL_QUIT) throw ProgramEnd{0};
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      // The window's contents may be lost though the framebuffer has not changed, so the
      // generation check has to be overruled.
      impl_->presented = ~0ULL;
    }
    if (event.type == SDL_KEYDOWN) {
      const SDL_Keymod mod = SDL_GetModState();
      // Handled before the key translation, so F11 never reaches the program's key queue.
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
        impl_->fullscreen = !impl_->fullscreen;
        SDL_SetWindowFullscreen(impl_->window, impl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        impl_->presented = ~0ULL;
      } else if (const auto key = PhysicalKey(event.key.keysym.scancode)) {
        Modifiers mods;
        mods.shift = (mod & KMOD_SHIFT) != 0;
        mods.ctrl = (mod & KMOD_CTRL) != 0;
        mods.alt = (mod & KMOD_ALT) != 0;
        mods.capsLock = (mod & KMOD_CAPS) != 0;
        mods.numLock = (mod & KMOD_NUM) != 0;
        // A key and modifier combination without a translation is dropped.
        if (const auto stroke = TranslatePhysical(*key, mods)) keys_.Push(*stroke);
      }
    }
    have = SDL_PollEvent(&event) != 0;
  }
}

// The first Present shows what the program has drawn before a possible wait; the second redraws if
// an event asked for it.
void SdlHost::Pump(bool block, int timeoutMs) {
  Present();
  // Keys already queued rule out waiting. A blocking call with a timeout of 0 still waits up to 1
  // ms, since 0 would turn the wait into a poll.
  HandleEvents(block && keys_.Empty() ? std::max(timeoutMs, 1) : 0);
  Present();
}

void SdlHost::Tone(int hz) { impl_->toneHz.store(hz); }
void SdlHost::Silence() { impl_->toneHz.store(0); }

// Keys typed during the delay are queued, not lost. An event ends a wait early, so the remainder
// is worked out anew: a key 20 ms into a 50 ms delay leaves a wait of 30 ms.
void SdlHost::Delay(int ms) {
  Present();
  const Uint64 start = SDL_GetTicks64();
  for (;;) {
    const Uint64 elapsed = SDL_GetTicks64() - start;
    if (elapsed >= static_cast<Uint64>(ms)) break;
    HandleEvents(static_cast<int>(static_cast<Uint64>(ms) - elapsed));
    Present();
  }
}

TimeOfDay SdlHost::Clock() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  const std::time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  // Microseconds become hundredths of a second, rounded down: 987654 gives 98.
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 10000)};
}

CalendarDate SdlHost::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so 124 and 2 mean March 2024; weekdays
  // start with Sunday as 0.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

FileData SdlHost::ReadFile(const std::string& name) { return ReadFileFromDisk(name); }

}  // namespace paycalc
