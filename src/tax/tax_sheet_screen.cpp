#include "tax/tax_sheet_screen.h"

#include "common/edition.h"
#include "common/edition_traits.h"
#include "display/display.h"
#include "display/text.h"
#include "pay/person_form.h"
#include "pay/person_record.h"
#include "platform/platform.h"
#include "tax/hardcopy.h"
#include "tax/print_texts.h"
#include "tax/printer_channel.h"
#include "tax/printer_ready.h"
#include "tax/tax_figures.h"
#include "tax/tax_sheet.h"

namespace paycalc {
namespace {

constexpr int HintX = 340;
constexpr int HintY = 453;
constexpr int HintPhaseMs = 5000;

// Blinks the key hint until Enter or Ctrl-P. The keyboard is looked at once per
// cycle, after both phases; one byte is read, so an extended key is dropped as its
// 0 byte and then taken by its scan code one cycle later (Alt+Q, 16, prints).
std::uint8_t WaitForSheetKey() {
  struct PrintKeyRead {
    PrintKeyRead() { ShowPrintKeyRead(true); }
    ~PrintKeyRead() { ShowPrintKeyRead(false); }
  } reading;
  for (;;) {
    // Set directly: the hint blinks in colour on the monochrome screen too.
    Screen().SetDrawColour(1);
    DrawText(HintX, HintY, texts::TaxKeyHint);
    PauseMs(HintPhaseMs, PauseKind::HoldsUser);
    Screen().SetDrawColour(11);
    DrawText(HintX, HintY, texts::TaxKeyHint);
    PauseMs(HintPhaseMs, PauseKind::HoldsUser);
    if (!KeyWaiting()) continue;
    const std::uint8_t key = ReadKeyByte();
    if (key == KeyChar::Enter || key == KeyChar::CtrlP) return key;
  }
}

}  // namespace

void DrawPrintLayout() { DrawPrintLayout(Person(), PersonName()); }

void DrawPrintLayout(PersonRecord& person, const ShortText& name) {
  ClearScreen();
  SetBackgroundColour(0);
  SetWhite();
  DrawDoubleFrame(13, 68, 253, 449);
  DrawText(17, 48, name);
  const EditionTraits& edition = TraitsOf(CurrentEdition());
  if (edition.fundLines) {
    DrawText(edition.fundNoteX, 48,
             texts::FundNoteLead[EditionIndex(edition.edition)] + person.fundTotalText + texts::FundNoteUnit);
  }
  ShowFilledForm(person);
  DrawPlainLabels();
  person.deductionB = person.deductionBEntered;
  DrawTaxSheet(PrintLook, person);
}

void SendTaxSheetPage(const Framebuffer& screen, PrintoutSink& printer) {
  printer.Channel({27, 74, 180});
  printer.Channel({27, 85, 1});
  PrintScreenImage(screen, 479, printer);
  printer.Channel({12});
}

void SendTaxSheetPage() { SendTaxSheetPage(Screen(), Lpt1()); }

void AppendSheetPrintout(const PersonRecord& person, const ShortText& name, std::vector<std::uint8_t>& page) {
  PersonRecord shown = person;
  const Edition edition = CurrentEdition();
  KeepSheetFigures(shown, ComputeTaxSheet(shown, edition), edition);
  DrawPrintLayout(shown, name);
  PrintoutBytes bytes(page);
  SendTaxSheetPage(Screen(), bytes);
}

void ShowTaxSheet() {
  DrawTaxSheet(ScreenLook);
  SetColor(11);
  DrawFilledFrame(262, 445, 623, 470);
  const std::uint8_t key = WaitForSheetKey();
  SetWhite();
  if (key == KeyChar::Enter) return;
  if (!PrinterReady(1)) return;
  DrawPrintLayout();
  SendTaxSheetPage();
}

}  // namespace paycalc
