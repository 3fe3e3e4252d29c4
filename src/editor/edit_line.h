// The one-line entry field: the only way the user types anything into the system.
//
// EditLine empties the caller's text, echoes each accepted key in the drawing colour
// current at the call (the field colour), refuses every other key with ShortBeep and
// returns when Enter is pressed. Codes are only ever added at the end or removed from
// the end; there is no cancel key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/session.h"
#include "common/short_text.h"
#include "font/pair_rules.h"

namespace paycalc {

enum class EditMode : std::uint8_t {
  FreeText = 0,  // any code, through the keyboard layout and the pair rules
  Number = 3,    // digits, '-' and '.', with an underline cursor
};

// Runs the field at (x, y) until Enter. rightLimit is the greatest x the cursor may
// reach after a code is added, so the field holds (rightLimit - x) / 8 advancing codes
// plus any marks on them. capacity is how many codes the caller's text may hold
// (at most ShortTextCapacity counts): a code for which there is no room is refused
// with ShortBeep before anything is drawn, so the text is never written beyond it.
// On return the drawing colour is the field colour, the cursor is erased and the
// echoed codes stay on the screen.
void EditLine(EditMode mode, int x, int y, int rightLimit, ShortText& text, std::size_t capacity);

// The state of the field being edited, kept for the length of one call (and left as
// it ended afterwards, so that a caller or a test can see where the cursor stood).
struct EditorState {
  static constexpr SessionShare share = SessionShare::Editor;  // the editor's share of the session
  EditMode mode = EditMode::FreeText;
  KeyboardState keyboard = KeyboardState::ProgramCodeKeyboard;
  int x = 0;  // cell in which the next code is drawn
  int y = 0;
  int rightLimit = 0;
  std::uint8_t fieldColour = 15;
  std::size_t capacity = ShortTextCapacity;
};
const EditorState& CurrentEditor();

}  // namespace paycalc
