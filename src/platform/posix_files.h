// Whole-file reads and writes through the operating system, with its error numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace paycalc {

// Opens the file for reading only and reads all of it.
FileData ReadFileFromDisk(const std::string& path);

}  // namespace paycalc
