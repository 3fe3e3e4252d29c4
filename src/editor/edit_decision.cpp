/*
 * Sorts one key press into an action without touching the screen or the text. A byte read is first
 * turned into a code or refused, and the accepted code then goes with the current text to the
 * decision for the field's mode. The caller carries out the returned action.
 */
#include "editor/edit_decision.h"

#include <algorithm>

#include "editor/key_layout.h"

namespace paycalc {

std::optional<std::uint8_t> FreeTextKeyCode(std::uint8_t byte, std::uint8_t scan, KeyboardState state) {
  const bool programCode = state == KeyboardState::ProgramCodeKeyboard;
  if (byte == 0) {
    if (programCode) return std::nullopt;
    return AltLetterCode(scan);  // extra glyphs come only from the plain state
  }
  if (byte != KeyChar::Backspace && byte != KeyChar::Enter && byte < 32) return std::nullopt;
  // 'a' (97) gives 189 through the layout and 97 in the plain state; 96 has no layout entry, so it
  // reaches the toggle test in both.
  return programCode ? TranslateKey(byte) : byte;
}

bool NumberFieldTakes(std::uint8_t byte) {
  return byte == KeyChar::Backspace || byte == KeyChar::Enter || byte == '-' || byte == '.' ||
         (byte >= '0' && byte <= '9');
}

std::uint8_t PreviousCode(const ShortText& text) { return text.empty() ? NoPreviousCode : text[text.size() - 1]; }

std::size_t UsableCapacity(std::size_t capacity) { return std::min(capacity, ShortTextCapacity); }

namespace {
EditAction EraseOrRefuse(const ShortText& text) {
  return text.empty() ? EditAction::RefuseEmptyErase : EditAction::EraseLast;
}
EditAction AppendIfRoom(const ShortText& text, std::size_t capacity) {
  return text.size() < UsableCapacity(capacity) ? EditAction::Append : EditAction::RefuseNoRoom;
}
}  // namespace

EditAction DecideFreeTextCode(std::uint8_t code, const ShortText& text, std::size_t capacity, KeyboardState state) {
  if (code == ToggleCode) return EditAction::ToggleKeyboard;
  if (code == KeyChar::Backspace) return EraseOrRefuse(text);
  // Tested before Enter, so a code listed in NoStartCodes is refused on an empty text whatever it
  // would do later.
  if (text.empty() && NoStartCodes.Contains(code)) return EditAction::RefuseStart;
  if (code == KeyChar::Enter) return EditAction::Finish;
  if (RefusingPairRule(code, PreviousCode(text), state) != 0) return EditAction::RefusePair;
  return AppendIfRoom(text, capacity);
}

EditAction DecideNumberCode(std::uint8_t code, const ShortText& text, std::size_t capacity) {
  if (code == KeyChar::Backspace) return EraseOrRefuse(text);
  if (code == KeyChar::Enter) return EditAction::Finish;
  return AppendIfRoom(text, capacity);
}

}  // namespace paycalc
