/*
 * Converts between physical keys and the keystrokes they produce. TranslatePhysical tries letters,
 * punctuation, keypad, cursor block and function keys in turn, then a switch for the rest; the
 * first group that knows the key decides, even when its answer is nothing. KeyForChar goes the
 * other way through the same letter and punctuation tables, so changing a row affects both
 * directions. No state is kept between calls.
 */
#include "keys/keys.h"

#include <array>

namespace paycalc {

namespace {

struct CharKey {
  PhysKey key;
  char plain;
  char shifted;
};

// The keys that type a character, with their unshifted and shifted characters.
constexpr std::array<CharKey, 21> PunctuationKeys = {{
    {PhysKey::D1, '1', '!'},       {PhysKey::D2, '2', '@'},       {PhysKey::D3, '3', '#'},
    {PhysKey::D4, '4', '$'},       {PhysKey::D5, '5', '%'},       {PhysKey::D6, '6', '^'},
    {PhysKey::D7, '7', '&'},       {PhysKey::D8, '8', '*'},       {PhysKey::D9, '9', '('},
    {PhysKey::D0, '0', ')'},       {PhysKey::Minus, '-', '_'},    {PhysKey::Equals, '=', '+'},
    {PhysKey::LBracket, '[', '{'}, {PhysKey::RBracket, ']', '}'}, {PhysKey::Semicolon, ';', ':'},
    {PhysKey::Quote, '\'', '"'},   {PhysKey::Grave, '`', '~'},    {PhysKey::Backslash, '\\', '|'},
    {PhysKey::Comma, ',', '<'},    {PhysKey::Period, '.', '>'},   {PhysKey::Slash, '/', '?'},
}};

// Alphabetical, because LetterStroke and KeyForChar do arithmetic on the index (0 is A). Scan
// codes follow the keyboard rows, so they cannot give the letter.
constexpr std::array<PhysKey, 26> LetterKeys = {
    PhysKey::A, PhysKey::B, PhysKey::C, PhysKey::D, PhysKey::E, PhysKey::F, PhysKey::G, PhysKey::H, PhysKey::I,
    PhysKey::J, PhysKey::K, PhysKey::L, PhysKey::M, PhysKey::N, PhysKey::O, PhysKey::P, PhysKey::Q, PhysKey::R,
    PhysKey::S, PhysKey::T, PhysKey::U, PhysKey::V, PhysKey::W, PhysKey::X, PhysKey::Y, PhysKey::Z};

struct PadKey {
  PhysKey key;
  char digit;
  std::uint8_t scan;
};

constexpr std::array<PadKey, 11> KeypadKeys = {{
    {PhysKey::Kp7, '7', 71},
    {PhysKey::Kp8, '8', 72},
    {PhysKey::Kp9, '9', 73},
    {PhysKey::Kp4, '4', 75},
    {PhysKey::Kp5, '5', 76},
    {PhysKey::Kp6, '6', 77},
    {PhysKey::Kp1, '1', 79},
    {PhysKey::Kp2, '2', 80},
    {PhysKey::Kp3, '3', 81},
    {PhysKey::Kp0, '0', 82},
    {PhysKey::KpPeriod, '.', 83},
}};

// Only for keys with values below 200; from Up on, CursorScan or a literal supplies the scan code.
constexpr std::uint8_t ScanOf(PhysKey key) { return static_cast<std::uint8_t>(key); }

KeyStroke Extended(std::uint8_t scan) { return KeyStroke{0, scan}; }
KeyStroke Char(char c, std::uint8_t scan) { return KeyStroke{static_cast<std::uint8_t>(c), scan}; }

std::optional<KeyStroke> LetterStroke(int index, Modifiers mods) {
  const std::uint8_t scan = ScanOf(LetterKeys[static_cast<std::size_t>(index)]);
  if (mods.alt) return Extended(scan);
  // Reached only without Alt, which wins over Ctrl. Control codes count from 1: P has index 15 and
  // gives 16, KeyChar::CtrlP.
  if (mods.ctrl) return KeyStroke{static_cast<std::uint8_t>(index + 1), scan};
  // Shift and CapsLock cancel each other, so both together type a small letter.
  const bool upper = mods.shift != mods.capsLock;
  return Char(static_cast<char>((upper ? 'A' : 'a') + index), scan);
}

std::optional<KeyStroke> PunctuationStroke(const CharKey& k, Modifiers mods) {
  const std::uint8_t scan = ScanOf(k.key);
  if (mods.alt) {
    // The top row maps in order to 120 to 131: D1 with scan 2 gives 120, Equals with scan 13 gives
    // 131.
    if (scan >= 2 && scan <= 13) return Extended(static_cast<std::uint8_t>(scan - 2 + 120));
    return std::nullopt;
  }
  if (mods.ctrl) {
    switch (k.key) {
      case PhysKey::D2: return Extended(3);
      case PhysKey::D6: return KeyStroke{30, scan};
      case PhysKey::Minus: return KeyStroke{31, scan};
      case PhysKey::LBracket: return KeyStroke{27, scan};
      case PhysKey::RBracket: return KeyStroke{29, scan};
      case PhysKey::Backslash: return KeyStroke{28, scan};
      default: return std::nullopt;
    }
  }
  return Char(mods.shift ? k.shifted : k.plain, scan);
}

// The grey cursor block: extended keys whatever NumLock says.
std::optional<std::uint8_t> CursorScan(PhysKey key) {
  switch (key) {
    case PhysKey::Up: return 72;
    case PhysKey::Down: return 80;
    case PhysKey::Left: return 75;
    case PhysKey::Right: return 77;
    case PhysKey::Home: return 71;
    case PhysKey::End: return 79;
    case PhysKey::PageUp: return 73;
    case PhysKey::PageDown: return 81;
    case PhysKey::Insert: return 82;
    case PhysKey::Delete: return 83;
    default: return std::nullopt;
  }
}

// n counts from 0, so F10 is n = 9: 68 plain, 93 with Shift, 103 with Ctrl, 113 with Alt. The four
// ranges do not overlap; Alt wins over Ctrl, and Ctrl over Shift.
std::optional<KeyStroke> FunctionStroke(int n, Modifiers mods) {
  int base = 59;
  if (mods.alt)
    base = 104;
  else if (mods.ctrl)
    base = 94;
  else if (mods.shift)
    base = 84;
  return Extended(static_cast<std::uint8_t>(base + n));
}

}  // namespace

std::optional<KeyStroke> TranslatePhysical(PhysKey key, Modifiers mods) {
  for (std::size_t i = 0; i < LetterKeys.size(); ++i) {
    if (LetterKeys[i] == key) return LetterStroke(static_cast<int>(i), mods);
  }
  for (const CharKey& k : PunctuationKeys) {
    if (k.key == key) return PunctuationStroke(k, mods);
  }
  for (const PadKey& k : KeypadKeys) {
    if (k.key != key) continue;
    if (mods.alt || mods.ctrl) return std::nullopt;
    // Shift reverses NumLock: with just one of them on, the key types its character; with both or
    // neither it acts as a cursor key.
    if (mods.numLock != mods.shift) return Char(k.digit, k.scan);
    if (k.key == PhysKey::Kp5) return std::nullopt;
    return Extended(k.scan);
  }
  if (auto scan = CursorScan(key)) return Extended(*scan);
  const auto value = static_cast<int>(key);
  if (value >= ScanOf(PhysKey::F1) && value <= ScanOf(PhysKey::F10)) {
    return FunctionStroke(value - ScanOf(PhysKey::F1), mods);
  }
  // KpEnter and KpSlash have values that are not scan codes, so literals stand here: 28 as for
  // Enter, 53 as for Slash.
  switch (key) {
    case PhysKey::Esc: return Char(27, 1);
    case PhysKey::Backspace: return mods.ctrl ? Char(127, 14) : Char(8, 14);
    case PhysKey::Tab:
      if (mods.alt || mods.ctrl) return std::nullopt;
      return mods.shift ? Extended(15) : Char(9, 15);
    case PhysKey::Enter:
    case PhysKey::KpEnter:
      if (mods.alt) return Extended(28);
      return mods.ctrl ? Char(10, 28) : Char(13, 28);
    case PhysKey::Space: return Char(' ', 57);
    case PhysKey::KpStar: return Char('*', 55);
    case PhysKey::KpMinus: return Char('-', 74);
    case PhysKey::KpPlus: return Char('+', 78);
    case PhysKey::KpSlash: return Char('/', 53);
    default: return std::nullopt;
  }
}

// The Shift state assumes CapsLock off: 'A' gives A with Shift, which TranslatePhysical turns back
// into 'A' only then. Digits come from the top row, never the keypad, and control codes such as 13
// give nothing.
std::optional<TypedChar> KeyForChar(char c) {
  if (c >= 'a' && c <= 'z') return TypedChar{LetterKeys[static_cast<std::size_t>(c - 'a')], false};
  if (c >= 'A' && c <= 'Z') return TypedChar{LetterKeys[static_cast<std::size_t>(c - 'A')], true};
  if (c == ' ') return TypedChar{PhysKey::Space, false};
  for (const CharKey& k : PunctuationKeys) {
    if (k.plain == c) return TypedChar{k.key, false};
    if (k.shifted == c) return TypedChar{k.key, true};
  }
  return std::nullopt;
}

}  // namespace paycalc
