// The tax sheet screen: the sheet beside the filled form, the blinking key hint,
// and the printout (Ctrl-P) of the print layout as a dot image.
#pragma once

namespace paycalc {

// Draws the tax sheet of the PersonRecord and blinks the key hint under it until
// Enter (back to the caller, the sheet stays on the screen) or Ctrl-P: after the
// printer-ready check, the print layout is drawn and sent as one page, and stays
// on the screen. Precondition: the PersonRecord holds a complete person and
// deductionB the amount as entered.
void ShowTaxSheet();

// The print layout on a black background: the form's frame, the person's name, the
// fund note (editions A and B), the filled form with plain labels, and the sheet in
// its print look (deductionB restored first). Everything not colour 0 prints.
void DrawPrintLayout();

// The page: ESC J 180 and ESC U 1 on the printer channel, the screen as a dot
// image, a form feed; each channel write is checked.
void SendTaxSheetPage();

}  // namespace paycalc
