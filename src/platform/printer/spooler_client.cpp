#include "platform/printer/spooler_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

#include "platform/platform.h"

extern char** environ;

namespace paycalc {
namespace {

constexpr std::size_t AnswerLimit = 64 * 1024;
// How often a running client is looked at: its end, the time limit, an end signal.
constexpr int LookMs = 10;

// This process's environment with the locale C. Every locale variable goes, as
// the spooler's clients look at LC_MESSAGES before LC_ALL.
std::vector<std::string> CLocaleEnvironment() {
  std::vector<std::string> variables{"LC_ALL=C", "LANG=C"};
  // Existing locale entries are dropped, not left beside the two above, so LC_MESSAGES=de_DE
  // cannot outrank LC_ALL=C.
  for (char** e = environ; *e; ++e) {
    const bool locale =
        std::strncmp(*e, "LC_", 3) == 0 || std::strncmp(*e, "LANG=", 5) == 0 || std::strncmp(*e, "LANGUAGE=", 9) == 0;
    if (!locale) variables.emplace_back(*e);
  }
  return variables;
}

std::int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The client's group is ended, whatever it started, and the client reaped.
void EndClient(pid_t child) {
  ::kill(-child, SIGKILL);
  ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// The started client's words, as NUL-ended strings the child can use after fork.
struct Words {
  explicit Words(std::vector<std::string> texts) : texts_(std::move(texts)) {
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  char** Get() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// Only calls that are safe between fork and exec in a threaded process. The client
// gets a group of its own, so that it and whatever it starts end together, and is
// ended by the system when this program dies, however it dies.
[[noreturn]] void BecomeClient(pid_t parent, const char* path, char** args, char** environment, int input, int output) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  ::setpgid(0, 0);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (const int signal : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &plain, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) ::_exit(127);
  const int in = input >= 0 ? input : null;
  if (::dup2(in, 0) < 0) ::_exit(127);
  if (::dup2(output >= 0 ? output : null, 1) < 0) ::_exit(127);
  // A question's complaints are not shown; a job's reach the user.
  if (output >= 0 && ::dup2(null, 2) < 0) ::_exit(127);
  ::execve(path, args, environment);
  ::_exit(127);
}

}  // namespace

std::string FindSpoolerClient(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path && *path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty() || dir[0] != '/') continue;  // only absolute folders
    const std::string candidate = dir + "/" + name;
    struct stat info {};
    // Folders can carry the execute permission too, hence the regular-file test.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

int RunSpoolerClient(const std::vector<std::string>& argv, int input, std::string* answer, int timeLimitMs) {
  // The answer comes through a pipe read while the client runs, so that a client
  // that never stops talking is cut off at the limit instead of filling memory.
  int pipeEnds[2] = {-1, -1};
  if (answer && ::pipe2(pipeEnds, O_CLOEXEC) != 0) return errno;
  if (answer) answer->clear();
  Words args(argv);
  Words environment(answer ? CLocaleEnvironment() : std::vector<std::string>());
  char** variables = answer ? environment.Get() : environ;
  const std::string path = argv[0];
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    if (answer) {
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
    }
    return error;
  }
  if (child == 0) BecomeClient(parent, path.c_str(), args.Get(), variables, input, answer ? pipeEnds[1] : -1);
  ::setpgid(child, child);  // also here: the group exists before it could be signalled
  if (answer) ::close(pipeEnds[1]);
  const int out = answer ? pipeEnds[0] : -1;
  const auto start = std::chrono::steady_clock::now();
  bool talking = answer != nullptr;
  int result = 0;
  for (;;) {
    int status = 0;
    if (!talking) {
      const pid_t ended = ::waitpid(child, &status, WNOHANG);
      if (ended == child) {
        result = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EIO;
        break;
      }
    }
    if (ProgramEndRequested()) {
      EndClient(child);
      result = EINTR;
      break;
    }
    if (MsSince(start) >= timeLimitMs) {
      EndClient(child);
      result = ETIMEDOUT;
      break;
    }
    if (!talking) {
      ::poll(nullptr, 0, LookMs);
      continue;
    }
    pollfd words{out, POLLIN, 0};
    if (::poll(&words, 1, LookMs) <= 0) continue;
    char block[4096];
    const ssize_t n = ::read(out, block, sizeof block);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      talking = false;  // it closed its output: now only its end is waited for
      continue;
    }
    answer->append(block, static_cast<std::size_t>(n));
    if (answer->size() > AnswerLimit) {
      // More than any queue's state takes: no answer that can be read.
      EndClient(child);
      result = EMSGSIZE;
      break;
    }
  }
  if (out >= 0) ::close(out);
  // Cut short by this program: what came is no whole answer. A client that ended by
  // itself keeps its words whatever its exit code (they tell a missing queue).
  const bool cutShort = result == EINTR || result == ETIMEDOUT || result == EMSGSIZE;
  if (cutShort && answer) answer->clear();
  return result;
}

}  // namespace paycalc
