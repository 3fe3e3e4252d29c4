// The sound library under SDL's audio on Linux writes its own error lines to
// standard error when there is no sound card (eight of them for a machine without
// one). The program says that once, in its own words, instead.
#pragma once

namespace paycalc {

// Gives the system's sound library, when it is installed, an error handler that
// writes nothing. Call before the audio system starts; harmless without the library.
void QuietSoundLibrary();

}  // namespace paycalc
