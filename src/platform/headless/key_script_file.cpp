#include "platform/headless/key_script_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/headless/key_script.h"
#include "platform/posix_files.h"

namespace paycalc {

KeyScriptText ReadKeyScriptText(const std::string& path) {
  // A pipe or a device is read as it comes (a script can be made on the fly), up to
  // the limit like a file.
  const CappedText read =
      path == "-" ? ReadCappedFd(STDIN_FILENO, KeyScriptLimit) : ReadCappedText(path, KeyScriptLimit, false);
  KeyScriptText script;
  if (read.error == EISDIR) {
    script.refusal = "is a folder, not a file";
  } else if (read.error != 0) {
    script.error = read.error;
  } else if (read.tooLong) {
    script.refusal = "longer than " + std::to_string(KeyScriptLimit >> 20) + " MiB, the most a key script may be";
  } else {
    script.text = read.text;
  }
  return script;
}

}  // namespace paycalc
