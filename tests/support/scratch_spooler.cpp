#include "support/scratch_spooler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/printer/spooler_client.h"

extern char** environ;

namespace paycalc::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A TCP socket listening on a free loopback port; its port in port.
int ListenOnLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

int RemainingMs(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A spooler program from the search path, or from /usr/sbin, where the
// administrator's ones live and which a user's search path may lack.
std::string Tool(const std::string& name) {
  const std::string found = FindSpoolerClient(name);
  if (!found.empty()) return found;
  const std::string system = "/usr/sbin/" + name;
  return access(system.c_str(), X_OK) == 0 ? system : "";
}

}  // namespace

bool ScratchSpooler::Installed() { return !Tool("cupsd").empty(); }

std::string ScratchSpooler::Start(const std::string& queue) {
  char pattern[] = "/tmp/paycalc-spooler-XXXXXX";
  if (!mkdtemp(pattern)) return "cannot make a folder for the spooler";
  folder_ = pattern;
  // A scheduler started by root runs the device's backend as the user lp, which
  // reads the job from the spool folder inside this one.
  chmod(folder_.c_str(), 0755);
  for (const char* sub : {"/spool", "/tmp", "/state", "/cache", "/log"}) mkdir((folder_ + sub).c_str(), 0755);
  sink_ = ListenOnLoopback(sinkPort_);
  if (sink_ < 0) return "cannot listen on a loopback port for the printer";
  // The port is chosen free but only taken by the scheduler later: another may
  // take it first, and then the next one is tried.
  std::string failed;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int port = 0;
    const int probe = ListenOnLoopback(port);
    if (probe < 0) return "cannot find a free loopback port for the spooler";
    close(probe);
    failed = LaunchScheduler(port);
    if (failed.empty()) break;
  }
  if (!failed.empty()) return failed;
  const std::string device = "socket://127.0.0.1:" + std::to_string(sinkPort_) + "/?snmp=false";
  if (Run({"lpadmin", "-p", queue, "-v", device, "-E"}) != 0) return "lpadmin cannot add the queue " + queue + Log();
  return "";
}

// The scheduler's own configuration: loopback only, no browsing, nothing asks
// who the user is, and every folder it writes inside this test's one.
std::string ScratchSpooler::LaunchScheduler(int port) {
  const std::string conf = folder_ + "/cupsd.conf", files = folder_ + "/cups-files.conf";
  Write(conf, "Listen 127.0.0.1:" + std::to_string(port) +
                  "\nBrowsing No\nLogLevel info\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  // SystemGroup root: the default groups need not exist on a build machine.
  Write(files, "ServerRoot " + folder_ + "\nRequestRoot " + folder_ + "/spool\nTempDir " + folder_ + "/tmp\nStateDir " +
                   folder_ + "/state\nCacheDir " + folder_ + "/cache\nErrorLog " + folder_ +
                   "/log/error_log\nAccessLog " + folder_ + "/log/access_log\nPageLog " + folder_ +
                   "/log/page_log\nPrintcap " + folder_ + "/printcap\nSystemGroup root\n");
  std::string program = Tool("cupsd");
  std::vector<std::string> words = {program, "-f", "-c", conf, "-s", files};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string out = folder_ + "/log/cupsd.out";
  const pid_t parent = getpid();
  // Forked rather than spawned so that the scheduler is told to end when this
  // process ends, even when it is killed before it can stop it.
  scheduler_ = fork();
  if (scheduler_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int log = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || log < 0 || dup2(in, 0) < 0 || dup2(log, 1) < 0 || dup2(log, 2) < 0) _exit(127);
    execve(program.c_str(), argv.data(), environ);
    _exit(127);
  }
  if (scheduler_ < 0) {
    scheduler_ = -1;
    return "cannot start " + program;
  }
  setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
  const auto until = Clock::now() + std::chrono::seconds(60);  // only for a scheduler that hangs
  while (Clock::now() < until) {
    int status = 0;
    if (waitpid(scheduler_, &status, WNOHANG) == scheduler_) {
      scheduler_ = -1;
      return "the scheduler ended at start-up" + Log();
    }
    if (Accepts(port)) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  StopScheduler();
  return "the scheduler did not answer within 60 s" + Log();
}

void ScratchSpooler::StopScheduler() {
  if (scheduler_ <= 0) return;
  kill(scheduler_, SIGTERM);
  int status = 0;
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (waitpid(scheduler_, &status, WNOHANG) == 0) {
    if (Clock::now() >= until) {
      kill(scheduler_, SIGKILL);
      waitpid(scheduler_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  scheduler_ = -1;
}

ScratchSpooler::~ScratchSpooler() {
  StopScheduler();
  if (sink_ >= 0) close(sink_);
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  unsetenv("CUPS_SERVER");
}

int ScratchSpooler::Run(const std::vector<std::string>& argv, std::string* out) const {
  std::vector<std::string> words = argv;
  words[0] = Tool(argv[0]);
  if (words[0].empty()) return ENOENT;
  std::string answer;
  return RunSpoolerClient(words, -1, out ? out : &answer);
}

std::optional<std::vector<std::uint8_t>> ScratchSpooler::NextJob(int timeoutMs) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  pollfd waiting{sink_, POLLIN, 0};
  if (poll(&waiting, 1, timeoutMs) != 1) return std::nullopt;
  const int job = accept4(sink_, nullptr, nullptr, SOCK_CLOEXEC);
  if (job < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[65536];
  for (;;) {
    pollfd in{job, POLLIN, 0};
    if (poll(&in, 1, RemainingMs(until)) != 1) break;  // the job is cut short
    const ssize_t n = read(job, block, sizeof block);
    if (n <= 0) {
      close(job);
      return bytes;  // the backend has sent all and closed its side
    }
    bytes.insert(bytes.end(), block, block + n);
  }
  close(job);
  return std::nullopt;
}

std::string ScratchSpooler::Log() const {
  std::ostringstream text;
  for (const char* name : {"/log/cupsd.out", "/log/error_log"}) {
    std::ifstream in(folder_ + name);
    text << "\n--- " << name << "\n" << in.rdbuf();
  }
  return text.str();
}

}  // namespace paycalc::testing
