// The start-up tune, played while the picture is on screen; a key stops it.
#pragma once

#include <string_view>

namespace paycalc {

// The tune's three phrases; phrase A is played twice (A, B, A, C).
inline constexpr std::string_view StartTunePhraseA = "L4O3BO4EO3BG#L8EG#L4BL8BO4C#O3BP8";
inline constexpr std::string_view StartTunePhraseB = "L8BBO4L4EL8F#L4G#AL2G#L8F#P8";
inline constexpr std::string_view StartTunePhraseC = "L8O3BBO4L4G#L8EL4F#L8D#L2EP8";

// Plays the tune from the default player state at tempo 180. A key that stops one
// of the first three phrases is taken from the keyboard (an extended key whole); a
// key that stops the last phrase is left waiting for the main menu. count does not
// change what is played.
void PlayStartTune(int count);

// The count start-up hands to PlayStartTune: 1 + n, where n is the program's first
// argument read as a whole number (leading blanks allowed; absent or not a number
// gives 0; below 0 counts as 0 and above 6 as 6).
int StartTuneCount(const char* firstArgument);

}  // namespace paycalc
