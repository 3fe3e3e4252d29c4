#include "editor/edit_line.h"

#include "display/display.h"
#include "display/text.h"
#include "editor/edit_cursor.h"
#include "editor/edit_decision.h"
#include "platform/platform.h"
#include "sound/beeps.h"

namespace paycalc {

namespace {

// The field being edited.
EditorState& Editor() { return SessionShareOf<EditorState>(); }

bool BlockCursor() {
  return Editor().mode == EditMode::FreeText && Editor().keyboard == KeyboardState::ProgramCodeKeyboard;
}

void DrawCursor() {
  SetColor(Editor().fieldColour);
  DrawEditCursor(Editor().x, Editor().y, BlockCursor());
}

void EraseCursor() { EraseEditCursor(Editor().x, Editor().y, BlockCursor(), Editor().fieldColour); }

// Draws code over itself in colour 0 at cell x. DrawGlyph moves its x back for a
// mark, so it works on a copy: the editor's own x is moved only where it means to.
void EraseGlyph(std::uint8_t code, std::uint8_t previous, int x) {
  SetBlack();
  DrawGlyph(code, previous, x, Editor().y);
  SetColor(Editor().fieldColour);
}

// Reads keys until one gives a code the field takes; every refused key beeps.
std::uint8_t ReadAcceptedCode() {
  for (;;) {
    const std::uint8_t byte = ReadKeyByte();
    if (Editor().mode == EditMode::Number) {
      // The 0 of an extended key is refused here, so its scan code is read next as
      // a key of its own (Alt+X, scan code 45, types a minus).
      if (NumberFieldTakes(byte)) return byte;
    } else {
      const std::uint8_t scan = byte == 0 ? ReadKeyByte() : 0;
      if (auto code = FreeTextKeyCode(byte, scan, Editor().keyboard)) return *code;
    }
    ShortBeep();
  }
}

// Draws code in the field colour and advances; a code that takes the cursor past the
// right limit is beeped and erased again, and the text is left as it was.
void AppendCode(std::uint8_t code, ShortText& text) {
  const std::uint8_t previous = PreviousCode(text);
  EraseCursor();
  DrawGlyph(code, previous, Editor().x, Editor().y);
  Editor().x += CellWidth;
  if (Editor().x > Editor().rightLimit) {
    Editor().x -= CellWidth;
    ShortBeep();
    EraseGlyph(code, previous, Editor().x);
    return;
  }
  text.push_back(code);
}

// Removes the last code. A mark is drawn over itself in colour 0, lifted as it was
// typed, and leaves x and the cursor alone; an advancing code gives back its cell.
void EraseLastCode(ShortText& text) {
  const std::size_t size = text.size();
  const std::uint8_t code = text[size - 1];
  const std::uint8_t previous = size >= 2 ? text[size - 2] : NoPreviousCode;
  if (MarkCodes.Contains(code)) {
    EraseGlyph(code, previous, Editor().x);
  } else {
    EraseCursor();
    Editor().x -= CellWidth;
    EraseGlyph(code, NoPreviousCode, Editor().x);
  }
  text.truncate(size - 1);
}

}  // namespace

const EditorState& CurrentEditor() { return Editor(); }

void EditLine(EditMode mode, int x, int y, int rightLimit, ShortText& text, std::size_t capacity) {
  Editor() = EditorState{
      mode, KeyboardState::ProgramCodeKeyboard, x, y, rightLimit, CurrentColour(), UsableCapacity(capacity)};
  text.clear();
  if (mode == EditMode::FreeText) ShowTypingLayout(TypingLayout::Thai);
  for (;;) {
    DrawCursor();
    const std::uint8_t code = ReadAcceptedCode();
    const EditAction action = mode == EditMode::Number
                                  ? DecideNumberCode(code, text, Editor().capacity)
                                  : DecideFreeTextCode(code, text, Editor().capacity, Editor().keyboard);
    switch (action) {
      case EditAction::Append: AppendCode(code, text); break;
      case EditAction::EraseLast: EraseLastCode(text); break;
      case EditAction::ToggleKeyboard:
        ShortBeep();
        EraseCursor();
        Editor().keyboard = Editor().keyboard == KeyboardState::ProgramCodeKeyboard
                                ? KeyboardState::PlainKeyboard
                                : KeyboardState::ProgramCodeKeyboard;
        ShowTypingLayout(Editor().keyboard == KeyboardState::PlainKeyboard ? TypingLayout::Plain : TypingLayout::Thai);
        break;
      case EditAction::Finish:
        ShowTypingLayout(TypingLayout::None);
        EraseCursor();
        SetColor(Editor().fieldColour);
        return;
      case EditAction::RefuseEmptyErase:
      case EditAction::RefuseStart:
      case EditAction::RefusePair:
      case EditAction::RefuseNoRoom: ShortBeep(); break;
    }
  }
}

}  // namespace paycalc
