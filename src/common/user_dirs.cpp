#include "common/user_dirs.h"

#include <sstream>

namespace paycalc {

std::string DocumentsFolderFrom(const std::string& userDirs, const std::string& home) {
  // Lines of the form XDG_DOCUMENTS_DIR="$HOME/Documents" or ="/absolute/path";
  // the last one counts, as when the file is read by a shell.
  std::istringstream lines(userDirs);
  std::string line, found;
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(lines, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    const std::size_t open = start + key.size();
    const std::size_t close = line.find('"', open);
    if (close == std::string::npos) continue;
    std::string value = line.substr(open, close - open);
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;  // neither $HOME-relative nor absolute: not a path this file may give
    }
    found = value;
  }
  return found;
}

}  // namespace paycalc
