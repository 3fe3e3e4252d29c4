// The music-macro player: one-voice melodies written as letters for notes with
// commands for length (L), octave (O), octave shift (S), tempo (T), rests (P) and
// articulation (MS, MN, ML), played on the speaker.
//
// The player state is the session's and survives between texts, so a command in one
// text affects the texts played after it. BuildNoteTable restores the defaults.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/session.h"

namespace paycalc {

inline constexpr std::size_t NoteTableSize = 121;

// The player's share of the session.
struct PlayerShare {
  static constexpr SessionShare share = SessionShare::Player;
  // Frequencies in Hz: naturals at 1..56, sharps at 61..116 (a semitone above the
  // natural 60 places lower); the rest stays 0. Groups of seven start on A.
  std::array<std::uint16_t, NoteTableSize> noteTable{};
  std::uint8_t octave = 3;       // current octave
  std::uint8_t length = 4;       // length of a note that gives none (4 = quarter)
  std::uint8_t tempo = 120;      // tempo: a note lasts 240 x base / tempo / length ms
  std::uint8_t mode = 7;         // eighths of a note's time that sound (6, 7, 8)
  std::uint8_t octaveShift = 0;  // added to every octave the O command sets
  std::int16_t base = 7000;      // base duration of the timing formulas
};

inline std::array<std::uint16_t, NoteTableSize>& NoteTable() { return SessionShareOf<PlayerShare>().noteTable; }
inline std::uint8_t& MusicOctave() { return SessionShareOf<PlayerShare>().octave; }
inline std::uint8_t& MusicLength() { return SessionShareOf<PlayerShare>().length; }
inline std::uint8_t& MusicTempo() { return SessionShareOf<PlayerShare>().tempo; }
inline std::uint8_t& MusicMode() { return SessionShareOf<PlayerShare>().mode; }
inline std::uint8_t& MusicOctaveShift() { return SessionShareOf<PlayerShare>().octaveShift; }
inline std::int16_t& MusicBase() { return SessionShareOf<PlayerShare>().base; }

// Fills NoteTable by repeated multiplication with the semitone ratio and resets
// octave 3, length 4, tempo 120, mode 7, shift 0. MusicBase is left alone.
void BuildNoteTable();

// The longest text the player takes; longer texts are cut to their first 253
// characters (the working copy also holds the two-character terminator).
inline constexpr std::size_t MusicTextLimit = 253;

// One thing the player does: sound a note, stay silent, or the end of the text.
struct MusicEvent {
  enum class Kind { Note, Rest, End };
  Kind kind = Kind::End;
  int hz = 0;     // Note: the frequency
  int onMs = 0;   // Note: how long it sounds
  int offMs = 0;  // Note: the silence after it; Rest: the whole rest
};

// The player's reader, apart from the speaker so that it can be checked on its own.
// Start it on a text; each Next applies the commands up to the next note or rest to
// the player state and returns that note or rest, or End once the text is done.
class MusicReader {
 public:
  explicit MusicReader(std::string_view text);
  MusicEvent Next();

 private:
  char Peek() const { return text_[pos_]; }
  bool AtDigit() const { return Peek() >= '0' && Peek() <= '9'; }
  std::uint8_t ReadNumber();
  std::int16_t ReadDots(std::int16_t base);
  bool Note(char letter, MusicEvent& event);
  bool Rest(MusicEvent& event);

  std::string text_;  // the working copy, ending in "$$"
  std::size_t pos_ = 0;
  bool done_ = false;
};

// Plays a text. Returns when a "$" has been handled (the end of the text), or at
// once when a key is waiting after a note; the key stays waiting. Rests are not
// followed by a key test.
void PlayMusic(std::string_view text);

}  // namespace paycalc
