// File reads through the operating system, with its error numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/host.h"

namespace paycalc {

// Opens the file for reading only and reads all of it.
FileData ReadFileFromDisk(const std::string& path);

// Opens the file for reading only without waiting for anything (a pipe without a
// writer, a device) and reads at most maxBytes, never waiting for more. The length
// of a plain file comes from the file system, not from reading it.
FileData ReadFileStartFromDisk(const std::string& path, std::size_t maxBytes);
// A small file read whole but never more than limit bytes of it.
struct CappedText {
  bool notPlainFile = false;  // a pipe, a device: not read at all
  bool tooLong = false;       // longer than the limit: text holds its first limit bytes
  std::string text;
};
// Reads the file at path into memory, at most limit bytes; a failure has the error
// number only (ENOENT: no such file, EISDIR: a folder). plainOnly: opened without
// waiting and refused unread unless it is a regular file (a pipe, /dev/zero), for
// files that should never be anything else; else a pipe or device is read until its
// end or the limit, whichever comes first.
Result<CappedText> ReadCappedText(const std::string& path, std::size_t limit, bool plainOnly);
// The same from a descriptor already open (standard input). A read that waits is
// given up for an end signal (error EINTR).
Result<CappedText> ReadCappedFd(int fd, std::size_t limit);

// Writes bytes as the file at path, whole or not at all: under a hidden temporary
// name in the same folder, flushed and closed, then renamed over path. A failure
// has the error number of the step that failed (the temporary is gone then, and a
// file already at path is as it was).
Outcome WriteFileWhole(const std::string& path, std::string_view bytes);

// Writes at an offset of a regular file, from any thread, without moving the file's
// position: for a file filled by several threads at once, each at a place of its own.
// 0 or the error number (a full disk: ENOSPC; past the size limit: EFBIG).
int WriteAtOffset(int fd, const void* bytes, std::size_t count, std::uint64_t offset);

// Where writes at offsets may begin on the open descriptor: its position, when it
// is a regular file opened without O_APPEND whose end is that position (what a
// redirection with '>' gives) and no descriptor of `others` writes into the same
// file (as standard error does after 2>&1). Nothing for a pipe, a terminal, a
// device, a file written in append mode, one with bytes after the position or one
// shared so, which take their writes one after another.
std::optional<std::uint64_t> OffsetWritesStart(int fd, std::initializer_list<int> others = {});

// The file ends at `end` (what was written past it goes) and its position is there,
// as if everything up to it had been written in order. 0 or the error number.
int EndFileAt(int fd, std::uint64_t end);

// The path names a regular file (not a pipe, terminal or device), following links.
bool IsRegularFile(const std::string& path);

// Standard input, output and error that were closed when the program was started
// are opened on /dev/null, so that no file the program opens later takes their
// numbers (reports would otherwise be written into it).
void OpenMissingStandardDescriptors();

// The processors this program may run on (at least 1).
int ProcessorCount();

// The start of the program's data file name (as ReadFileStartFromDisk): from the
// current directory, else from the first of folders that has it. A file that is
// there but cannot be read is not looked for further. Not found anywhere: ENOENT,
// with lookedIn naming every place.
FileData ReadDataFile(const std::string& name, const std::vector<std::string>& folders, std::size_t maxBytes);

// The folder of the running program's file ("" when the system does not say).
std::string ExecutableFolder();

}  // namespace paycalc
