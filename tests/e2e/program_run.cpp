#include "e2e/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace paycalc::e2e {

// Deletes what an earlier call with the same name left, so tests that run side by side need
// different names.
std::string FreshFolder(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(PAYCALC_BINARY_DIR) / "e2e-runs" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string NoSettingsConfig() { return "XDG_CONFIG_HOME=" + std::string(PAYCALC_BINARY_DIR) + "/e2e-no-settings"; }

// A file that cannot be opened reads as empty text, just like an empty one.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts row endings: the leading comma keeps a value such as 1440 from matching, and a last row
// without its newline is not counted.
int AlertBeeps(const std::string& tonesCsv) {
  int beeps = 0;
  for (std::size_t at = tonesCsv.find(",440,100\n"); at != std::string::npos; at = tonesCsv.find(",440,100\n", at + 1))
    ++beeps;
  return beeps;
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ProgramWithoutPictureBeside(const std::string& program) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(PAYCALC_APP_DIR).parent_path() / "apps-without-picture";
  fs::create_directories(folder);
  const fs::path copy = folder / program;
  const fs::path original = fs::path(PAYCALC_APP_DIR) / program;
  if (!fs::exists(copy) || fs::last_write_time(copy) < fs::last_write_time(original)) {
    // Tests run side by side: each copies to a name of its own and renames it into place.
    const fs::path part = folder / (program + "." + std::to_string(::getpid()));
    fs::copy_file(original, part, fs::copy_options::overwrite_existing);
    fs::rename(part, copy);
  }
  return "../apps-without-picture/" + program;
}

ProgramResult RunProgramFile(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                             int timeoutMs) {
  RunLimits limits;
  limits.timeoutMs = timeoutMs;
  return RunProgramLimited(program, args, dir, limits);
}

namespace {

// A process's "VmHWM" from /proc (its peak resident size, kB), and its name; 0 and
// "" when it cannot be read.
long PeakResidentKb(const std::string& pid, std::string* name = nullptr) {
  std::ifstream status("/proc/" + pid + "/status");
  long kb = 0;
  for (std::string line; std::getline(status, line);) {
    if (name && line.rfind("Name:", 0) == 0) *name = line.substr(line.find_first_not_of(" \t", 5));
    if (line.rfind("VmHWM:", 0) == 0) kb = std::atol(line.c_str() + 6);
  }
  return kb;
}

// argv run in dir with the environment env (NAME=VALUE entries) and the limits.
ProgramResult RunCommandLimited(std::vector<std::string> argv, const std::string& dir, std::vector<std::string> env,
                                const RunLimits& limits) {
  const std::string outPath = dir + "/.stdout";
  const std::string errPath = dir + "/.stderr";
  std::vector<char*> variables;
  for (std::string& v : env) variables.push_back(v.data());
  variables.push_back(nullptr);
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  ProgramResult result;
  const std::string signalWhen = limits.signalWhen.empty() ? "" : dir + "/" + limits.signalWhen;
  const bool root = geteuid() == 0;
  // The system counts the peak of this process, copied by the fork, as the run's own
  // (it carries the peak over the exec): a run that stays below it is measured from
  // /proc while it runs instead.
  std::string ourName;
  const long forkedPeakKb = PeakResidentKb("self", &ourName);
  long seenPeakKb = 0;
  const auto start = std::chrono::steady_clock::now();
  // Everything the child needs is made before the fork: after it, only calls that
  // are safe in a child of a threaded process.
  const pid_t pid = fork();
  if (pid == 0) {
    const auto limit = [](int resource, unsigned long bytes) {
      if (bytes == 0) return;
      const rlimit value{bytes, bytes};
      setrlimit(resource, &value);
    };
    limit(RLIMIT_AS, limits.addressSpaceBytes);
    limit(RLIMIT_FSIZE, limits.fileSizeBytes);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(dir.c_str()) != 0) {
      _exit(127);
    }
    for (const int fd : {in, out, err}) close(fd);
    for (const int fd : limits.closedDescriptors) close(fd);
    if (limits.unprivileged && root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(127);
    }
    execve(pointers[0], pointers.data(), variables.data());
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    rusage usage{};
    bool ended = false;
    const auto elapsedMs = [&] {
      return static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    };
    for (long waited = 0; waited <= limits.timeoutMs; waited = elapsedMs()) {
      if (wait4(pid, &status, WNOHANG, &usage) == pid) {
        ended = true;
        break;
      }
      const bool due = signalWhen.empty() ? waited >= limits.signalAfterMs : access(signalWhen.c_str(), F_OK) == 0;
      if (limits.signal != 0 && result.signalledAtMs < 0 && due) {
        kill(pid, limits.signal);
        result.signalledAtMs = waited;
      }
      std::string name;
      const long peakKb = PeakResidentKb(std::to_string(pid), &name);
      if (!name.empty() && name != ourName) seenPeakKb = std::max(seenPeakKb, peakKb);  // after the exec
      // Most runs are short: looked at often at first, so that one is seen at all.
      std::this_thread::sleep_for(std::chrono::milliseconds(waited < 200 ? 1 : 5));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
    } else if (WIFEXITED(status)) {
      result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      result.endSignal = WTERMSIG(status);
    }
    // Above the copied peak (with room for what the child touched before its exec),
    // the system's figure is the run's own.
    const bool ownPeak = usage.ru_maxrss > forkedPeakKb + 2048;
    result.peakMemoryKb = ownPeak || seenPeakKb == 0 ? usage.ru_maxrss : seenPeakKb;
  }
  result.elapsedMs = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  return result;
}

// This process's environment with extra's NAME=VALUE entries in place of those of
// the same names. The user's own settings file stays out of the tests unless a
// test gives a folder for it.
std::vector<std::string> Environment(std::vector<std::string> extra) {
  // Keeps the equals sign: "HOME=/x" gives "HOME=", the form in which given expects its names.
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
  const auto given = [&](const std::string& name) {
    return std::any_of(extra.begin(), extra.end(), [&](const std::string& w) { return nameOf(w) == name; });
  };
  // Must come before the loop: given looks into extra, so the default added here also keeps this
  // process's own XDG_CONFIG_HOME out.
  if (!given("XDG_CONFIG_HOME=")) extra.push_back(NoSettingsConfig());
  std::vector<std::string> environment = extra;
  for (char** e = environ; *e; ++e) {
    if (!given(nameOf(*e))) environment.emplace_back(*e);
  }
  return environment;
}

}  // namespace

ProgramResult RunProgramLimited(const std::string& program, const std::vector<std::string>& args,
                                const std::string& dir, const RunLimits& limits, const std::vector<std::string>& env) {
  std::vector<std::string> argv = {std::string(PAYCALC_APP_DIR) + "/" + program};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommandLimited(argv, dir, Environment(env), limits);
}

ProgramResult RunInFolder(const std::vector<std::string>& argv, const std::string& dir,
                          const std::vector<std::string>& env, int timeoutMs) {
  RunLimits limits;
  limits.timeoutMs = timeoutMs;
  return RunCommandLimited(argv, dir, Environment(env), limits);
}

}  // namespace paycalc::e2e
