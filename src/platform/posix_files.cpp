/*
 * Reads and writes files through POSIX calls and gives failures back as error numbers instead of
 * throwing. Reads are capped by a byte count, and interrupted calls are retried, except that
 * ReadCappedFd gives up once the program is asked to end. Output that several threads fill goes in
 * three steps: OffsetWritesStart decides whether offsets can be used and where they begin,
 * WriteAtOffset fills the places, and EndFileAt settles the file's length and position.
 */
#include "platform/posix_files.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>
#include <thread>

#include "platform/platform.h"

namespace paycalc {
namespace {

// Without wait, O_NONBLOCK lets the open of a pipe that has no writer return at once, and O_NOCTTY
// keeps a terminal from becoming the controlling one.
FileData ReadFrom(const std::string& path, std::size_t maxBytes, bool wait) {
  FileData data;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (wait ? 0 : O_NONBLOCK));
  if (fd < 0) {
    data.error = errno;
    return data;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    // The structure starts zeroed, so after a failed fstat the folder test is false and errno is
    // what gets reported.
    data.error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    return data;
  }
  data.plainFile = S_ISREG(info.st_mode);
  std::uint8_t chunk[65536];
  while (data.bytes.size() < maxBytes) {
    // With maxBytes 100000 the first read asks for 65536 bytes and, if that is filled, the second
    // for the remaining 34464.
    const std::size_t want = std::min(sizeof chunk, maxBytes - data.bytes.size());
    const ssize_t n = ::read(fd, chunk, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Nothing more to be had without waiting: what was read is all there is.
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      data.error = errno;
      break;
    }
    if (n == 0) break;
    data.bytes.insert(data.bytes.end(), chunk, chunk + n);
  }
  // A plain file reports its full size even when maxBytes cut the reading short; for anything else
  // only the bytes read are known.
  data.length = data.plainFile ? static_cast<std::uint64_t>(info.st_size) : data.bytes.size();
  ::close(fd);
  return data;
}

}  // namespace

Result<CappedText> ReadCappedFd(int fd, std::size_t limit) {
  CappedText read;
  char chunk[65536];
  // One byte past the limit tells a file of exactly limit bytes from a longer one.
  while (read.text.size() <= limit) {
    // With limit 10, up to 11 bytes are taken: an eleventh sets tooLong and is then cut off again,
    // while exactly 10 pass as a whole file.
    const std::size_t want = std::min(sizeof chunk, limit + 1 - read.text.size());
    const ssize_t n = ::read(fd, chunk, want);
    // A pipe that is never closed is waited for only until an end signal.
    if (n < 0 && errno == EINTR && !ProgramEndRequested()) continue;
    if (n < 0) return Failure{errno};
    if (n == 0) break;
    read.text.append(chunk, static_cast<std::size_t>(n));
  }
  if (read.text.size() > limit) {
    read.tooLong = true;
    read.text.resize(limit);
  }
  return read;
}

Result<CappedText> ReadCappedText(const std::string& path, std::size_t limit, bool plainOnly) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (plainOnly ? O_NONBLOCK : 0));
  if (fd < 0) return Failure{errno};
  Result<CappedText> read = CappedText{};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    read = Failure{errno};
  } else if (S_ISDIR(info.st_mode)) {
    read = Failure{EISDIR};
  } else if (plainOnly && !S_ISREG(info.st_mode)) {
    // This is a successful result with empty text, so callers have to look at the flag as well as
    // at failure.
    read->notPlainFile = true;
  } else {
    read = ReadCappedFd(fd, limit);
  }
  ::close(fd);
  return read;
}

Outcome WriteFileWhole(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // For "out/may.txt" this gives "out/.may.txt-XXXXXX", whose last six characters mkostemp
  // replaces. The same folder matters because rename cannot move a file across file systems.
  std::string temporary = folder + "." + name + "-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Failure{errno};
  // mkostemp creates the file readable by its owner only; fchmod sets 0644 whatever the umask is.
  int error = ::fchmod(fd, 0644) == 0 ? 0 : errno;
  for (std::size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result is checked before the
  // rename; an earlier error is kept, being the first cause.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return OutcomeOf(error);
}

FileData ReadFileFromDisk(const std::string& path) {
  return ReadFrom(path, std::numeric_limits<std::size_t>::max(), true);
}

FileData ReadFileStartFromDisk(const std::string& path, std::size_t maxBytes) {
  return ReadFrom(path, maxBytes, false);
}

int WriteAtOffset(int fd, const void* bytes, std::size_t count, std::uint64_t offset) {
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    // Tested on every turn because the offset grows after a partial write, and the cast to off_t
    // must not overflow.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return EFBIG;
    const ssize_t written = ::pwrite(fd, at, count, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that makes no progress counts as an error, or the loop would never end.
    if (written == 0) return EIO;
    at += written;
    count -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return 0;
}

std::optional<std::uint64_t> OffsetWritesStart(int fd, std::initializer_list<int> others) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  for (const int other : others) {
    struct stat otherInfo {};
    // Equal device and inode numbers mean the same file, however each descriptor was opened. A
    // descriptor that fstat refuses, such as a closed one, does not stand in the way.
    if (::fstat(other, &otherInfo) == 0 && otherInfo.st_dev == info.st_dev && otherInfo.st_ino == info.st_ino)
      return std::nullopt;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // On Linux, pwrite to a descriptor opened with O_APPEND adds at the end and ignores the offset,
  // so such a file is refused.
  if (flags < 0 || (flags & O_APPEND) != 0 || (flags & O_ACCMODE) == O_RDONLY) return std::nullopt;
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  // An empty file gives 0; one to which an earlier command wrote 120 bytes through the same
  // redirection gives 120.
  if (position < 0 || position != info.st_size) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

int EndFileAt(int fd, std::uint64_t end) {
  if (end > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return EFBIG;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  // Only a longer file is cut: with 500 bytes written and end 420, the last 80 go. A shorter one
  // keeps its size.
  if (static_cast<std::uint64_t>(info.st_size) > end && ::ftruncate(fd, static_cast<off_t>(end)) != 0) return errno;
  if (::lseek(fd, static_cast<off_t>(end), SEEK_SET) < 0) return errno;
  return 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void OpenMissingStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is this one, the ones below being open.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

int ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts the processors this process is allowed, which can be fewer than the
  // machine has. The fallback may answer 0 when the number is unknown, hence the lower bound of 1.
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

FileData ReadDataFile(const std::string& name, const std::vector<std::string>& folders, std::size_t maxBytes) {
  FileData file = ReadFileStartFromDisk(name, maxBytes);
  // Only a missing file sends the search on; any other error, or success, is the answer.
  if (file.error != ENOENT || folders.empty()) return file;
  char here[PATH_MAX];
  std::string lookedIn = ::getcwd(here, sizeof here) ? here : "the current directory";
  for (const std::string& folder : folders) {
    file = ReadFileStartFromDisk(folder + "/" + name, maxBytes);
    if (file.error != ENOENT) return file;
    // Folders A and B after the current directory C read as "C, A and B"; comparing addresses
    // finds the last entry even when two names are equal.
    lookedIn += (&folder == &folders.back() ? " and " : ", ") + folder;
  }
  file.lookedIn = lookedIn;
  return file;
}

std::string ExecutableFolder() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string file(path, static_cast<std::size_t>(length));
  const std::size_t slash = file.rfind('/');
  // "/opt/pay/prog" gives "/opt/pay", while "/prog" keeps its slash and gives "/", since an empty
  // result means unknown.
  return slash == std::string::npos ? "" : file.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace paycalc
