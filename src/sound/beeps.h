// The two beeps of the dialogues. A key pressed during a beep stays waiting.
#pragma once

namespace paycalc {

// 440 Hz for 100 ms: before a message or window.
void AlertBeep();
// 1500 Hz for 50 ms: a key the editor refuses.
void ShortBeep();

}  // namespace paycalc
