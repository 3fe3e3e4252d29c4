// The dialogue's key read: waits for a key and keeps its character code and scan
// code for the screen that asked, as the menus and the help page read them.
#pragma once

#include <cstdint>

namespace paycalc {

// Character code and scan code of the key last read by ReadKeyCodes.
extern std::uint8_t LastKeyChar;
extern std::uint8_t LastKeyScan;

// Waits for a key and stores it in LastKeyChar and LastKeyScan.
void ReadKeyCodes();

}  // namespace paycalc
