// The user's own folders as the desktop names them.
#pragma once

#include <string>

namespace paycalc {

// The documents folder: XDG_DOCUMENTS_DIR from the user's user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config), else a paycalc folder in the home folder, so
// that pages never lie loose in the home folder itself; "" without a home.
std::string DocumentsFolder();

// Reads XDG_DOCUMENTS_DIR from the text of a user-dirs.dirs file, with a leading
// $HOME replaced by home; "" when the file does not set it.
std::string DocumentsFolderFrom(const std::string& userDirs, const std::string& home);

}  // namespace paycalc
