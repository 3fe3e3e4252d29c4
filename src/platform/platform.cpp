/*
 * Serves screen, keyboard, sound, clock and file requests by passing them to the host installed on
 * the calling thread, so one must be installed there before a service is used. Keys come from that
 * host's key buffer, and the host is pumped when the buffer has nothing to give. Ending goes by
 * exception: EndProgram and IoStop throw ProgramEnd, while RequestProgramEnd only sets a flag that
 * other code has to look at.
 */
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace paycalc {

namespace {
// Each thread draws on the host installed on it: the dialogue's thread on the window
// or headless host, a batch's threads each on a screen of its own.
thread_local Host* installed = nullptr;
// One flag for all threads, unlike the host pointer; its type is one that a signal handler may
// write.
volatile std::sig_atomic_t endRequested = 0;
}  // namespace

void RequestProgramEnd() { endRequested = 1; }
bool ProgramEndRequested() { return endRequested != 0; }

void InstallHost(Host* host) { installed = host; }

// The earlier host is kept in the object, so scopes nest as long as they end in reverse order on
// the thread that opened them.
ScopedHost::ScopedHost(Host& host) : previous_(installed) { installed = &host; }
ScopedHost::~ScopedHost() { installed = previous_; }

Host& TheHost() { return *installed; }

Framebuffer& Screen() { return installed->Screen(); }

bool KeyWaiting() {
  KeyBuffer& keys = installed->Keys();
  if (keys.Empty()) installed->Pump(false, 0);
  return !keys.Empty();
}

KeyStroke WaitKey() {
  KeyBuffer& keys = installed->Keys();
  // A scan code that ReadKeyByte left behind goes first, with character 0, so the second half of
  // an extended key is neither lost nor overtaken by a later key.
  if (keys.HasPendingScan()) return KeyStroke{0, keys.TakePendingScan()};
  while (!keys.HasStroke()) installed->Pump(true, 1000);
  return keys.Pop();
}

std::uint8_t ReadKeyByte() {
  KeyBuffer& keys = installed->Keys();
  if (keys.HasPendingScan()) return keys.TakePendingScan();
  const KeyStroke key = WaitKey();
  // For an extended key with scan code 72, this call returns 0 and keeps 72; the next call returns
  // 72 without waiting.
  if (key.ch == 0) keys.SetPendingScan(key.scan);
  return key.ch;
}

void IdleUntilKey(int maxMs) {
  if (installed->Keys().Empty()) installed->Pump(true, maxMs);
}

void ShowTypingLayout(TypingLayout layout) {
  if (installed->ShownTypingLayout() != layout) installed->ShowTypingLayout(layout);
}

void ShowHighlightedChoice(int x1, int y1, int x2, int y2) { installed->ShowHighlightedChoice(x1, y1, x2, y2); }
void ShowPrintKeyRead(bool reading) { installed->ShowPrintKeyRead(reading); }

void SoundTone(int hz) { installed->Tone(hz); }
void SoundOff() { installed->Silence(); }
void WaitMs(int ms) { installed->Delay(ms); }

void PauseMs(int ms, PauseKind kind) {
  switch (installed->Pauses().For(kind, installed->Printer().RealDevice())) {
    case PauseLength::Whole: installed->Delay(ms); return;
    case PauseLength::UntilKey:
      // With a key already in the buffer there is no wait at all, and the key is left for the next
      // reader.
      if (installed->Keys().Empty()) installed->DelayUntilKey(ms);
      return;
    case PauseLength::None: return;
  }
}
TimeOfDay ClockTime() { return installed->Clock(); }
CalendarDate TodayDate() { return installed->Today(); }

FileData ReadFileStart(const std::string& name, std::size_t maxBytes) { return installed->ReadFile(name, maxBytes); }

void EndProgram(int code) { throw ProgramEnd{code}; }

namespace {
std::string ReportProgram;
}  // namespace

void SetReportProgram(const std::string& program) { ReportProgram = program; }

void ReportLine(const std::string& line) {
  const std::string lead = ReportProgram.empty() ? "" : ReportProgram + ": ";
  std::fprintf(stderr, "%s%s\n", lead.c_str(), line.c_str());
}

void IoStop(int errorNumber, const std::string& what) {
  // A wait cut short by an end signal ends the program as the signal asks, quietly.
  if (errorNumber == EINTR && ProgramEndRequested()) throw ProgramEnd{0};
  const std::string lead = ReportProgram.empty() ? "" : ReportProgram + ": ";
  std::fprintf(stderr, "%s%s: %s (error %d)\n", lead.c_str(), what.c_str(), std::strerror(errorNumber), errorNumber);
  throw ProgramEnd{errorNumber};
}

}  // namespace paycalc
