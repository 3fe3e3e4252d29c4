// The text of the user's settings file, paycalc.conf: the defaults of a few options for a
// program started from a menu, where no options can be given. One setting a line,
//
//   # a comment
//   printer = cups:office
//   pages = /home/u/Payslips
//   scale = 2
//   fullscreen = yes
//   mono = no
//   smooth = no
//   responsive = yes
//
// Blank lines and lines starting with '#' are skipped; yes/no, true/false, on/off
// and 1/0 are all understood. A line that is not understood is reported and
// skipped: the file never stops the program from starting.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paycalc {

struct Settings {
  std::optional<std::string> printer;  // as --printer
  std::optional<std::string> pages;    // as --pages
  std::optional<int> scale;            // as --scale
  std::optional<bool> fullscreen, mono, smooth, responsive;
  // The line each setting came from, for reports about its value.
  int printerLine = 0, pagesLine = 0;
};

struct SettingsProblem {
  int line = 0;
  std::string what;
};

Settings ParseSettings(std::string_view text, std::vector<SettingsProblem>& problems);

// The most of a settings file that is read: a longer one is not a settings file.
inline constexpr std::size_t SettingsFileLimit = 64 * 1024;

}  // namespace paycalc
