// The user's own folders as the desktop names them.
#pragma once

#include <cstddef>
#include <string>

namespace paycalc {

// The documents folder: XDG_DOCUMENTS_DIR from the user's user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config), else a paycalc folder in the home folder, so
// that pages never lie loose in the home folder itself; "" without a home. A
// user-dirs.dirs that is no plain file or is longer than UserDirsLimit is not read:
// problem (when given) then says why in one line naming it.
inline constexpr std::size_t UserDirsLimit = 64 * 1024;
std::string DocumentsFolder(std::string* problem = nullptr);

// Reads XDG_DOCUMENTS_DIR from the text of a user-dirs.dirs file, with a leading
// $HOME replaced by home; "" when the file does not set it.
std::string DocumentsFolderFrom(const std::string& userDirs, const std::string& home);

}  // namespace paycalc
