// A file that is either complete or not there at all: written without a name in the
// folder of its path (a hidden name beside it where the file system has no unnamed
// files), and given its name, over a file of that name, only when it is complete.
// Dropped before that (destroyed, after an error, the process killed) it leaves
// nothing behind and a file that had the name stays as it was. A hidden name is
// removed on a signal that ends the process too. Errors are the system's error
// numbers.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/result.h"

namespace paycalc {

class BackgroundSync;

class WholeFile {
 public:
  enum class Temporary {
    UnnamedWherePossible,
    Hidden,  // always under a hidden name, as on a file system without unnamed files
  };
  // A link is followed: the file it points to is the one replaced. The new file
  // takes the mode of the one it replaces, else the usual mode of a new file. A
  // failure has the error number only: the caller says what the file was for.
  static Result<std::unique_ptr<WholeFile>> Create(const std::string& path,
                                                   Temporary temporary = Temporary::UnnamedWherePossible);
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  ~WholeFile();

  // Fails with the error number only; after an error every call gives that error again.
  Outcome Write(const void* bytes, std::size_t count);
  // Writes at an offset, from any thread at once (no other call may run meanwhile):
  // for a file whose parts are written by several threads, each at its own place.
  // A failure has the error number, which every later call gives too; the file is
  // given up by the next call of another kind (not here: another thread may be writing).
  Outcome WriteAt(const void* bytes, std::size_t count, std::uint64_t offset);
  // Bytes written by Write so far: where writes at offsets after them begin.
  std::uint64_t Written() const { return written_; }
  // The file ends at `end`; what was written at offsets past it goes.
  Outcome EndAt(std::uint64_t end);
  // On the disk, then under its name. Once only.
  Outcome Commit();
  // The file is given up: nothing of it stays, and later calls give ECANCELED.
  void Discard();
  const std::string& Path() const { return path_; }

 private:
  class NameGuard;
  WholeFile(std::string path, int fd);
  Failure Fail(int error);
  int NameHidden();

  std::string path_;
  std::string hidden_;                // empty while the file has no name
  std::unique_ptr<NameGuard> guard_;  // while it has a hidden name
  int fd_ = -1;
  std::unique_ptr<BackgroundSync> earlySync_;  // ended before the descriptor is closed
  int error_ = 0;
  std::atomic<int> offsetError_ = 0;  // the first failed WriteAt
  std::uint64_t written_ = 0;
  bool committed_ = false;
};

// Two paths that name the same regular file (device and inode, whatever the
// spelling or links), or, when neither names anything yet, the same name in the same
// folder: writing one would overwrite the other.
bool SameFileOrPlace(const std::string& a, const std::string& b);
// The path names a file that is there but is no regular file (a device, a pipe).
bool IsSpecialFile(const std::string& path);

}  // namespace paycalc
