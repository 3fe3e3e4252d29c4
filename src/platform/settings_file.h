// Where the user's settings file is and reading it (the text's rules are in
// common/settings.h).
#pragma once

#include <string>
#include <vector>

#include "common/settings.h"

namespace paycalc {

// $XDG_CONFIG_HOME/paycalc/paycalc.conf, else ~/.config/paycalc/paycalc.conf; "" when
// neither can be named.
std::string SettingsPath();

// The settings in the file at path; none when there is no such file. A file that
// is there but cannot be read, is no plain file (a pipe is never waited for) or is
// longer than SettingsFileLimit is a problem of line 0, and gives no settings.
Settings ReadSettings(const std::string& path, std::vector<SettingsProblem>& problems);

}  // namespace paycalc
