/*
 * Turns a key position reported by a window or a browser into the program's PhysKey, by linear
 * search through one constant table. KeyAtUsage matches the number and KeyAtCode the name, and
 * both return the key of the matching row, so a row added or changed here serves both kinds of
 * host. Modifiers play no part; TranslatePhysical takes them separately, together with the key
 * found here.
 */
#include "keys/key_positions.h"

#include <algorithm>
#include <iterator>

namespace paycalc {
namespace {

// The code views point at string literals, which live as long as the program, so a row owns
// nothing.
struct KeyPosition {
  int usage;
  std::string_view code;
  PhysKey key;
};

// Usages and codes must each stay unique, since a search stops at the first match; the order of
// the rows does not matter to it. A usage is not a PhysKey value: usage 30 is Digit1, whose
// PhysKey::D1 is 2, while the PhysKey with value 30 is A. Leaving a usage out, as with 50, 57 and
// 68 to 72, is how a key is kept from the program.
constexpr KeyPosition Positions[] = {
    {4, "KeyA", PhysKey::A},
    {5, "KeyB", PhysKey::B},
    {6, "KeyC", PhysKey::C},
    {7, "KeyD", PhysKey::D},
    {8, "KeyE", PhysKey::E},
    {9, "KeyF", PhysKey::F},
    {10, "KeyG", PhysKey::G},
    {11, "KeyH", PhysKey::H},
    {12, "KeyI", PhysKey::I},
    {13, "KeyJ", PhysKey::J},
    {14, "KeyK", PhysKey::K},
    {15, "KeyL", PhysKey::L},
    {16, "KeyM", PhysKey::M},
    {17, "KeyN", PhysKey::N},
    {18, "KeyO", PhysKey::O},
    {19, "KeyP", PhysKey::P},
    {20, "KeyQ", PhysKey::Q},
    {21, "KeyR", PhysKey::R},
    {22, "KeyS", PhysKey::S},
    {23, "KeyT", PhysKey::T},
    {24, "KeyU", PhysKey::U},
    {25, "KeyV", PhysKey::V},
    {26, "KeyW", PhysKey::W},
    {27, "KeyX", PhysKey::X},
    {28, "KeyY", PhysKey::Y},
    {29, "KeyZ", PhysKey::Z},
    {30, "Digit1", PhysKey::D1},
    {31, "Digit2", PhysKey::D2},
    {32, "Digit3", PhysKey::D3},
    {33, "Digit4", PhysKey::D4},
    {34, "Digit5", PhysKey::D5},
    {35, "Digit6", PhysKey::D6},
    {36, "Digit7", PhysKey::D7},
    {37, "Digit8", PhysKey::D8},
    {38, "Digit9", PhysKey::D9},
    {39, "Digit0", PhysKey::D0},
    {40, "Enter", PhysKey::Enter},
    {41, "Escape", PhysKey::Esc},
    {42, "Backspace", PhysKey::Backspace},
    {43, "Tab", PhysKey::Tab},
    {44, "Space", PhysKey::Space},
    {45, "Minus", PhysKey::Minus},
    {46, "Equal", PhysKey::Equals},
    {47, "BracketLeft", PhysKey::LBracket},
    {48, "BracketRight", PhysKey::RBracket},
    {49, "Backslash", PhysKey::Backslash},
    {51, "Semicolon", PhysKey::Semicolon},
    {52, "Quote", PhysKey::Quote},
    {53, "Backquote", PhysKey::Grave},
    {54, "Comma", PhysKey::Comma},
    {55, "Period", PhysKey::Period},
    {56, "Slash", PhysKey::Slash},
    {58, "F1", PhysKey::F1},
    {59, "F2", PhysKey::F2},
    {60, "F3", PhysKey::F3},
    {61, "F4", PhysKey::F4},
    {62, "F5", PhysKey::F5},
    {63, "F6", PhysKey::F6},
    {64, "F7", PhysKey::F7},
    {65, "F8", PhysKey::F8},
    {66, "F9", PhysKey::F9},
    {67, "F10", PhysKey::F10},
    {73, "Insert", PhysKey::Insert},
    {74, "Home", PhysKey::Home},
    {75, "PageUp", PhysKey::PageUp},
    {76, "Delete", PhysKey::Delete},
    {77, "End", PhysKey::End},
    {78, "PageDown", PhysKey::PageDown},
    {79, "ArrowRight", PhysKey::Right},
    {80, "ArrowLeft", PhysKey::Left},
    {81, "ArrowDown", PhysKey::Down},
    {82, "ArrowUp", PhysKey::Up},
    {84, "NumpadDivide", PhysKey::KpSlash},
    {85, "NumpadMultiply", PhysKey::KpStar},
    {86, "NumpadSubtract", PhysKey::KpMinus},
    {87, "NumpadAdd", PhysKey::KpPlus},
    {88, "NumpadEnter", PhysKey::KpEnter},
    {89, "Numpad1", PhysKey::Kp1},
    {90, "Numpad2", PhysKey::Kp2},
    {91, "Numpad3", PhysKey::Kp3},
    {92, "Numpad4", PhysKey::Kp4},
    {93, "Numpad5", PhysKey::Kp5},
    {94, "Numpad6", PhysKey::Kp6},
    {95, "Numpad7", PhysKey::Kp7},
    {96, "Numpad8", PhysKey::Kp8},
    {97, "Numpad9", PhysKey::Kp9},
    {98, "Numpad0", PhysKey::Kp0},
    {99, "NumpadDecimal", PhysKey::KpPeriod},
};

}  // namespace

std::optional<PhysKey> KeyAtUsage(int usage) {
  const auto found =
      std::find_if(std::begin(Positions), std::end(Positions), [&](const KeyPosition& p) { return p.usage == usage; });
  // Unlisted and negative numbers end here, so a host may pass on whatever usage it receives.
  if (found == std::end(Positions)) return std::nullopt;
  return found->key;
}

// The comparison is exact in case and length: "KeyA" is found, "keya" is not.
std::optional<PhysKey> KeyAtCode(std::string_view code) {
  const auto found =
      std::find_if(std::begin(Positions), std::end(Positions), [&](const KeyPosition& p) { return p.code == code; });
  if (found == std::end(Positions)) return std::nullopt;
  return found->key;
}

}  // namespace paycalc
