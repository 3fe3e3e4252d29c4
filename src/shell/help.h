// The help page: one static page in the work area below the menu bar.
#pragma once

namespace paycalc {

// Draws the help page over the work area and waits for Enter; every other key,
// F1 included, is ignored. The header and the menu bar stay as they were.
void ShowHelp();

}  // namespace paycalc
