/*
 * Checks how TranslatePhysical turns a key and its modifiers into a character and a scan code. A
 * parameterised table fixes the expected pair for chosen keys. Two further tests cover modifier
 * keys pressed alone and the round trip from a character through KeyForChar and back.
 */
#include "keys/keys.h"

#include <gtest/gtest.h>

namespace paycalc {
namespace {

struct KeyCase {
  const char* what;
  PhysKey key;
  Modifiers mods;
  // Zero stands for a key that types no character, so that only the scan code tells such keys
  // apart: F1 expects 0 and 59.
  int ch;
  int scan;
};

class KeyMapping : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapping, GivesTheBiosKeystroke) {
  const KeyCase& c = GetParam();
  const auto stroke = TranslatePhysical(c.key, c.mods);
  ASSERT_TRUE(stroke.has_value()) << c.what;
  EXPECT_EQ(stroke->ch, c.ch) << c.what;
  EXPECT_EQ(stroke->scan, c.scan) << c.what;
}

// Num Lock counts as on by default: keypad 4 with Plain expects '4', and NumOff has to switch it
// off explicitly.
constexpr Modifiers Plain{};
constexpr Modifiers Shift{.shift = true};
constexpr Modifiers Ctrl{.ctrl = true};
constexpr Modifiers Alt{.alt = true};
constexpr Modifiers Caps{.capsLock = true};
// On a letter the two cancel out, so this pair expects 'a' again.
constexpr Modifiers CapsShift{.shift = true, .capsLock = true};
constexpr Modifiers NumOff{.numLock = false};

// Keypad 4 and the grey Left key share scan code 75, so the character makes the difference: '4'
// with Num Lock on, 0 with it off. The grey key gives 0 even with Num Lock on.
INSTANTIATE_TEST_SUITE_P(
    UsKeyboard, KeyMapping,
    ::testing::Values(
        KeyCase{"a", PhysKey::A, Plain, 'a', 30}, KeyCase{"Shift a", PhysKey::A, Shift, 'A', 30},
        KeyCase{"Caps a", PhysKey::A, Caps, 'A', 30}, KeyCase{"Caps Shift a", PhysKey::A, CapsShift, 'a', 30},
        KeyCase{"Ctrl P", PhysKey::P, Ctrl, 16, 25}, KeyCase{"Ctrl A", PhysKey::A, Ctrl, 1, 30},
        KeyCase{"Ctrl Z", PhysKey::Z, Ctrl, 26, 44}, KeyCase{"Alt Q", PhysKey::Q, Alt, 0, 16},
        KeyCase{"Alt X", PhysKey::X, Alt, 0, 45}, KeyCase{"1", PhysKey::D1, Plain, '1', 2},
        KeyCase{"Shift 1", PhysKey::D1, Shift, '!', 2}, KeyCase{"0", PhysKey::D0, Plain, '0', 11},
        KeyCase{"-", PhysKey::Minus, Plain, '-', 12}, KeyCase{"`", PhysKey::Grave, Plain, '`', 41},
        KeyCase{"Shift /", PhysKey::Slash, Shift, '?', 53}, KeyCase{"\\", PhysKey::Backslash, Plain, '\\', 43},
        KeyCase{"Enter", PhysKey::Enter, Plain, 13, 28}, KeyCase{"Esc", PhysKey::Esc, Plain, 27, 1},
        KeyCase{"Backspace", PhysKey::Backspace, Plain, 8, 14}, KeyCase{"Tab", PhysKey::Tab, Plain, 9, 15},
        KeyCase{"Space", PhysKey::Space, Plain, 32, 57}, KeyCase{"F1", PhysKey::F1, Plain, 0, 59},
        KeyCase{"F10", PhysKey::F10, Plain, 0, 68}, KeyCase{"Up", PhysKey::Up, Plain, 0, 72},
        KeyCase{"Left", PhysKey::Left, Plain, 0, 75}, KeyCase{"Right", PhysKey::Right, Plain, 0, 77},
        KeyCase{"Down", PhysKey::Down, Plain, 0, 80}, KeyCase{"KP4 NumLock", PhysKey::Kp4, Plain, '4', 75},
        KeyCase{"KP6 NumLock", PhysKey::Kp6, Plain, '6', 77}, KeyCase{"KP0 NumLock", PhysKey::Kp0, Plain, '0', 82},
        KeyCase{"KP4 no NumLock", PhysKey::Kp4, NumOff, 0, 75}, KeyCase{"KP6 no NumLock", PhysKey::Kp6, NumOff, 0, 77},
        KeyCase{"grey Left with NumLock", PhysKey::Left, Plain, 0, 75}));

// The result must be empty here, which is not the same as a keystroke whose character is 0, as Alt
// Q gives.
TEST(KeyMapping, ModifierKeysAloneGiveNothing) {
  EXPECT_FALSE(TranslatePhysical(PhysKey::LShift, {}).has_value());
  EXPECT_FALSE(TranslatePhysical(PhysKey::LCtrl, {}).has_value());
  EXPECT_FALSE(TranslatePhysical(PhysKey::CapsLock, {}).has_value());
}

TEST(KeyMapping, EveryPrintableAsciiCharacterCanBeTypedBack) {
  for (int c = 32; c <= 126; ++c) {
    const auto typed = KeyForChar(static_cast<char>(c));
    ASSERT_TRUE(typed.has_value()) << c;
    // Only the shift state is passed on, so each character must be reachable without Ctrl, Alt or
    // Caps Lock.
    const auto stroke = TranslatePhysical(typed->key, Modifiers{.shift = typed->shift});
    ASSERT_TRUE(stroke.has_value()) << c;
    EXPECT_EQ(stroke->ch, c);
  }
}

}  // namespace
}  // namespace paycalc
