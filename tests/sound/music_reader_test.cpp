// The music-macro reader on its own: note table, commands, timing formulas and the
// limits, without a speaker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sound/music.h"

namespace paycalc {
namespace {

using Kind = MusicEvent::Kind;

class MusicReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MusicBase() = 7000;
    BuildNoteTable();
  }

  // Every note and rest of a text, read to its end.
  static std::vector<MusicEvent> Read(const std::string& text) {
    std::vector<MusicEvent> events;
    MusicReader reader(text);
    for (MusicEvent event = reader.Next(); event.kind != Kind::End; event = reader.Next()) {
      events.push_back(event);
    }
    return events;
  }

  static MusicEvent OnlyEvent(const std::string& text) {
    const std::vector<MusicEvent> events = Read(text);
    EXPECT_EQ(events.size(), 1u) << text;
    return events.empty() ? MusicEvent{} : events.front();
  }
};

TEST_F(MusicReaderTest, NoteTableMatchesEqualTemperamentFromA27_5) {
  constexpr int Semitones[7] = {0, 2, 3, 5, 7, 8, 10};
  for (int group = 0; group < 8; ++group) {
    for (int letter = 0; letter < 7; ++letter) {
      const double a = 27.5 * std::pow(2.0, group);
      const std::size_t natural = static_cast<std::size_t>(7 * group + letter + 1);
      EXPECT_EQ(NoteTable()[natural], std::lround(a * std::pow(2.0, Semitones[letter] / 12.0)))
          << "group " << group << " letter " << letter;
      EXPECT_EQ(NoteTable()[natural + 60], std::lround(a * std::pow(2.0, (Semitones[letter] + 1) / 12.0)))
          << "sharp, group " << group << " letter " << letter;
    }
  }
  EXPECT_EQ(NoteTable()[1], 28);  // 27.5 rounds away from zero
  for (std::size_t unused : {0u, 57u, 58u, 59u, 60u, 117u, 118u, 119u, 120u}) {
    EXPECT_EQ(NoteTable()[unused], 0) << unused;
  }
}

TEST_F(MusicReaderTest, NoteTableTellingRows) {
  const std::vector<std::uint16_t> group3 = {220, 247, 262, 294, 330, 349, 392};
  const std::vector<std::uint16_t> group3Sharps = {233, 262, 277, 311, 349, 370, 415};
  const std::vector<std::uint16_t> group4 = {440, 494, 523, 587, 659, 698, 784};
  const std::vector<std::uint16_t> group4Sharps = {466, 523, 554, 622, 698, 740, 831};
  for (std::size_t j = 0; j < 7; ++j) {
    EXPECT_EQ(NoteTable()[22 + j], group3[j]);
    EXPECT_EQ(NoteTable()[82 + j], group3Sharps[j]);
    EXPECT_EQ(NoteTable()[29 + j], group4[j]);
    EXPECT_EQ(NoteTable()[89 + j], group4Sharps[j]);
  }
}

TEST_F(MusicReaderTest, BuildNoteTableRestoresDefaultsButNotTheBase) {
  MusicOctave() = 6;
  MusicLength() = 16;
  MusicTempo() = 200;
  MusicMode() = 8;
  MusicOctaveShift() = 2;
  MusicBase() = 1234;
  BuildNoteTable();
  EXPECT_EQ(MusicOctave(), 3);
  EXPECT_EQ(MusicLength(), 4);
  EXPECT_EQ(MusicTempo(), 120);
  EXPECT_EQ(MusicMode(), 7);
  EXPECT_EQ(MusicOctaveShift(), 0);
  EXPECT_EQ(MusicBase(), 1234);
}

struct NoteCase {
  const char* text;
  int hz;
  int onMs;
  int offMs;
};

// Each text is read from the defaults (tempo 120, length 4, octave 3, mode 7).
TEST_F(MusicReaderTest, NotesSoundAndTimeAsTheFormulasSay) {
  const NoteCase cases[] = {
      {"C", 262, 3063, 437},          // total 3500 at the defaults
      {"T180C", 262, 2041, 292},      // L4: total 2333
      {"T180L8C", 262, 1021, 146},    // total 1167
      {"T180L2C", 262, 4084, 583},    // total 4667
      {"T180L8C.", 262, 1531, 219},   // one dot: base 10500, total 1750
      {"T180L8C..", 262, 2297, 328},  // two dots: base 15750, total 2625
      {"T180C#", 277, 2041, 292},     // accidental without a number keeps L4
      {"T180C#8", 277, 1021, 146},   {"T180C8", 262, 1021, 146},
      {"T180C+8", 277, 1021, 146},                           // + is a sharp too
      {"D-", 277, 3063, 437},                                // D flat sounds as C sharp
      {"C-", 262, 3063, 437},                                // C flat and F flat sound as C and F
      {"F-", 349, 3063, 437},        {"A", 440, 3063, 437},  // A and B come from the next group
      {"B", 494, 3063, 437},         {"O4C", 523, 3063, 437},
      {"S1O3C", 523, 3063, 437},                               // the shift applies at the next O
      {"o4c", 523, 3063, 437},                                 // commands in either case
      {"MSC", 262, 2625, 875},                                 // staccato: 6 eighths
      {"MLC", 262, 3500, 0},                                   // legato: the whole time sounds
      {"MSMNC", 262, 3063, 437},     {"MsC", 262, 3063, 437},  // lower-case mode letter changes nothing
  };
  for (const NoteCase& c : cases) {
    SetUp();
    const MusicEvent event = OnlyEvent(c.text);
    EXPECT_EQ(event.kind, Kind::Note) << c.text;
    EXPECT_EQ(event.hz, c.hz) << c.text;
    EXPECT_EQ(event.onMs, c.onMs) << c.text;
    EXPECT_EQ(event.offMs, c.offMs) << c.text;
  }
}

TEST_F(MusicReaderTest, ModeCommandConsumesItsLetterInEveryCase) {
  // "Ms" must swallow the s: read as a note, "sC" would still be C, so probe with
  // a letter that is a note: "MaC" plays only C.
  const std::vector<MusicEvent> events = Read("MaC");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].hz, 262);
  MusicMode() = 7;
  Read("MS");
  EXPECT_EQ(MusicMode(), 6);
  Read("Ms");
  EXPECT_EQ(MusicMode(), 6);
  Read("mn");  // the command letter in lower case, its mode letter must be upper
  EXPECT_EQ(MusicMode(), 6);
  Read("mN");
  EXPECT_EQ(MusicMode(), 7);
}

TEST_F(MusicReaderTest, RestsUseIntegerArithmetic) {
  struct RestCase {
    const char* text;
    int ms;
  } const cases[] = {
      {"T180P8", 1140},   // 30 x 38
      {"T180P4", 2280},   // 60 x 38
      {"T180P8.", 1740},  // base 10500: 30 x 58
      {"P4", 3480},       // tempo 120: 60 x 58
  };
  for (const RestCase& c : cases) {
    SetUp();
    const MusicEvent event = OnlyEvent(c.text);
    EXPECT_EQ(event.kind, Kind::Rest) << c.text;
    EXPECT_EQ(event.offMs, c.ms) << c.text;
  }
}

TEST_F(MusicReaderTest, StateCarriesAcrossTexts) {
  Read("T180L8O4");
  EXPECT_EQ(MusicTempo(), 180);
  EXPECT_EQ(MusicLength(), 8);
  EXPECT_EQ(MusicOctave(), 4);
  const MusicEvent event = OnlyEvent("C");
  EXPECT_EQ(event.hz, 523);
  EXPECT_EQ(event.onMs, 1021);
}

TEST_F(MusicReaderTest, NumbersAreKeptInEightBits) {
  Read("L264");  // 264 mod 256
  EXPECT_EQ(MusicLength(), 8);
  Read("S250O10");  // octave 260 wraps to 4
  EXPECT_EQ(MusicOctave(), 4);
}

TEST_F(MusicReaderTest, TextStopsAtTheFirstDollar) {
  EXPECT_EQ(Read("CD$EF").size(), 2u);
  EXPECT_EQ(Read("C M").size(), 1u);      // M at the end takes the first terminator
  EXPECT_EQ(Read("CM$D").size(), 2u);     // M takes the $ as its mode letter
  EXPECT_EQ(Read(" 12 ,C!").size(), 1u);  // blanks, stray digits and others skipped
}

// Beyond the limits the built-in tune respects: nothing divides by zero, nothing
// reads outside the note table.
TEST_F(MusicReaderTest, OutOfLimitCommandsAreSkipped) {
  Read("L0T0");
  EXPECT_EQ(MusicLength(), 4);
  EXPECT_EQ(MusicTempo(), 120);
  Read("L T");
  EXPECT_EQ(MusicLength(), 4);
  EXPECT_EQ(MusicTempo(), 120);
  EXPECT_TRUE(Read("P").empty());
  EXPECT_TRUE(Read("P0.").empty());
  EXPECT_TRUE(Read("P256").empty());
  // A length of 0 on a note keeps the default length.
  EXPECT_EQ(OnlyEvent("C0").onMs, 3063);
  EXPECT_EQ(OnlyEvent("C#0").onMs, 3063);
}

TEST_F(MusicReaderTest, NotesOutsideTheTableAreSkipped) {
  EXPECT_EQ(OnlyEvent("O7G#").hz, 6645);  // the highest note there is
  EXPECT_EQ(OnlyEvent("O7C").hz, 4186);
  EXPECT_TRUE(Read("O7A").empty());  // would be group 8
  EXPECT_TRUE(Read("O7B#").empty());
  EXPECT_TRUE(Read("O8C").empty());
  EXPECT_TRUE(Read("O255G#").empty());
  EXPECT_TRUE(Read("S200O200C").empty());
  SetUp();
  const std::vector<MusicEvent> events = Read("O9CO3D");
  ASSERT_EQ(events.size(), 1u);  // the skipped note does not stop the text
  EXPECT_EQ(events[0].hz, 294);
}

TEST_F(MusicReaderTest, OverflowingDotsNeverGiveNegativeTimes) {
  for (const char* text : {"C...", "C........", "T1L1C", "T1L1C..", "T1P1", "T1P1..."}) {
    SetUp();
    for (const MusicEvent& event : Read(text)) {
      EXPECT_GE(event.onMs, 0) << text;
      EXPECT_GE(event.offMs, 0) << text;
    }
  }
}

TEST_F(MusicReaderTest, LongTextsAreCutAt253Characters) {
  // 253 characters of blanks, then a note that falls beyond the cut.
  EXPECT_TRUE(Read(std::string(253, ' ') + "C").empty());
  EXPECT_EQ(Read(std::string(252, ' ') + "C").size(), 1u);
  EXPECT_EQ(Read(std::string(1000, 'C')).size(), 253u);
}

}  // namespace
}  // namespace paycalc
