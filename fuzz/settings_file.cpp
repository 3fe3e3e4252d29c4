// Reads arbitrary settings files and user-dirs.dirs files: nothing may crash, every
// value kept must be one the options accept, and every problem names a real line.
#include "platform/settings_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/user_dirs.h"

using namespace paycalc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<SettingsProblem> problems;
  const Settings settings = ParseSettings(text, problems);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (settings.scale && (*settings.scale < 1 || *settings.scale > 8)) std::abort();
  if (settings.printer && settings.printer->empty()) std::abort();
  for (const SettingsProblem& problem : problems) {
    if (problem.line < 1 || problem.line > lines || problem.what.empty()) std::abort();
  }
  const std::string documents = DocumentsFolderFrom(text, "/home/u");
  if (!documents.empty() && documents[0] != '/') std::abort();
  return 0;
}
