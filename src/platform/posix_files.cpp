#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace paycalc {

FileData ReadFileFromDisk(const std::string& path) {
  FileData data;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    data.error = errno;
    return data;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    data.error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    return data;
  }
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      data.error = errno;
      break;
    }
    if (n == 0) break;
    data.bytes.insert(data.bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return data;
}

}  // namespace paycalc
