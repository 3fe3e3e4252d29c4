// A virtual X server for one test, and the programs the test drives in it: the
// program under test, xdotool for real key events and xwd for the window's pixels.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace paycalc::e2e {

// Runs a program to its end; gives its exit status (or -1) and its standard output.
int RunCommand(const std::vector<std::string>& argv, const std::string& display, std::string* output = nullptr);
bool CommandExists(const std::string& name);

class XSession {
 public:
  // screen: the virtual screen's WIDTHxHEIGHTxDEPTH.
  explicit XSession(const std::string& screen = "1024x768x24");
  ~XSession();
  bool Ok() const { return ok_; }
  const std::string& Display() const { return display_; }

  // Starts a program in the background with DISPLAY set (and silent audio, unless
  // extraEnv says otherwise); extraEnv's NAME=VALUE entries are added to or replace
  // this process's environment. Returns its pid.
  pid_t Start(const std::vector<std::string>& argv, const std::string& dir,
              const std::vector<std::string>& extraEnv = {});
  // Waits for the program to end; its exit status, or -1 after timeoutMs.
  static int Wait(pid_t pid, int timeoutMs);

  // Where the programs started in this session write their standard error.
  std::string ErrorLog() const;
  // The first shown window whose name contains name, waiting up to 60 s.
  std::string FindWindow(const std::string& name);
  void Keys(const std::string& window, const std::vector<std::string>& keys);
  // The window's place on the screen and its size; false when xdotool cannot tell.
  bool Geometry(const std::string& window, int& x, int& y, int& width, int& height);
  // The window's title as the window system has it.
  std::string Title(const std::string& window);
  // Moves and sizes the window as a window manager would (there is none).
  void Place(const std::string& window, int x, int y, int width, int height);
  // The window's pixels as 0xRRGGBB, row by row; empty when the capture failed.
  std::vector<std::uint32_t> Capture(const std::string& window, int& width, int& height);

 private:
  pid_t server_ = -1;
  std::vector<pid_t> started_;  // killed at the end if still running
  std::string display_;
  bool ok_ = false;
};

}  // namespace paycalc::e2e
