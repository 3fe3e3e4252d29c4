#include "e2e/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "e2e/program_run.h"

extern char** environ;

namespace paycalc::e2e {

namespace {

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The name part of a NAME=VALUE entry, with its '='.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

// This process's environment with DISPLAY set, silent audio and no leak check (see
// below), and extra's NAME=VALUE entries in place of any of the same name.
std::vector<std::string> Environment(const std::string& display, const std::vector<std::string>& extra) {
  // In a sanitizer build the window program's leak check would report what the
  // system's display and bus libraries keep until exit (some from modules already
  // unloaded, so no suppression can name them); the program's own code is
  // leak-checked by the in-process tests.
  std::vector<std::string> wanted = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                                     NoSettingsConfig()};
  for (const std::string& entry : extra) {
    std::erase_if(wanted, [&](const std::string& w) { return NameOf(w) == NameOf(entry); });
    wanted.push_back(entry);
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string name = NameOf(*e);
    if (std::none_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return NameOf(w) == name; })) {
      env.emplace_back(*e);
    }
  }
  env.insert(env.end(), wanted.begin(), wanted.end());
  return env;
}

pid_t Spawn(std::vector<std::string> argv, const std::string& display, int outFd, const std::string& dir,
            const std::vector<std::string>& extraEnv = {}, const std::string& errorLog = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  // Not the test's own standard error: a program left behind by a failed test
  // would hold CTest's output pipe open, and CTest would wait for it for ever.
  posix_spawn_file_actions_addopen(&actions, 2, errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> env = Environment(display, extraEnv);
  auto args = Pointers(argv);
  auto envp = Pointers(env);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::uint32_t Big32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

int Shift(std::uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

int RunCommand(const std::vector<std::string>& argv, const std::string& display, std::string* output) {
  int pipeFds[2] = {-1, -1};
  if (output && pipe(pipeFds) != 0) return -1;
  const pid_t pid = Spawn(argv, display, output ? pipeFds[1] : -1, "");
  if (output) {
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output->append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
  }
  if (pid < 0) return -1;
  // A helper command that hangs (an X call that never answers) must not hang the test.
  return XSession::Wait(pid, 15000);
}

bool CommandExists(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    if (access((std::string(dir) + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Xvfb picks a free display itself and writes its number to a pipe once it
// accepts connections, so tests running side by side never share a server. It
// must not reset when its last client leaves: a program connecting while the
// short-lived xdotool of a test has just left would meet a server in the middle of
// its reset, a window that is the wider the busier the machine.
XSession::XSession(const std::string& screen) {
  int ready[2] = {-1, -1};
  if (pipe(ready) != 0) return;
  server_ =
      Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
            "", -1, "");
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  while (server_ > 0 && poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) return;
  display_ = ":" + number;
  ok_ = true;
}

XSession::~XSession() {
  for (pid_t pid : started_) {
    if (waitpid(pid, nullptr, WNOHANG) == 0) {  // still running (a reaped one is no longer ours)
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  if (server_ > 0) {
    kill(server_, SIGTERM);
    Wait(server_, 5000);
  }
}

pid_t XSession::Start(const std::vector<std::string>& argv, const std::string& dir,
                      const std::vector<std::string>& extraEnv) {
  const pid_t pid = Spawn(argv, display_, -1, dir, extraEnv, ErrorLog());
  if (pid > 0) started_.push_back(pid);
  return pid;
}

int XSession::Wait(pid_t pid, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 20) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

std::string XSession::ErrorLog() const {
  return std::string(PAYCALC_BINARY_DIR) + "/e2e-display" + display_.substr(1) + ".log";
}

std::string XSession::FindWindow(const std::string& name) {
  // Only a window that is shown can take keys; the bound is for one that never opens.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    std::string out;
    RunCommand({"xdotool", "search", "--onlyvisible", "--name", name}, display_, &out);
    if (!out.empty()) return out.substr(0, out.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

void XSession::Keys(const std::string& window, const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  RunCommand({"xdotool", "windowfocus", window}, display_);
  // One xdotool for all the keys, a typist's pace apart: the program takes them
  // from its event queue in order, and a process with a pause per key made the
  // typing of a form most of a test's time.
  std::vector<std::string> argv = {"xdotool", "key", "--window", window, "--delay", "30"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  RunCommand(argv, display_);
}

bool XSession::Geometry(const std::string& window, int& x, int& y, int& width, int& height) {
  std::string out;
  if (RunCommand({"xdotool", "getwindowgeometry", "--shell", window}, display_, &out) != 0) return false;
  int found = 0;
  const std::pair<const char*, int*> fields[] = {{"X=", &x}, {"Y=", &y}, {"WIDTH=", &width}, {"HEIGHT=", &height}};
  for (const auto& [name, value] : fields) {
    const std::size_t at = out.find(std::string("\n") + name);
    const std::size_t first = at == std::string::npos ? out.rfind(name, 0) : at + 1;
    if (first == std::string::npos) continue;
    *value = std::atoi(out.c_str() + first + std::string(name).size());
    ++found;
  }
  return found == 4;
}

std::string XSession::Title(const std::string& window) {
  std::string out;
  RunCommand({"xdotool", "getwindowname", window}, display_, &out);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void XSession::Place(const std::string& window, int x, int y, int width, int height) {
  RunCommand({"xdotool", "windowmove", window, std::to_string(x), std::to_string(y)}, display_);
  RunCommand({"xdotool", "windowsize", window, std::to_string(width), std::to_string(height)}, display_);
}

std::vector<std::uint32_t> XSession::Capture(const std::string& window, int& width, int& height) {
  std::string dump;
  RunCommand({"xwd", "-silent", "-id", window}, display_, &dump);
  const std::vector<std::uint8_t> b(dump.begin(), dump.end());
  if (b.size() < 100) return {};
  const std::uint32_t headerSize = Big32(b, 0);
  const std::uint32_t byteOrder = Big32(b, 28);
  const std::uint32_t bitsPerPixel = Big32(b, 44);
  const std::uint32_t bytesPerLine = Big32(b, 48);
  const std::uint32_t masks[3] = {Big32(b, 56), Big32(b, 60), Big32(b, 64)};
  const std::uint32_t colours = Big32(b, 76);
  width = static_cast<int>(Big32(b, 16));
  height = static_cast<int>(Big32(b, 20));
  const std::size_t data = headerSize + colours * 12;
  if (bitsPerPixel != 32 || b.size() < data + static_cast<std::size_t>(bytesPerLine) * height) return {};
  std::vector<std::uint32_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = data + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * 4;
      const std::uint32_t v = byteOrder == 0 ? (std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 |
                                                std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24)
                                             : Big32(b, at);
      std::uint32_t out = 0;
      for (int c = 0; c < 3; ++c) out = (out << 8) | ((v & masks[c]) >> Shift(masks[c]) & 0xFF);
      rgb.push_back(out);
    }
  }
  return rgb;
}

}  // namespace paycalc::e2e
