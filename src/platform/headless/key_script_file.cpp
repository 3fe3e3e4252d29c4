#include "platform/headless/key_script_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/headless/key_script.h"
#include "platform/posix_files.h"

namespace paycalc {

Result<std::string> ReadKeyScriptText(const std::string& path) {
  // A pipe or a device is read as it comes (a script can be made on the fly), up to
  // the limit like a file.
  Result<CappedText> read =
      path == "-" ? ReadCappedFd(STDIN_FILENO, KeyScriptLimit) : ReadCappedText(path, KeyScriptLimit, false);
  if (!read && read.error().number == EISDIR) return Failure{0, "is a folder, not a file"};
  if (!read) return read.error();
  if (read->tooLong)
    return Failure{0, "longer than " + std::to_string(KeyScriptLimit >> 20) + " MiB, the most a key script may be"};
  return std::move(read->text);
}

}  // namespace paycalc
