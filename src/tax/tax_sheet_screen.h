// The tax sheet screen: the sheet beside the filled form, the blinking key hint,
// and the printout (Ctrl-P) of the print layout as a dot image.
#pragma once

#include <cstdint>
#include <vector>

#include "common/short_text.h"
#include "graphics/framebuffer.h"
#include "pay/person_record.h"
#include "tax/printer_channel.h"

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
// The same for `person` named `name`, which it leaves as the above leaves Person.
void DrawPrintLayout(PersonRecord& person, const ShortText& name);

// The page: ESC J 180 and ESC U 1 on the printer channel, the screen as a dot
// image, a form feed; each channel write is checked.
void SendTaxSheetPage(const Framebuffer& screen, PrintoutSink& printer);
// The same of the host's screen to LPT1.
void SendTaxSheetPage();

// The page Ctrl-P on the tax sheet of `person` named `name` prints, made without the
// dialogue, for a staff list printed in one go: drawn from its arguments alone (the
// dialogue's person and name are not touched) on the current host's screen, and the
// page's bytes are appended to `page` as the printer would receive them.
// Precondition: deductionB holds the amount as entered.
void AppendSheetPrintout(const PersonRecord& person, const ShortText& name, std::vector<std::uint8_t>& page);

}  // namespace paycalc
