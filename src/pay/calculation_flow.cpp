/*
 * Runs the dialogue from the grade to the result sheet on one shared person record, which is how a
 * finished calculation can be shown again. RunPayCalculation has the record filled and
 * ShowLastResult reads it later. Both end by calling showSheet, unless the cancel answer or a
 * missing result returns first.
 */
#include "pay/calculation_flow.h"

#include "display/display.h"
#include "display/text.h"
#include "keyboard/key_read.h"
#include "keys/keys.h"
#include "pay/answer_rules.h"
#include "pay/entry.h"
#include "pay/entry_texts.h"
#include "pay/person_form.h"
#include "pay/person_record.h"
#include "sound/beeps.h"
#include "widgets/message_box.h"

namespace paycalc {
namespace {

// Waits for Enter or Esc; every other key is ignored without a sound.
std::uint8_t WaitForEnterOrEsc() {
  for (;;) {
    ReadKeyCodes();
    if (LastKeyChar() == KeyChar::Enter || LastKeyChar() == KeyChar::Esc) return LastKeyChar();
  }
}

void DrawPrompt(int x, const ShortText& prompt) {
  DrawFormPromptBar();
  SetColor(1);
  DrawText(x, FormPromptY, prompt);
}

}  // namespace

void RunPayCalculation(SheetScreen showSheet) {
  // The record is reset on each round before the grade is asked, so Esc at the confirmation starts
  // the whole entry over.
  for (;;) {
    ResetPersonRecord();
    const ShortText grade = EnterGrade();
    if (IsSingleZero(grade)) return;
    DrawPrompt(60, texts::EntryPrompt);
    EnterPersonData(grade);
    DrawPrompt(24, texts::ConfirmPrompt);
    if (WaitForEnterOrEsc() == KeyChar::Enter) break;
  }
  showSheet();
}

void ShowLastResult(SheetScreen showSheet) {
  // A monthly pay of 0 stands for no result.
  if (Person().monthlyPay == 0) {
    ShowNoResultMessage();
    return;
  }
  DrawStoredFormPanel();
  ShowFilledForm(Person());
  // The last showing may have halved or capped it.
  Person().deductionB = Person().deductionBEntered;
  showSheet();
}

void ShowNoResultMessage() {
  AlertBeep();
  DrawWindow(168, 112, 472, 255, 7, 15, 0, 13);
  SetColor(14);
  DrawMessageBox(25, 180, 120, 460, 150, texts::NoResultMessage);
  DrawPanel(230, 191, 280, 215, 7, 15, 8);
  SetColor(1);
  DrawText(235, 195, texts::EnterKeyName);
  DrawText(283, 195, texts::NoResultEnterHint);
  do {
    ReadKeyCodes();
  } while (LastKeyChar() != KeyChar::Enter);
}

}  // namespace paycalc
