#include "platform/printer/escp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/printer/escp_render.h"

namespace paycalc {
namespace {

std::string Numbered(const std::string& prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%03d", number);
  return prefix + digits;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Creates path exclusively and writes bytes to it; EEXIST when it is there already.
int CreateFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

PageFilesResult WritePageFiles(const std::string& prefix, const EscpPage& page,
                               std::span<const std::uint8_t> prn, bool keepStream, int pngDpi) {
  PageFilesResult result;
  const std::vector<std::uint8_t> pdf = RenderPagePdf(page);
  const std::vector<std::uint8_t> png = RenderPagePng(page, pngDpi);
  if (pdf.empty() || png.empty()) {
    result.error = ENOMEM;
    return result;
  }
  // The .pdf is the page's claim on its number: created exclusively, a page made
  // at the same moment by another run cannot take the same number.
  for (int number = 1;; ++number) {
    const std::string base = Numbered(prefix, number);
    if (Exists(base + ".png") || Exists(base + ".prn")) continue;
    const int error = CreateFile(base + ".pdf", pdf);
    if (error == EEXIST) continue;
    result.number = number;
    result.base = base;
    result.error = error;
    if (error == 0) result.error = CreateFile(base + ".png", png);
    if (result.error == 0 && keepStream) result.error = CreateFile(base + ".prn", prn);
    return result;
  }
}

}  // namespace paycalc
