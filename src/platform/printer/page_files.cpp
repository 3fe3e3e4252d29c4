#include "platform/printer/page_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/printer/printer_file.h"
#include "print/escp_render.h"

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

std::string FolderOf(const std::string& prefix) {
  const std::size_t slash = prefix.rfind('/');
  return slash == std::string::npos ? std::string() : prefix.substr(0, slash + 1);
}

// A hidden file beside prefix holding bytes, written in full: its path in `path`,
// or the error number (and nothing left behind).
int WriteTemporary(const std::string& prefix, const char* extension, std::span<const std::uint8_t> bytes,
                   std::string& path) {
  const std::string folder = FolderOf(prefix);
  const std::string name = prefix.substr(folder.size());
  std::string pattern = folder + "." + name + extension + "-XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fchmod(fd, 0644) == 0 ? 0 : errno;
  if (error == 0) error = WriteAllBytes(fd, bytes.data(), bytes.size());
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    unlink(pattern.c_str());
    return error;
  }
  path = pattern;
  return 0;
}

// A file without a name in prefix's folder holding bytes: its descriptor in fd, 0;
// the error number of a failed write; or -1 where the file system makes no such
// files. Nothing of it is left anywhere when the program dies before it is named.
int WriteUnnamed(const std::string& prefix, std::span<const std::uint8_t> bytes, int& fd) {
  const std::string folder = FolderOf(prefix);
  fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  int error = fchmod(fd, 0644) == 0 ? 0 : errno;
  if (error == 0) error = WriteAllBytes(fd, bytes.data(), bytes.size());
  if (error != 0) {
    close(fd);
    fd = -1;
  }
  return error;
}

// Gives the complete file at `from` the name `to`, never replacing a file of that
// name (EEXIST then). A hard link is the one way every local file system offers;
// where links are not allowed, a rename that refuses to replace (moved is set then:
// `from` is gone).
int PutInPlace(const std::string& from, const std::string& to, bool& moved) {
  moved = false;
  if (link(from.c_str(), to.c_str()) == 0) return 0;
  const int error = errno;
  if (error != EPERM && error != EOPNOTSUPP && error != EMLINK) return error;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) return errno;
  moved = true;
  return 0;
}

// Gives the unnamed file fd the name `to`, never replacing one (EEXIST then).
int NameUnnamed(int fd, const std::string& to) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

struct PageFile {
  const char* extension;
  std::span<const std::uint8_t> bytes;
  std::string temporary{};  // a named temporary, where unnamed files cannot be made
  int fd = -1;              // the unnamed file, else -1
  bool placed = false;
  bool moved = false;
};

}  // namespace

PageFilesResult WritePageFiles(const std::string& prefix, const EscpPage& page, std::span<const std::uint8_t> prn,
                               bool keepStream, int pngDpi) {
  PageFilesResult result;
  // One raster for both pictures: the PDF carries the PNG's compressed rows.
  const PageRaster raster = RasterisePage(page, pngDpi);
  const std::vector<std::uint8_t> pdf = EncodePagePdf(raster);
  const std::vector<std::uint8_t> png = EncodePagePng(raster);
  if (pdf.empty() || png.empty()) {
    result.error = ENOMEM;
    return result;
  }
  // Each file is written whole under a temporary name first, so that a full disk
  // or a stop half-way leaves no broken page under a page's name.
  std::vector<PageFile> files{{".pdf", pdf}, {".png", png}};
  if (keepStream) files.push_back({".prn", prn});
  const auto removeTemporaries = [&] {
    for (PageFile& file : files) {
      if (!file.temporary.empty()) unlink(file.temporary.c_str());
      if (file.fd >= 0) close(file.fd);
      file.fd = -1;
    }
  };
  for (PageFile& file : files) {
    // Unnamed where the file system allows: a run killed any way at all, SIGKILL
    // included, then leaves nothing behind.
    result.error = WriteUnnamed(prefix, file.bytes, file.fd);
    if (result.error < 0) result.error = WriteTemporary(prefix, file.extension, file.bytes, file.temporary);
    if (result.error != 0) {
      removeTemporaries();
      return result;
    }
  }
  // The .pdf is the page's claim on its number: put in place without replacing, a
  // page made at the same moment by another run cannot take the same number.
  for (int number = 1;; ++number) {
    const std::string base = Numbered(prefix, number);
    if (Exists(base + ".pdf") || Exists(base + ".png") || Exists(base + ".prn")) continue;
    int error = 0;
    for (PageFile& file : files) {
      const std::string name = base + file.extension;
      error = file.fd >= 0 ? NameUnnamed(file.fd, name) : PutInPlace(file.temporary, name, file.moved);
      if (error != 0) break;
      file.placed = true;
    }
    // A file system that reports a failed write only at the close: the page is not kept.
    for (PageFile& file : files) {
      if (error != 0 || file.fd < 0) continue;
      if (close(file.fd) != 0) error = errno;
      file.fd = -1;
    }
    if (error != 0) {
      // Not half a page: what was put in place under this number goes again.
      for (PageFile& file : files) {
        const std::string name = base + file.extension;
        if (file.placed && file.moved) rename(name.c_str(), file.temporary.c_str());
        if (file.placed && !file.moved) unlink(name.c_str());
        file.placed = false;
      }
      if (error == EEXIST) continue;
    }
    removeTemporaries();
    result.error = error;
    if (error == 0) {
      result.number = number;
      result.base = base;
    }
    return result;
  }
}

}  // namespace paycalc
