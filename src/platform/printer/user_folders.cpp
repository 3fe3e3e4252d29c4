#include "platform/printer/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/posix_files.h"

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

std::string DocumentsFolder(std::string* problem) {
  const char* homeVariable = std::getenv("HOME");
  const std::string home = homeVariable ? homeVariable : "";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string configDir = config && *config == '/' ? config : home.empty() ? "" : home + "/.config";
  const std::string fallback = home.empty() ? home : home + "/paycalc";
  if (!configDir.empty()) {
    const std::string path = configDir + "/user-dirs.dirs";
    const Result<CappedText> read = ReadCappedText(path, UserDirsLimit, true);
    std::string why;
    if (!read && read.error().number != ENOENT) why = std::strerror(read.error().number);
    if (read && read->notPlainFile) why = "not a plain file (a pipe or a device)";
    if (read && read->tooLong) why = "longer than " + std::to_string(UserDirsLimit / 1024) + " KiB";
    if (!why.empty()) {
      if (problem) *problem = path + ": " + why + ": not read, pages go to " + fallback;
      return fallback;
    }
    const std::string documents = DocumentsFolderFrom(read ? read->text : std::string(), home);
    if (!documents.empty()) return documents;
  }
  return fallback;
}

}  // namespace paycalc
