// Keystrokes as a PC with a US keyboard delivers them: a character code and the
// keyboard's scan code. Extended keys (function keys, cursor keys, Alt
// combinations) have character code 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace paycalc {

struct KeyStroke {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Named scan codes the system reads.
namespace Scan {
inline constexpr std::uint8_t Esc = 1;
inline constexpr std::uint8_t Backspace = 14;
inline constexpr std::uint8_t Tab = 15;
inline constexpr std::uint8_t Enter = 28;
inline constexpr std::uint8_t Space = 57;
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t Down = 80;
}  // namespace Scan

// Character codes of the keys the system reads by their character.
namespace KeyChar {
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t CtrlP = 16;
inline constexpr std::uint8_t Esc = 27;
inline constexpr std::uint8_t Space = 32;
}  // namespace KeyChar

// Physical keys of a US PC keyboard, named by their unshifted legend. Their values
// are the PC scan codes.
enum class PhysKey : std::uint8_t {
  Esc = 1,
  D1 = 2,
  D2,
  D3,
  D4,
  D5,
  D6,
  D7,
  D8,
  D9,
  D0,
  Minus,
  Equals,
  Backspace,
  Tab,
  Q,
  W,
  E,
  R,
  T,
  Y,
  U,
  I,
  O,
  P,
  LBracket,
  RBracket,
  Enter,
  LCtrl,
  A,
  S,
  D,
  F,
  G,
  H,
  J,
  K,
  L,
  Semicolon,
  Quote,
  Grave,
  LShift,
  Backslash,
  Z,
  X,
  C,
  V,
  B,
  N,
  M,
  Comma,
  Period,
  Slash,
  RShift,
  KpStar,
  LAlt,
  Space,
  CapsLock,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  NumLock,
  ScrollLock,
  Kp7,
  Kp8,
  Kp9,
  KpMinus,
  Kp4,
  Kp5,
  Kp6,
  KpPlus,
  Kp1,
  Kp2,
  Kp3,
  Kp0,
  KpPeriod,
  // Keys that share a scan code with a keypad key on the PC (grey cursor block,
  // keypad Enter and slash). Their values are not scan codes.
  Up = 200,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  KpEnter,
  KpSlash,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool capsLock = false;
  bool numLock = true;
};

// The keystroke a physical key gives with the modifiers held, as the PC BIOS
// reports it; nothing for modifier keys and combinations the BIOS drops.
std::optional<KeyStroke> TranslatePhysical(PhysKey key, Modifiers mods);

// The physical key and Shift state that type an ASCII character (32..126), for key
// scripts and tests.
struct TypedChar {
  PhysKey key;
  bool shift;
};
std::optional<TypedChar> KeyForChar(char c);

}  // namespace paycalc
