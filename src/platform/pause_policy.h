// How long the program's fixed waits last.
//
// The reference timing keeps every wait whole: a timed message holds the keyboard
// for its 20 seconds, the tax sheet's hint blinks through its 10-second cycle
// before a key is looked at, each note of the start-up tune sounds its length,
// and the printer port is given its settling pauses around an initialisation.
// The responsive timing keeps every screen, tone, page and decision of the
// reference and only leaves out time: a wait that holds the user up ends as soon
// as a key is waiting (the key stays in the buffer for whatever reads next), and
// the port's settling pauses are left out where the destination is no real
// device. The waits say what they are for; this table alone decides how long
// they last.
#pragma once

namespace paycalc {

enum class PauseKind {
  Exact,          // a length that is heard or seen as such (a beep)
  HoldsUser,      // a pause the user waits through: messages, the blinking hint, tune notes
  PrinterSettle,  // the waits around initialising the printer port
};

enum class PauseLength {
  Whole,     // wait all of it
  UntilKey,  // wait at most all of it, ending when a key is waiting
  None,      // do not wait
};

struct PausePolicy {
  bool responsive = false;

  constexpr PauseLength For(PauseKind kind, bool printerIsDevice) const {
    if (!responsive) return PauseLength::Whole;
    switch (kind) {
      case PauseKind::Exact: return PauseLength::Whole;
      case PauseKind::HoldsUser: return PauseLength::UntilKey;
      case PauseKind::PrinterSettle: return printerIsDevice ? PauseLength::Whole : PauseLength::None;
    }
    return PauseLength::Whole;
  }
};

}  // namespace paycalc
