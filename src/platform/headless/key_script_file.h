// The text of a key script as --keys names it: a file, or '-' for standard input.
#pragma once

#include <string>

namespace paycalc {

struct KeyScriptText {
  int error = 0;        // the error number of a file that cannot be read
  std::string refusal;  // why the file is no key script (a folder, too long): a usage error
  std::string text;
};

// At most KeyScriptLimit bytes are ever read, so that /dev/zero or an endless pipe
// is refused instead of filling memory.
KeyScriptText ReadKeyScriptText(const std::string& path);

}  // namespace paycalc
