// Command line, host choice and the run of one program.
#pragma once

#include "common/edition.h"

namespace paycalc {

int Launch(Edition edition, int argc, char** argv);

}  // namespace paycalc
