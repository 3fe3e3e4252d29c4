// The text of the desktop's user-dirs.dirs file, which names the user's own folders.
#pragma once

#include <string>

namespace paycalc {

// Reads XDG_DOCUMENTS_DIR from the text of a user-dirs.dirs file, with a leading
// $HOME replaced by home; "" when the file does not set it.
std::string DocumentsFolderFrom(const std::string& userDirs, const std::string& home);

}  // namespace paycalc
