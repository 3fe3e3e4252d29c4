// What every fault case of the program runs may hold, and the folder it leaves, for
// the fault matrices of the dialogue, the batch and the workbooks.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace paycalc::e2e {

// The most memory a case may hold at once (its peak resident size).
inline constexpr long MemoryLimitBytes = 64L << 20;
// Address space is capped as well, so that a runaway case fails fast instead of
// taking the machine's memory. The cap is wider than the memory limit: the
// libraries reserve address space they never touch (a printed page holds 49 MB
// but maps 76 MB), and the PNG encoder of the drawing library crashes instead
// of failing when an allocation is refused.
inline constexpr unsigned long AddressSpaceCapBytes = 256UL << 20;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizers reserve far more address space than the program uses and their
// shadow memory counts as resident: memory means nothing there.
inline constexpr bool MemoryLimited = false;
#else
inline constexpr bool MemoryLimited = true;
#endif

// The names in a case's folder, hidden ones included, without the runner's own files.
inline std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace paycalc::e2e
