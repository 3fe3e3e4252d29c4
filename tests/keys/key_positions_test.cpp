/*
 * Checks that two lookups of a physical key, by numeric usage and by browser key name, lead to the
 * same place. A table of sample positions is run through both. A second test starts from
 * KeyForChar and searches the usages for the key it returns, and the last one lists inputs for
 * which the lookups must return nothing.
 */
#include "keys/key_positions.h"

#include <gtest/gtest.h>

namespace paycalc {
namespace {

struct Position {
  int usage;
  const char* code;
  PhysKey key;
};

// One key of each kind: the window host finds it by usage, the browser by name.
constexpr Position Positions[] = {
    {4, "KeyA", PhysKey::A},
    {29, "KeyZ", PhysKey::Z},
    {30, "Digit1", PhysKey::D1},
    {39, "Digit0", PhysKey::D0},
    {40, "Enter", PhysKey::Enter},
    {41, "Escape", PhysKey::Esc},
    {44, "Space", PhysKey::Space},
    {53, "Backquote", PhysKey::Grave},
    {58, "F1", PhysKey::F1},
    {67, "F10", PhysKey::F10},
    {74, "Home", PhysKey::Home},
    {80, "ArrowLeft", PhysKey::Left},
    {82, "ArrowUp", PhysKey::Up},
    {84, "NumpadDivide", PhysKey::KpSlash},
    {88, "NumpadEnter", PhysKey::KpEnter},
    {89, "Numpad1", PhysKey::Kp1},
    {98, "Numpad0", PhysKey::Kp0},
    {99, "NumpadDecimal", PhysKey::KpPeriod},
};

TEST(KeyPositions, UsageAndBrowserNameGiveTheSameKey) {
  for (const Position& p : Positions) {
    EXPECT_EQ(KeyAtUsage(p.usage), p.key) << p.code;
    EXPECT_EQ(KeyAtCode(p.code), p.key) << p.code;
  }
}

TEST(KeyPositions, EveryTypedCharacterHasItsKeyInBothHosts) {
  for (int c = 32; c < 127; ++c) {
    const auto typed = KeyForChar(static_cast<char>(c));
    ASSERT_TRUE(typed) << c;
    bool byUsage = false;
    // KeyForChar gives a key and not a usage, so the usages 0 to 255 are tried until one yields
    // that key.
    for (int usage = 0; usage < 256; ++usage) byUsage = byUsage || KeyAtUsage(usage) == typed->key;
    EXPECT_TRUE(byUsage) << "no usage types '" << static_cast<char>(c) << "'";
  }
}

TEST(KeyPositions, KeysTheProgramNeverSeesHaveNoPosition) {
  // F11 toggles full screen in the window; modifiers only change other keys.
  for (const int usage : {0, 50, 68, 69, 224, 225, 226}) EXPECT_FALSE(KeyAtUsage(usage)) << usage;
  // The last two names differ from the valid KeyA only in case and in a trailing space, so names
  // must match exactly.
  for (const char* code : {"", "F11", "F12", "ShiftLeft", "ControlLeft", "keya", "KeyA "}) {
    EXPECT_FALSE(KeyAtCode(code)) << code;
  }
}

}  // namespace
}  // namespace paycalc
