#include "tax/printer_ready.h"

#include "display/display.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "sound/beeps.h"
#include "tax/print_texts.h"
#include "tax/printer_channel.h"
#include "widgets/message_box.h"

namespace paycalc {
namespace {

// LPT1 as the printer service reaches it: the bytes sent through the service go out
// before each look at the printer.
struct Lpt1Service {
  std::uint8_t Status() { return PrinterPortCall(StatusFunction, 1); }
  void Initialise() {
    FlushPrinterBytes();
    TheHost().Printer().Initialise();
  }
};

// The status the check ends with; a port with nothing attached answers at once.
std::uint8_t CheckedStatus(int printer) {
  if (printer != 1) return PrinterPortCall(StatusFunction, printer);
  Lpt1Service lpt1;
  return PrinterStatus::CheckedStatus(lpt1, [](int ms) { PauseMs(ms, PauseKind::PrinterSettle); });
}

void ShowPrinterPrompt(int cells, const ShortText& prompt) {
  for (int beep = 0; beep < 3; ++beep) AlertBeep();
  DrawFrameOnBlack(6, 449, 633, 475);
  DrawMessageBox(cells, 4, 447, 635, 477, prompt);
}

// Reads keys until Enter, or Esc with nothing waiting behind it (an Esc inside a
// burst of buffered keys is not a decision). Returns true for Esc.
bool UserGivesUp() {
  for (;;) {
    const std::uint8_t key = ReadKeyByte();
    if (key == KeyChar::Enter) return false;
    if (key == KeyChar::Esc && !KeyWaiting()) return true;
  }
}

}  // namespace

bool PrinterReady(int printer) {
  for (;;) {
    const std::uint8_t status = CheckedStatus(printer);
    const bool notReady = PrinterStatus::NotReady(status);
    const bool paperOut = PrinterStatus::PaperOut(status);
    if (notReady) ShowPrinterPrompt(66, texts::PrinterNotReadyPrompt);
    if (paperOut) ShowPrinterPrompt(67, texts::PrinterPaperOutPrompt);
    if (!notReady && !paperOut) return true;
    if (UserGivesUp()) return false;
  }
}

}  // namespace paycalc
