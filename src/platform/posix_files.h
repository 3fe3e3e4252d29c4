// File reads through the operating system, with its error numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace paycalc {

// Opens the file for reading only and reads all of it.
FileData ReadFileFromDisk(const std::string& path);

// Opens the file for reading only without waiting for anything (a pipe without a
// writer, a device) and reads at most maxBytes, never waiting for more. The length
// of a plain file comes from the file system, not from reading it.
FileData ReadFileStartFromDisk(const std::string& path, std::size_t maxBytes);
// The path names a regular file (not a pipe, terminal or device), following links.
bool IsRegularFile(const std::string& path);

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
