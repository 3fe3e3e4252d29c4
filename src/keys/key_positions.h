// Where each PC key sits on a modern keyboard, for the hosts that read keys by
// physical position (the window and the browser). One table serves both: a key
// position is named by its USB HID usage, which is also SDL's scan code number,
// and by its KeyboardEvent.code name in a browser.
#pragma once

#include <optional>
#include <string_view>

#include "keys/keys.h"

namespace paycalc {

// The PC key at a USB HID usage (keyboard page); nothing for keys the program
// never sees (modifiers, F11, F12, ...).
std::optional<PhysKey> KeyAtUsage(int usage);
// The PC key a browser names by KeyboardEvent.code ("KeyA", "Numpad4", ...).
std::optional<PhysKey> KeyAtCode(std::string_view code);

}  // namespace paycalc
