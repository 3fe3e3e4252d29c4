// The text of a key script as --keys names it: a file, or '-' for standard input.
#pragma once

#include <string>

#include "common/result.h"

namespace paycalc {

// The script's text. A file that cannot be read fails with its error number and no
// message; one that is no key script (a folder, too long) with error number 0 and
// why, a usage error. At most KeyScriptLimit bytes are ever read, so that /dev/zero
// or an endless pipe is refused instead of filling memory.
Result<std::string> ReadKeyScriptText(const std::string& path);

}  // namespace paycalc
