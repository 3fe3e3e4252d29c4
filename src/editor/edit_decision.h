// The line editor's decisions, free of drawing and keyboard: which keys give which
// code, and what a code does to the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/short_text.h"
#include "font/pair_rules.h"
#include "keys/keys.h"

namespace paycalc {

inline constexpr std::uint8_t ToggleCode = 96;  // the grave accent key
inline constexpr std::uint8_t NoPreviousCode = 32;

// The code a key gives in a free-text field, or nothing when the key is refused.
// byte is the first byte read; scan the byte read after a 0 byte (ignored otherwise).
// In the program-code state an extended key is refused and other keys pass through
// the layout; in the plain state an extended key gives its Alt+letter code.
std::optional<std::uint8_t> FreeTextKeyCode(std::uint8_t byte, std::uint8_t scan, KeyboardState state);
// Whether a number field takes the byte read: 8, 13, '-', '.' and the digits.
bool NumberFieldTakes(std::uint8_t byte);

enum class EditAction : std::uint8_t {
  Append,            // draw the code and add it (the right limit is checked after drawing)
  EraseLast,         // Backspace on a text that has codes
  ToggleKeyboard,    // the grave accent key: beep and switch the state
  Finish,            // Enter
  RefuseEmptyErase,  // Backspace on an empty text
  RefuseStart,       // a code no text may begin with
  RefusePair,        // a pair rule refuses the code after the last one
  RefuseNoRoom,      // the caller's text has no room for another code
};

// What a code (already translated) does in a free-text field holding text, whose
// caller's text holds at most capacity codes.
EditAction DecideFreeTextCode(std::uint8_t code, const ShortText& text, std::size_t capacity, KeyboardState state);
// What a byte taken by a number field does.
EditAction DecideNumberCode(std::uint8_t code, const ShortText& text, std::size_t capacity);

// The code before the next one: the last code of the text, or 32 when it is empty.
std::uint8_t PreviousCode(const ShortText& text);
// The capacity a field can use: the caller's, but never more than a ShortText holds.
std::size_t UsableCapacity(std::size_t capacity);

}  // namespace paycalc
