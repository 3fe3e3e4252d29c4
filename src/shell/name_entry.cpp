/*
 * Reads the person's name in its own window and stores it in PersonName. EnterPersonName takes a
 * first entry through AskPersonName, then alternates between the confirmation and OfferNameEdit
 * until Enter accepts the name. An empty name or a single 0 skips that loop and is stored at once,
 * leaving the caller to tell them apart.
 */
#include "shell/name_entry.h"

#include "display/display.h"
#include "display/text.h"
#include "editor/edit_cursor.h"
#include "editor/edit_line.h"
#include "keyboard/key_read.h"
#include "keys/keys.h"
#include "pay/answer_rules.h"
#include "shell/name_texts.h"
#include "shell/shell_state.h"
#include "widgets/message_box.h"

namespace paycalc {
namespace {

static_assert(StoredNameCodes == PersonNameCapacity);

constexpr int NameY = 219;
constexpr int PointerX = 185;

// The hint bar at the foot of the window.
void DrawHint(int cells, const ShortText& hint) {
  SetColor(3);
  DrawMessageBox(cells, 93, 298, 547, 328, hint);
}

// Waits for Enter or Space; every other key does nothing.
std::uint8_t WaitForEnterOrSpace() {
  for (;;) {
    ReadKeyCodes();
    if (LastKeyChar() == KeyChar::Enter || LastKeyChar() == KeyChar::Space) return LastKeyChar();
  }
}

// Typing is limited by the working capacity; the cut to the stored length comes only at the end of
// EnterPersonName.
void TypeName(ShortText& name) {
  EditLine(EditMode::FreeText, NameFieldX, NameY, NameFieldRightLimit, name, NameWorkCapacity);
}

}  // namespace

void AskPersonName(ShortText& name) {
  DrawWindow(81, 169, 559, 337, 7, 15, 0, 1);
  SetColor(3);
  DrawMessageBox(25, 93, 177, 547, 207, texts::NamePrompt);
  SetColor(3);
  DrawFilledFrame(93, 209, 183, 239);
  SetBlack();
  DrawText(101, NameY, texts::NameLabel);
  DrawHint(54, texts::NameEntryHint);
  SetColor(14);
  name.clear();
  TypeName(name);
}

void OfferNameEdit(ShortText& name) {
  DrawHint(49, texts::NameEditHint);
  SetColor(3);
  DrawEditCursor(PointerX, NameY, true);
  const std::uint8_t key = WaitForEnterOrSpace();
  SetBlack();
  // Drawing the pointer again in black at the same place erases it, whichever key was pressed.
  DrawEditCursor(PointerX, NameY, true);
  SetWhite();
  if (key == KeyChar::Space) RetypePersonName(name);
}

// The new name is typed into a separate text, so an empty answer leaves `name` untouched and only
// the erased old name has to be redrawn.
void RetypePersonName(ShortText& name) {
  const ShortText old = name;
  SetBlack();
  DrawText(NameFieldX, NameY, old);
  SetWhite();
  ShortText retyped;
  TypeName(retyped);
  if (retyped.empty()) {
    SetWhite();
    DrawText(NameFieldX, NameY, old);
    return;
  }
  name = retyped;
}

void EnterPersonName() {
  ShortText name;
  AskPersonName(name);
  // Tested once, before the loop: a 0 typed later as a replacement still needs Enter to confirm
  // it.
  if (!name.empty() && !IsSingleZero(name)) {
    for (;;) {
      DrawHint(44, texts::NameConfirmHint);
      if (WaitForEnterOrSpace() == KeyChar::Enter) break;
      OfferNameEdit(name);
    }
  }
  name.truncate(StoredNameCodes);
  PersonName() = name;
}

}  // namespace paycalc
