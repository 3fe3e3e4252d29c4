/*
 * Picks the folder for pages from HOME, XDG_CONFIG_HOME and the text of user-dirs.dirs, with the
 * paycalc folder in the home folder as the answer when these name no other.
 */
#include "platform/printer/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/posix_files.h"

namespace paycalc {

std::string DocumentsFolder(std::string* problem) {
  const char* homeVariable = std::getenv("HOME");
  const std::string home = homeVariable ? homeVariable : "";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset. When HOME is empty too, configDir is empty and the
  // file is not looked for.
  const std::string configDir = config && *config == '/' ? config : home.empty() ? "" : home + "/.config";
  const std::string fallback = home.empty() ? home : home + "/paycalc";
  if (!configDir.empty()) {
    const std::string path = configDir + "/user-dirs.dirs";
    const Result<CappedText> read = ReadCappedText(path, UserDirsLimit, true);
    std::string why;
    // A missing file is no problem to report: empty text goes on to DocumentsFolderFrom.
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
