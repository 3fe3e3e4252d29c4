/*
 * Parses settings text in one pass, cutting off a line at a time and splitting it into key and
 * value. Accepted values go into the returned Settings; everything else is appended to the
 * caller's problems with its line number, and parsing goes on. A later valid line replaces an
 * earlier one with the same key, while a bad one leaves the earlier value standing.
 */
#include "common/settings.h"

#include <charconv>

namespace paycalc {

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  // Without this return, substr would throw on a text of blanks alone.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Matching is case-sensitive: "Yes" gives nullopt, which the caller reports.
std::optional<bool> Switch(std::string_view value) {
  for (const char* yes : {"yes", "true", "on", "1"})
    if (value == yes) return true;
  for (const char* no : {"no", "false", "off", "0"})
    if (value == no) return false;
  return std::nullopt;
}

}  // namespace

Settings ParseSettings(std::string_view text, std::vector<SettingsProblem>& problems) {
  Settings settings;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // On a last line without a newline, end + 1 would wrap to 0 and the loop would never finish.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    // Only the first '=' splits, so a value may itself contain one.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      problems.push_back({number, "not a setting: a line is \"name = value\""});
      continue;
    }
    const std::string key(Trimmed(line.substr(0, equals)));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    const std::string quoted = "\"" + std::string(value) + "\"";
    if (value.empty()) {
      problems.push_back({number, key + ": no value"});
    } else if (key == "printer") {
      settings.printer = std::string(value);
      settings.printerLine = number;
    } else if (key == "pages") {
      settings.pages = std::string(value);
      settings.pagesLine = number;
    } else if (key == "scale") {
      int scale = 0;
      const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
      // Checking rest refuses trailing characters: "2x" parses as 2 but stops at the x.
      if (error != std::errc() || rest != value.data() + value.size() || scale < 1 || scale > 8) {
        problems.push_back({number, "scale: not a whole number from 1 to 8: " + quoted});
      } else {
        settings.scale = scale;
      }
    } else if (key == "fullscreen" || key == "mono" || key == "smooth" || key == "responsive") {
      // A name added to this branch needs its own arm below, or its value lands in responsive.
      const std::optional<bool> on = Switch(value);
      if (!on) {
        problems.push_back({number, key + ": not yes or no: " + quoted});
      } else {
        (key == "fullscreen" ? settings.fullscreen
         : key == "mono"     ? settings.mono
         : key == "smooth"   ? settings.smooth
                             : settings.responsive) = on;
      }
    } else {
      problems.push_back({number, "unknown setting \"" + key + "\""});
    }
  }
  return settings;
}

}  // namespace paycalc
