#include "sound/music.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace paycalc {

namespace {

constexpr double SemitoneRatio = 1.0594630943596712;
constexpr int NoteGroups = 8;
// Semitones of A, B, C, D, E, F, G above the group's A.
constexpr std::array<int, 7> LetterSemitones = {0, 2, 3, 5, 7, 8, 10};
constexpr int SharpOffset = 60;
constexpr int LastNatural = 7 * NoteGroups;  // G of the highest group

// Rounds to the nearest whole number, halves away from zero.
long long Rnd(double value) { return std::llround(value); }

// 16-bit signed arithmetic as the timing formulas use it: results wrap.
std::int16_t Wrap16(long long value) { return static_cast<std::int16_t>(value); }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void BuildNoteTable() {
  NoteTable().fill(0);
  // One running frequency climbs semitone by semitone from the lowest A; each
  // natural is taken where its letter falls and its sharp one step later, and the
  // last G is carried up two semitones to the next group's A.
  double hz = 27.5;
  for (int group = 0; group < NoteGroups; ++group) {
    int semitone = 0;
    for (int letter = 0; letter < 7; ++letter) {
      while (semitone < LetterSemitones[letter]) {
        hz *= SemitoneRatio;
        ++semitone;
      }
      const std::size_t natural = static_cast<std::size_t>(7 * group + letter + 1);
      NoteTable()[natural] = static_cast<std::uint16_t>(Rnd(hz));
      NoteTable()[natural + SharpOffset] = static_cast<std::uint16_t>(Rnd(hz * SemitoneRatio));
    }
    hz *= SemitoneRatio * SemitoneRatio;
  }
  MusicOctaveShift() = 0;
  MusicOctave() = 3;
  MusicLength() = 4;
  MusicTempo() = 120;
  MusicMode() = 7;
}

MusicReader::MusicReader(std::string_view text) : text_(text.substr(0, std::min(text.size(), MusicTextLimit))) {
  text_ += "$$";
}

// Digits that follow, kept in 8 bits as they accumulate; no digit gives 0.
std::uint8_t MusicReader::ReadNumber() {
  std::uint8_t value = 0;
  while (AtDigit()) {
    value = static_cast<std::uint8_t>(value * 10 + (text_[pos_] - '0'));
    ++pos_;
  }
  return value;
}

// Each dot lengthens by half, in 16-bit arithmetic.
std::int16_t MusicReader::ReadDots(std::int16_t base) {
  while (Peek() == '.') {
    ++pos_;
    base = static_cast<std::int16_t>(Wrap16(3 * base) / 2);
  }
  return base;
}

// Reads the rest of a note after its letter. False when the note has no place in
// the note table (an octave beyond it) and is skipped.
bool MusicReader::Note(char letter, MusicEvent& event) {
  std::uint8_t length = MusicLength();
  const int letterNumber = letter - 'A' + 1;
  int index = 7 * MusicOctave() + letterNumber;
  if (letter == 'A' || letter == 'B') index += 7;  // A and B come from the next group
  // An octave above the table: the natural's place would run into the sharps.
  const bool inTable = index <= LastNatural;

  const char accidental = Peek();
  if (accidental == '#' || accidental == '+') {
    ++pos_;
    index += SharpOffset;
  } else if (accidental == '-') {
    ++pos_;
    index += SharpOffset - 1;  // the sharp of the letter before
  }
  // A length of 0 would divide by zero; the note then keeps the default length.
  if (AtDigit()) {
    const std::uint8_t given = ReadNumber();
    if (given != 0) length = given;
  }
  const std::int16_t base = ReadDots(MusicBase());

  if (!inTable || MusicTempo() == 0 || length == 0) return false;
  const std::uint16_t hz = NoteTable()[static_cast<std::size_t>(index)];

  const std::int16_t total = Wrap16(Rnd(240.0 * base / MusicTempo() / length));
  const std::int16_t sounding = Wrap16(static_cast<long long>(MusicMode()) * total);
  const long long on = Rnd(sounding / 8.0);
  event.kind = MusicEvent::Kind::Note;
  event.hz = hz;
  event.onMs = static_cast<int>(std::max(0LL, on));
  event.offMs = static_cast<int>(std::max(0LL, total - on));
  return true;
}

// Reads a rest after its P. False for a rest without a length, which is skipped.
bool MusicReader::Rest(MusicEvent& event) {
  const std::uint8_t length = ReadNumber();
  const std::int16_t base = ReadDots(MusicBase());
  if (length == 0 || MusicTempo() == 0) return false;
  const std::int16_t ms = Wrap16(static_cast<long long>(240 / length) * (base / MusicTempo()));
  event.kind = MusicEvent::Kind::Rest;
  event.hz = 0;
  event.onMs = 0;
  event.offMs = std::max<int>(0, ms);
  return true;
}

MusicEvent MusicReader::Next() {
  MusicEvent event;
  while (!done_) {
    const char command = AsciiUpper(text_[pos_++]);
    switch (command) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G':
        if (Note(command, event)) return event;
        break;
      case 'L': {
        const std::uint8_t n = ReadNumber();
        if (n != 0) MusicLength() = n;
        break;
      }
      case 'O': MusicOctave() = static_cast<std::uint8_t>(ReadNumber() + MusicOctaveShift()); break;
      case 'T': {
        const std::uint8_t n = ReadNumber();
        if (n != 0) MusicTempo() = n;
        break;
      }
      case 'S': MusicOctaveShift() = ReadNumber(); break;
      case 'P':
        if (Rest(event)) return event;
        break;
      case 'M': {
        // M and the next character are taken together; only S, N and L in upper
        // case change the articulation.
        const char mode = text_[pos_++];
        if (mode == 'S') MusicMode() = 6;
        if (mode == 'N') MusicMode() = 7;
        if (mode == 'L') MusicMode() = 8;
        break;
      }
      case '$': done_ = true; break;
      default: break;
    }
  }
  return MusicEvent{};
}

void PlayMusic(std::string_view text) {
  MusicReader reader(text);
  for (;;) {
    const MusicEvent event = reader.Next();
    switch (event.kind) {
      case MusicEvent::Kind::Note:
        SoundTone(event.hz);
        PauseMs(event.onMs, PauseKind::HoldsUser);
        SoundOff();
        PauseMs(event.offMs, PauseKind::HoldsUser);
        if (KeyWaiting()) return;
        break;
      case MusicEvent::Kind::Rest: PauseMs(event.offMs, PauseKind::HoldsUser); break;
      case MusicEvent::Kind::End: SoundOff(); return;
    }
  }
}

}  // namespace paycalc
