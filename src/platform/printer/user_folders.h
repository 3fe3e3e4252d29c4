// The user's own folders as the desktop names them (the file's text is read by
// common/user_dirs.h).
#pragma once

#include <cstddef>
#include <string>

#include "common/user_dirs.h"

namespace paycalc {

// The documents folder: XDG_DOCUMENTS_DIR from the user's user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config), else a paycalc folder in the home folder, so
// that pages never lie loose in the home folder itself; "" without a home. A
// user-dirs.dirs that is no plain file or is longer than UserDirsLimit is not read:
// problem (when given) then says why in one line naming it.
inline constexpr std::size_t UserDirsLimit = 64 * 1024;
std::string DocumentsFolder(std::string* problem = nullptr);

}  // namespace paycalc
