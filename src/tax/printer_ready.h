// The printer-ready check before a page: prompts until the printer is selected,
// free of errors and has paper, or until the user gives up.
#pragma once

namespace paycalc {

// True when printing may go ahead, false when the user gave up with Esc. A printer
// that is ready at the first look passes without a wait, a beep or a drawing. The
// prompt bar, when there was one, is left on the screen.
bool PrinterReady(int printer);

}  // namespace paycalc
