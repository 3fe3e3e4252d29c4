// What --version tells: the version the build gave the program, and the source
// revision it was built from ("" when not built from a git checkout).
#pragma once

namespace paycalc {

extern const char* const BuildVersion;
extern const char* const BuildRevision;

}  // namespace paycalc
