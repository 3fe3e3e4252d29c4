// The tax sheet screen: the sheet beside the filled form, the blinking key hint,
// and the printout (Ctrl-P) of the print layout as a dot image.
#pragma once

namespace paycalc {

// Draws the tax sheet of the PersonRecord and waits for Enter (back to the caller,
// the sheet stays on the screen) or Ctrl-P (prints; the print layout stays on the
// screen). Precondition: the PersonRecord holds a complete person and deductionB
// the amount as entered.
void ShowTaxSheet();

}  // namespace paycalc
