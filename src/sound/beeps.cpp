/*
 * Sounds fixed tones, holding the caller in WaitMs until the tone is switched off.
 */
#include "sound/beeps.h"

#include "platform/platform.h"

namespace paycalc {

namespace {
void Beep(int hz, int ms) {
  SoundTone(hz);
  WaitMs(ms);
  SoundOff();
}
}  // namespace

void AlertBeep() { Beep(440, 100); }
void ShortBeep() { Beep(1500, 50); }

}  // namespace paycalc
