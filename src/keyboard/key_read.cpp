#include "keyboard/key_read.h"

#include "platform/platform.h"

namespace paycalc {

std::uint8_t LastKeyChar = 0;
std::uint8_t LastKeyScan = 0;

void ReadKeyCodes() {
  const KeyStroke key = WaitKey();
  LastKeyChar = key.ch;
  LastKeyScan = key.scan;
}

}  // namespace paycalc
