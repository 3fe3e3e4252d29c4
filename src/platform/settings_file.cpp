/*
 * Builds the settings path from the environment and, in a separate call, reads a size-capped file
 * and hands its text to ParseSettings; an empty path or an absent file gives default settings
 * without a problem.
 */
#include "platform/settings_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix_files.h"

namespace paycalc {

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over and HOME tried instead.
  if (config && *config == '/') return std::string(config) + "/paycalc/paycalc.conf";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/paycalc/paycalc.conf";
  return "";
}

Settings ReadSettings(const std::string& path, std::vector<SettingsProblem>& problems) {
  if (path.empty()) return {};
  const Result<CappedText> read = ReadCappedText(path, SettingsFileLimit, true);
  // Tested before the general failure, or a user without a settings file would be told of a
  // problem.
  if (!read && read.error().number == ENOENT) return {};
  if (!read) {
    problems.push_back({0, std::string("cannot read it: ") + std::strerror(read.error().number)});
    return {};
  }
  if (read->notPlainFile) {
    problems.push_back({0, "not a plain file (a pipe or a device): not read"});
    return {};
  }
  if (read->tooLong) {
    problems.push_back({0, "longer than " + std::to_string(SettingsFileLimit / 1024) + " KiB: not read"});
    return {};
  }
  return ParseSettings(read->text, problems);
}

}  // namespace paycalc
