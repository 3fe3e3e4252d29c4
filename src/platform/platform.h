// The platform services the system calls, forwarding to the installed Host.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

namespace paycalc {

// The Host that every service below uses on the calling thread. Tests and mains
// install one before anything runs; it is not owned.
void InstallHost(Host* host);
// Installs a host on the calling thread for as long as it lives, then puts back the
// one that was there.
class ScopedHost {
 public:
  explicit ScopedHost(Host& host);
  ~ScopedHost();
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  Host* previous_;
};
Host& TheHost();
Framebuffer& Screen();

// Keyboard. KeyWaiting looks once (pumping events). WaitKey blocks and removes one
// keystroke. ReadKeyByte reads one byte as the DOS keyboard does: an extended key
// gives 0 first and its scan code on the next call. IdleUntilKey sleeps until a key
// is waiting or maxMs have passed, so that polling loops cost no CPU.
bool KeyWaiting();
KeyStroke WaitKey();
std::uint8_t ReadKeyByte();
void IdleUntilKey(int maxMs);

// Tells the host which layout a free-text field types in (None when it ends).
void ShowTypingLayout(TypingLayout layout);
// Tells the host which menu choice is highlighted, by its box (x2 < x1: none).
void ShowHighlightedChoice(int x1, int y1, int x2, int y2);
// Tells the host whether the screen reads the print key now.
void ShowPrintKeyRead(bool reading);

// Speaker and time.
void SoundTone(int hz);
void SoundOff();
void WaitMs(int ms);
// A fixed wait of ms whose length the host's pause policy decides by its kind
// (pause_policy.h): whole in the reference timing.
void PauseMs(int ms, PauseKind kind);
TimeOfDay ClockTime();
CalendarDate TodayDate();

// Files, opened for reading only and without waiting: at most maxBytes of the
// file, and its length (Host::ReadFile).
FileData ReadFileStart(const std::string& name, std::size_t maxBytes);

// Asks the program to end cleanly at its next wait, as closing the window does.
// Safe to call from a signal handler.
void RequestProgramEnd();
bool ProgramEndRequested();

// Ends the program with an exit code (throws ProgramEnd).
[[noreturn]] void EndProgram(int code);
// An operating-system I/O error that reaches the program: a one-line report on
// standard error naming what failed, then the end with the error number as code.
// EINTR while the program is asked to end is that end: code 0, nothing said.
[[noreturn]] void IoStop(int errorNumber, const std::string& what);

// What reports start with: the program's name, set once by the program's main.
void SetReportProgram(const std::string& program);
// One line on standard error, after the program's name: a fault the program works
// around (no sound device, a window scale that does not fit).
void ReportLine(const std::string& line);

}  // namespace paycalc
