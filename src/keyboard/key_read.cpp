/*
 * Blocks in WaitKey, then overwrites both session bytes with one stroke.
 */
#include "keyboard/key_read.h"

#include "platform/platform.h"

namespace paycalc {

void ReadKeyCodes() {
  const KeyStroke key = WaitKey();
  LastKeyChar() = key.ch;
  LastKeyScan() = key.scan;
}

}  // namespace paycalc
