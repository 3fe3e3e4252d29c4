// The dialogue's key read: waits for a key and keeps its character code and scan
// code for the screen that asked, as the menus and the help page read them.
#pragma once

#include <cstdint>

#include "common/session.h"

namespace paycalc {

// The key read's share of the session.
struct KeyShare {
  static constexpr SessionShare share = SessionShare::Keys;
  std::uint8_t lastChar = 0;
  std::uint8_t lastScan = 0;
};

// Character code and scan code of the key last read by ReadKeyCodes.
inline std::uint8_t& LastKeyChar() { return SessionShareOf<KeyShare>().lastChar; }
inline std::uint8_t& LastKeyScan() { return SessionShareOf<KeyShare>().lastScan; }

// Waits for a key and stores it in LastKeyChar and LastKeyScan.
void ReadKeyCodes();

}  // namespace paycalc
