#include "platform/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/background_sync.h"
#include "platform/posix_files.h"

namespace paycalc {
namespace {

// Hidden names that exist for a moment or for a whole run, removed by a signal that
// would end the process with them still there. Fixed storage: the handler may use
// nothing else.
struct HiddenName {
  std::atomic<bool> claimed{false};
  std::atomic<bool> used{false};  // path is filled in
  char path[PATH_MAX]{};
};
std::array<HiddenName, 16> hiddenNames;

void RemoveHiddenNames(int signal) {
  const int saved = errno;
  for (HiddenName& name : hiddenNames)
    if (name.used.load(std::memory_order_acquire)) unlink(name.path);
  errno = saved;
  // The handler was reset on entry: raised again, the signal ends the process as it
  // would have once the handler returns.
  std::raise(signal);
}

// Signals that end the process by default, taken over where nothing else handles or
// ignores them (what does ends the run its own way, and the file's owner then removes
// the name).
void CatchEndingSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                             SIGPIPE, SIGXFSZ, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGSYS, SIGTRAP}) {
      struct sigaction previous {};
      if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = RemoveHiddenNames;
      action.sa_flags = SA_RESETHAND;
      sigemptyset(&action.sa_mask);
      sigaction(signal, &action, nullptr);
    }
  });
}

// Every signal held back while a name is made and registered, so that none finds it
// made but not yet registered.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

// A hidden name removed by a signal until the guard is dropped.
class WholeFile::NameGuard {
 public:
  explicit NameGuard(const std::string& path) {
    if (path.size() >= PATH_MAX) return;
    CatchEndingSignals();
    for (HiddenName& name : hiddenNames) {
      bool expected = false;
      if (!name.claimed.compare_exchange_strong(expected, true)) continue;
      std::memcpy(name.path, path.c_str(), path.size() + 1);
      name.used.store(true, std::memory_order_release);
      slot_ = &name;
      return;
    }
  }
  ~NameGuard() {
    if (slot_ == nullptr) return;
    slot_->used.store(false, std::memory_order_release);
    slot_->claimed.store(false, std::memory_order_release);
  }
  NameGuard(const NameGuard&) = delete;
  NameGuard& operator=(const NameGuard&) = delete;

 private:
  HiddenName* slot_ = nullptr;
};

namespace {

// The start of a hidden name beside path: "folder/.name-".
std::string HiddenBeside(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, name) + "." + path.substr(name) + "-";
}

// The folder part of path, "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// A link followed to the file it names (relative links from the link's folder).
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return path;
    const std::string next(target, static_cast<std::size_t>(length));
    path = next.starts_with('/') ? next : FolderOf(path) + "/" + next;
  }
  return path;
}

// The mode a new file gets: what a file made with 0666 gets under the umask.
mode_t NewFileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(022);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

}  // namespace

// A large file goes to the disk as it is written, a few megabytes at a time, so that
// Commit's sync waits only for its last part.
constexpr std::uint64_t EarlySyncStep = 8u << 20;

WholeFile::WholeFile(std::string path, int fd)
    : path_(std::move(path)),
      fd_(fd),
      earlySync_(std::make_unique<BackgroundSync>([fd] { return fdatasync(fd) == 0 ? 0 : errno; }, EarlySyncStep)) {}

WholeFile::~WholeFile() { Discard(); }

Result<std::unique_ptr<WholeFile>> WholeFile::Create(const std::string& path, Temporary temporary) {
  if (path.empty() || path.back() == '/') return Failure{path.empty() ? ENOENT : EISDIR};
  const std::string target = FollowLinks(path);
  struct stat existing {};
  const bool replaces = stat(target.c_str(), &existing) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) return Failure{EISDIR};
  const mode_t mode = replaces ? existing.st_mode & 07777 : NewFileMode();
  // A file without a name until Commit gives it one: a run that is killed, or
  // crashes, leaves nothing at all. Where the file system has no such files, a
  // hidden one beside the name, removed when the run fails or is ended by a signal.
  int fd = -1;
  if (temporary == Temporary::UnnamedWherePossible) {
    fd = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return Failure{errno};
    }
  }
  std::unique_ptr<WholeFile> file;
  if (fd >= 0) {
    file.reset(new WholeFile(target, fd));
  } else {
    std::string hidden = HiddenBeside(target) + "XXXXXX";
    const SignalsHeld held;
    fd = mkostemp(hidden.data(), O_CLOEXEC);
    if (fd < 0) {
      return Failure{errno};
    }
    file.reset(new WholeFile(target, fd));
    file->hidden_ = hidden;
    file->guard_ = std::make_unique<NameGuard>(hidden);
  }
  if (fchmod(fd, mode) != 0) return Failure{errno};
  return file;
}

Outcome WholeFile::Write(const void* bytes, std::size_t count) {
  if (const int error = offsetError_.load(); error != 0 && error_ == 0) return Fail(error);
  if (error_ != 0) return Failure{error_};
  if (committed_) return Failure{EINVAL};
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t written = write(fd_, at, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    at += written;
    count -= static_cast<std::size_t>(written);
    written_ += static_cast<std::uint64_t>(written);
    earlySync_->Wrote(static_cast<std::uint64_t>(written));
  }
  return {};
}

Outcome WholeFile::WriteAt(const void* bytes, std::size_t count, std::uint64_t offset) {
  if (const int error = offsetError_.load(); error != 0) return Failure{error};
  if (error_ != 0) return Failure{error_};
  if (committed_) return Failure{EINVAL};
  const int error = WriteAtOffset(fd_, bytes, count, offset);
  if (error == 0) {
    earlySync_->Wrote(count);
    return {};
  }
  int none = 0;
  offsetError_.compare_exchange_strong(none, error);
  return Failure{offsetError_.load()};
}

Outcome WholeFile::EndAt(std::uint64_t end) {
  if (const int error = offsetError_.load(); error != 0 && error_ == 0) return Fail(error);
  if (error_ != 0) return Failure{error_};
  if (committed_) return Failure{EINVAL};
  if (const int error = EndFileAt(fd_, end); error != 0) return Fail(error);
  return {};
}

Failure WholeFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  Discard();
  return Failure{error_};
}

void WholeFile::Discard() {
  if (error_ == 0 && !committed_) error_ = ECANCELED;
  earlySync_->Stop();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!hidden_.empty()) unlink(hidden_.c_str());
  hidden_.clear();
  guard_.reset();
}

// The unnamed file takes a hidden name beside its name, from which it is renamed: a
// name cannot be given to it over an existing file.
int WholeFile::NameHidden() {
  const std::string procPath = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = HiddenBeside(path_) + std::to_string(getpid()) + "-" + std::to_string(attempt);
    // Guarded before it is made; given up again when it is not.
    auto guard = std::make_unique<NameGuard>(name);
    // Straight from the descriptor where that is allowed, else through its path.
    bool linked = linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
    if (!linked && errno != EEXIST)
      linked = linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    if (linked) {
      hidden_ = name;
      guard_ = std::move(guard);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

Outcome WholeFile::Commit() {
  if (const int error = offsetError_.load(); error != 0 && error_ == 0) return Fail(error);
  if (error_ != 0) return Failure{error_};
  if (committed_) return Failure{EINVAL};
  // On the disk before it takes the name, so a crash leaves the old file or the new one.
  // A write that an early sync found failed is told to that sync alone.
  if (const int error = earlySync_->Stop(); error != 0) return Fail(error);
  if (fsync(fd_) != 0) return Fail(errno);
  if (hidden_.empty()) {
    if (const int error = NameHidden(); error != 0) return Fail(error);
  }
  const int fd = std::exchange(fd_, -1);
  if (close(fd) != 0) return Fail(errno);
  if (rename(hidden_.c_str(), path_.c_str()) != 0) return Fail(errno);
  hidden_.clear();
  guard_.reset();
  committed_ = true;
  return {};
}

bool SameFileOrPlace(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  const bool firstThere = stat(a.c_str(), &first) == 0;
  const bool secondThere = stat(b.c_str(), &second) == 0;
  if (firstThere || secondThere) {
    return firstThere && secondThere && S_ISREG(first.st_mode) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
  }
  const std::string nameA = FollowLinks(a), nameB = FollowLinks(b);
  const auto base = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  return base(nameA) == base(nameB) && stat(FolderOf(nameA).c_str(), &first) == 0 &&
         stat(FolderOf(nameB).c_str(), &second) == 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsSpecialFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

}  // namespace paycalc
