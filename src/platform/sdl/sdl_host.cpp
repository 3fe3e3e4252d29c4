#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "graphics/window_fit.h"
#include "keys/key_positions.h"
#include "platform/local_time.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/sdl/desktop_notices.h"
#include "platform/sdl/quiet_sound_library.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/sdl/sdl_trace.h"
#include "platform/sdl/sdl_window_manager.h"

namespace paycalc {

struct SdlHost::Impl {
  SDL_Window* window = nullptr;
  DesktopNotices notices;
  WindowPicture picture;
  bool redraw = true;           // draw the whole window at the next chance
  bool audioAvailable = false;  // the audio system started and a device opened
  bool audioLogged = false;
  SDL_AudioDeviceID audio = 0;  // open only while the speaker is in use
  std::unique_ptr<SpeakerTimeline> speaker;
  Uint64 lastSound = 0;  // the last tone change
  std::unique_ptr<FrameTrace> trace;
  std::uint64_t presented = ~0ULL;
  bool fullscreen = false;
  SDL_Rect windowed{};  // the window's place and size before it went full screen
  std::string notice;
  Uint64 noticeEnd = 0;  // when the notice leaves the title
  Uint64 ticksPerSecond = 1;
  // The end the last wait was asked to have, and the moment it really ended (later,
  // by as much as the system was slow to wake the program).
  Uint64 lastDeadline = 0;
  Uint64 wokeAt = 0;
};

namespace {

// SDL's scan codes are the USB HID usages the shared key table is written in.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_SPACE == 44 && SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82 &&
              SDL_SCANCODE_KP_0 == 98 && SDL_SCANCODE_KP_PERIOD == 99);

// The speaker's journal into the timing record: every change with the stream sample
// it started at, every retie with what it skipped.
void WriteJournal(SpeakerTimeline& speaker, FrameTrace& trace, Uint64 ticksPerSecond) {
  const SpeakerTimeline::Journal journal = speaker.TakeJournal();
  for (const SpeakerTimeline::Played& change : journal.changes) {
    const auto dueNs =
        static_cast<unsigned long long>(static_cast<double>(change.at) * 1e9 / static_cast<double>(ticksPerSecond));
    trace.Note("tone " + std::to_string(change.hz) + " Hz due_ns " + std::to_string(dueNs) + " stream " +
               std::to_string(change.streamSample) + " late " + std::to_string(change.lateSamples));
  }
  for (const SpeakerTimeline::Retie& retie : journal.reties) {
    trace.Note("retie stream " + std::to_string(retie.streamSample) + " skipped " +
               std::to_string(retie.skippedSamples));
  }
}

void PlaySpeaker(void* user, Uint8* stream, int length) {
  static_cast<SpeakerTimeline*>(user)->Render(reinterpret_cast<Sint16*>(stream),
                                              length / static_cast<int>(sizeof(Sint16)), SDL_GetPerformanceCounter());
}

const char* FormatName(SDL_AudioFormat format) {
  switch (format) {
    case AUDIO_S16LSB: return "s16le";
    case AUDIO_S16MSB: return "s16be";
    case AUDIO_F32LSB: return "f32le";
    case AUDIO_S32LSB: return "s32le";
    case AUDIO_U8: return "u8";
    default: return "other";
  }
}

}  // namespace

SdlHost::SdlHost(const SdlOptions& options) : options_(options), impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlHost> SdlHost::Open(const SdlOptions& options, std::string& error) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // With no display to reach, SDL falls back to drawing nowhere; the program would
  // then run unseen. Only a driver asked for by name may be one of those.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_Quit();
    error = "cannot open a window: no display found (is DISPLAY set?); --headless runs without one";
    return nullptr;
  }
  std::unique_ptr<SdlHost> host(new SdlHost(options));
  Impl& impl = *host->impl_;
  const int width = options.mono ? 720 : 640;
  const int height = options.mono ? 348 : 480;
  // The default scale keeps the whole window, frame and all, on the screen; the
  // frame is known only once the window is up, so the window may shrink then.
  // A scale asked for that would put the window off the screen is lowered the same
  // way, and said once.
  int scale = options.scale;
  SDL_Rect usable{0, 0, width, height};
  const bool knowsUsable = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  const int fits = knowsUsable ? DefaultWindowScale(usable.w, usable.h, width, height, 0, 0) : 1;
  if (scale == 0) scale = fits;
  const bool lowered = knowsUsable && scale > fits;
  if (lowered) scale = fits;
  const Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  impl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                                 height * scale, flags);
  if (!impl.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  if ((options.scale == 0 || lowered) && knowsUsable &&
      SDL_GetWindowBordersSize(impl.window, &top, &left, &bottom, &right) == 0) {
    const int framed = DefaultWindowScale(usable.w, usable.h, width, height, left + right, top + bottom);
    if (framed < scale) {
      scale = framed;
      SDL_SetWindowSize(impl.window, width * framed, height * framed);
      SDL_SetWindowPosition(impl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  if (lowered) {
    ReportLine("scale " + std::to_string(options.scale) + " does not fit the screen (" + std::to_string(usable.w) +
               "x" + std::to_string(usable.h) + "): the window opens at scale " + std::to_string(scale));
  }
  SDL_SetWindowMinimumSize(impl.window, width / 4, height / 4);
  impl.picture.SetScaling(options.scale, options.smooth);
  // The window's own pixels, drawn by the program where they change: cheaper than a
  // renderer that redraws the whole window each frame (and, without a GPU, far
  // cheaper than a software-emulated one). A video system with no window pixels
  // of its own gets SDL's texture-backed ones instead.
  const char* kind = "native";
  if (!SDL_GetWindowSurface(impl.window)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    kind = "texture";
    if (!SDL_GetWindowSurface(impl.window)) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return nullptr;
    }
  }
  impl.ticksPerSecond = SDL_GetPerformanceFrequency();
  impl.trace = FrameTrace::FromEnvironment();
  if (impl.trace) {
    const char* video = SDL_GetCurrentVideoDriver();
    impl.trace->Note(std::string("window ") + (video ? video : "?") + " " + kind + " framebuffer");
  }
  QuietSoundLibrary();
  impl.audioAvailable = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!host->OpenSpeaker()) ReportLine("no sound device: the program runs without sound");
  host->EnterGraphics(width, height);
  if (options.fullscreen) host->ToggleFullscreen();
  return host;
}

bool SdlHost::OpenSpeaker() {
  Impl& impl = *impl_;
  if (impl.audio != 0) return true;
  if (!impl.audioAvailable) return false;
  constexpr int SampleRate = 44100;
  // 441 samples are 10 ms: short buffers, and a whole number of milliseconds for
  // drivers that pace themselves by sleeping one buffer's time.
  constexpr int BufferSamples = 441;
  // Tone changes are played this long after they happen: longer than any pause
  // between two buffers the device asks for, short enough not to be heard as lag.
  constexpr Uint64 PlayDelayMs = 50;
  impl.speaker =
      std::make_unique<SpeakerTimeline>(SampleRate, impl.ticksPerSecond, impl.ticksPerSecond * PlayDelayMs / 1000);
  if (impl.trace) impl.speaker->KeepJournal();
  SDL_AudioSpec want{};
  want.freq = SampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = BufferSamples;
  want.callback = PlaySpeaker;
  want.userdata = impl.speaker.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device plays, so the timeline
  // always renders what it was built for.
  impl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (impl.audio == 0) {
    impl.speaker.reset();
    impl.audioAvailable = false;  // not tried again at every tone
    return false;
  }
  if (impl.trace && !impl.audioLogged) {
    impl.audioLogged = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    impl.trace->Note("audio " + std::to_string(have.freq) + " Hz " + FormatName(have.format) + " " +
                     std::to_string(have.channels) + " channel " + std::to_string(have.samples) + " samples driver " +
                     (driver ? driver : "?"));
  }
  SDL_PauseAudioDevice(impl.audio, 0);
  impl.lastSound = SDL_GetPerformanceCounter();
  return true;
}

void SdlHost::CloseIdleSpeaker() {
  Impl& impl = *impl_;
  // An open device wakes its thread for every buffer even when silent, paused or
  // not; after this long without a tone change it is closed, and opened again
  // (a few milliseconds) by the next tone.
  constexpr Uint64 IdleSeconds = 2;
  if (impl.audio == 0 || SDL_GetPerformanceCounter() - impl.lastSound < IdleSeconds * impl.ticksPerSecond) return;
  if (!impl.speaker->Quiet()) return;
  SDL_CloseAudioDevice(impl.audio);
  if (impl.trace) WriteJournal(*impl.speaker, *impl.trace, impl.ticksPerSecond);
  impl.audio = 0;
  impl.speaker.reset();
}

SdlHost::~SdlHost() {
  if (impl_->audio != 0) {
    SDL_CloseAudioDevice(impl_->audio);
    if (impl_->trace) WriteJournal(*impl_->speaker, *impl_->trace, impl_->ticksPerSecond);
  }
  SDL_Window* window = impl_->window;
  impl_.reset();  // the picture's surfaces and the speaker go before the window and SDL
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}

void SdlHost::EnterGraphics(int width, int height) {
  Host::EnterGraphics(width, height);
  impl_->redraw = true;
  Present();
}

void SdlHost::Present() {
  Impl& impl = *impl_;
  if (impl.presented == screen_.Generation() && !impl.redraw) return;
  if (impl.redraw) impl.picture.Invalidate();
  const bool shown = impl.picture.Show(impl.window, screen_, options_.mono);
  impl.presented = screen_.Generation();
  impl.redraw = false;
  if (shown && impl.trace) impl.trace->FramePresented();
}

void SdlHost::HandleEvents(int waitMs) {
  if (!impl_->notice.empty() && SDL_GetPerformanceCounter() >= impl_->noticeEnd) {
    impl_->notice.clear();
    UpdateTitle();
  }
  impl_->notices.Poll();
  SDL_Event event;
  bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
  // An end asked for by a signal that SDL does not turn into a quit event (SIGHUP).
  if (ProgramEndRequested()) throw ProgramEnd{0};
  while (have) {
    if (event.type == SDL_QUIT) throw ProgramEnd{0};
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      impl_->redraw = true;
    }
    if (event.type == SDL_KEYDOWN) {
      const SDL_Keymod mod = SDL_GetModState();
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
        if (event.key.repeat == 0) ToggleFullscreen();
      } else if (const auto key = KeyAtUsage(event.key.keysym.scancode)) {
        if (impl_->trace) impl_->trace->KeyArrived(SDL_GetScancodeName(event.key.keysym.scancode));
        Modifiers mods;
        mods.shift = (mod & KMOD_SHIFT) != 0;
        mods.ctrl = (mod & KMOD_CTRL) != 0;
        mods.alt = (mod & KMOD_ALT) != 0;
        mods.capsLock = (mod & KMOD_CAPS) != 0;
        mods.numLock = (mod & KMOD_NUM) != 0;
        if (const auto stroke = TranslatePhysical(*key, mods)) keys_.Push(*stroke);
      }
    }
    have = SDL_PollEvent(&event) != 0;
  }
}

void SdlHost::ToggleFullscreen() {
  Impl& impl = *impl_;
  impl.fullscreen = !impl.fullscreen;
  impl.redraw = true;
  if (WindowManagerPresent(impl.window)) {
    SDL_SetWindowFullscreen(impl.window, impl.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // No window manager to ask: the window itself covers the display, and gets its
  // old place and size back afterwards.
  if (impl.fullscreen) {
    SDL_GetWindowPosition(impl.window, &impl.windowed.x, &impl.windowed.y);
    SDL_GetWindowSize(impl.window, &impl.windowed.w, &impl.windowed.h);
    SDL_Rect display{0, 0, impl.windowed.w, impl.windowed.h};
    SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(impl.window), 0), &display);
    SDL_SetWindowBordered(impl.window, SDL_FALSE);
    SDL_SetWindowPosition(impl.window, display.x, display.y);
    SDL_SetWindowSize(impl.window, display.w, display.h);
  } else {
    SDL_SetWindowBordered(impl.window, SDL_TRUE);
    SDL_SetWindowSize(impl.window, impl.windowed.w, impl.windowed.h);
    SDL_SetWindowPosition(impl.window, impl.windowed.x, impl.windowed.y);
  }
}

void SdlHost::ShowNotice(const std::string& text, int seconds) {
  impl_->notice = text;
  impl_->noticeEnd = SDL_GetPerformanceCounter() + static_cast<Uint64>(std::max(seconds, 0)) * impl_->ticksPerSecond;
  UpdateTitle();
}

void SdlHost::ShowTypingLayout(TypingLayout layout) {
  Host::ShowTypingLayout(layout);
  UpdateTitle();
}

void SdlHost::AnnouncePage(const std::string& file) { impl_->notices.PageKept(file); }

void SdlHost::UpdateTitle() {
  Impl& impl = *impl_;
  std::string title = options_.title;
  const TypingLayout layout = ShownTypingLayout();
  if (layout != TypingLayout::None) title += layout == TypingLayout::Thai ? " - Thai keys" : " - plain keys";
  if (!impl.notice.empty()) title += " - " + impl.notice;
  SDL_SetWindowTitle(impl.window, title.c_str());
}

void SdlHost::Pump(bool block, int timeoutMs) {
  CloseIdleSpeaker();
  Present();
  HandleEvents(block && keys_.Empty() ? std::max(timeoutMs, 1) : 0);
  Present();
}

std::uint64_t SdlHost::Moment() {
  // A call this soon after a wait ended counts as made at the end the wait was asked
  // to have, however late the system woke the program: back-to-back waits and tone
  // changes keep the program's own schedule on a busy machine, and a late wake-up is
  // not added to the note or pause it ends (the speaker plays its changes 50 ms behind
  // the clock, so a change stamped a little in the past still lands on its sample).
  const Uint64 slack = impl_->ticksPerSecond * 3 / 1000;
  // A wait that ended later than this (the process was stopped) starts the schedule
  // again from now instead of hurrying to catch up.
  const Uint64 tooLate = impl_->ticksPerSecond / 4;
  const Uint64 now = SDL_GetPerformanceCounter();
  const Impl& impl = *impl_;
  if (impl.lastDeadline != 0 && now - impl.wokeAt <= slack && impl.wokeAt - impl.lastDeadline <= tooLate) {
    return impl.lastDeadline;
  }
  return now;
}

std::uint64_t SdlHost::Mark() {
  // A wait that follows a tone change closely counts from the change's moment, as one
  // that follows a wait counts from the wait's end: the note lasts what was asked.
  const std::uint64_t moment = Moment();
  impl_->lastDeadline = moment;
  impl_->wokeAt = SDL_GetPerformanceCounter();
  return moment;
}

void SdlHost::Tone(int hz) {
  // The moment is taken after the device is (re)opened, so a tone after a quiet
  // spell starts a little late rather than losing its first milliseconds.
  if (!OpenSpeaker()) return;
  impl_->lastSound = SDL_GetPerformanceCounter();
  impl_->speaker->Change(Mark(), hz);
}

void SdlHost::Silence() {
  if (impl_->audio == 0) return;
  impl_->lastSound = SDL_GetPerformanceCounter();
  impl_->speaker->Change(Mark(), 0);
}

void SdlHost::Delay(int ms) {
  const Uint64 deadline = Moment() + static_cast<Uint64>(std::max(ms, 0)) * impl_->ticksPerSecond / 1000;
  WaitUntil(deadline, false);
  impl_->lastDeadline = deadline;
}

void SdlHost::DelayUntilKey(int ms) {
  const Uint64 deadline = Moment() + static_cast<Uint64>(std::max(ms, 0)) * impl_->ticksPerSecond / 1000;
  WaitUntil(deadline, true);
  // Cut short by a key, the wait ended now, not at its deadline.
  impl_->lastDeadline = keys_.Empty() ? deadline : SDL_GetPerformanceCounter();
}

void SdlHost::WaitUntil(std::uint64_t deadline, bool untilKey) {
  const Uint64 perSecond = impl_->ticksPerSecond;
  // The record is written in time the program waits anyway.
  if (impl_->trace && impl_->speaker) WriteJournal(*impl_->speaker, *impl_->trace, perSecond);
  Present();
  for (;;) {
    if (untilKey && !keys_.Empty()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) break;
    const Uint64 leftMs = (deadline - now) * 1000 / perSecond;
    if (leftMs >= 2) {
      // Events are handled while waiting; the last millisecond or so is slept
      // precisely, since an event wait only keeps whole milliseconds.
      HandleEvents(static_cast<int>(leftMs - 1));
      Present();
    } else {
      std::this_thread::sleep_for(std::chrono::nanoseconds((deadline - now) * 1000000000ULL / perSecond));
    }
  }
  impl_->wokeAt = SDL_GetPerformanceCounter();
}

TimeOfDay SdlHost::Clock() { return LocalTimeOfDay(); }

CalendarDate SdlHost::Today() { return LocalToday(); }

FileData SdlHost::ReadFile(const std::string& name, std::size_t maxBytes) {
  return ReadDataFile(name, options_.dataFolders, maxBytes);
}

}  // namespace paycalc
