// The player and the start-up tune on the headless host's virtual clock: what the
// speaker plays, for how long, and which key stops the tune.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "sound/start_tune.h"

namespace paycalc {
namespace {

class TuneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHost(&host);
    MusicBase() = 7000;
    BuildNoteTable();
  }
  void TearDown() override { InstallHost(nullptr); }

  // Start of the first tone at or after ms, or -1.
  std::int64_t ToneIndexStartingAt(std::int64_t ms) {
    const std::vector<ToneRecord>& tones = host.Tones();
    for (std::size_t i = 0; i < tones.size(); ++i) {
      if (tones[i].startMs == ms) return static_cast<std::int64_t>(i);
    }
    return -1;
  }

  HeadlessHost host;
};

constexpr std::int64_t PhraseAMs = 18640;
constexpr std::int64_t PhraseBMs = 17474;
constexpr std::int64_t PhraseCMs = 15141;

TEST_F(TuneTest, PlayMusicSoundsEachNoteThenSilence) {
  PlayMusic("T180L4CL8D.P8E");
  const std::vector<ToneRecord>& tones = host.Tones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0].startMs, 0);
  EXPECT_EQ(tones[0].hz, 262);
  EXPECT_EQ(tones[0].ms, 2041);
  EXPECT_EQ(tones[1].startMs, 2333);  // after the articulation gap of 292
  EXPECT_EQ(tones[1].hz, 294);
  EXPECT_EQ(tones[1].ms, 1531);
  EXPECT_EQ(tones[2].startMs, 2333 + 1750 + 1140);  // after the rest
  EXPECT_EQ(tones[2].hz, 330);
  EXPECT_EQ(host.NowMs(), 2333 + 1750 + 1140 + 1167);
}

TEST_F(TuneTest, WholeTuneTakes69895Ms) {
  PlayStartTune(1);
  const std::vector<ToneRecord>& tones = host.Tones();
  ASSERT_EQ(tones.size(), 35u);  // phrase A twice (10 notes), B 8, C 7
  EXPECT_EQ(tones[0].startMs, 0);
  EXPECT_EQ(tones[0].hz, 494);
  EXPECT_EQ(tones[0].ms, 2041);
  EXPECT_EQ(tones[10].startMs, PhraseAMs);
  EXPECT_EQ(tones[18].startMs, PhraseAMs + PhraseBMs);
  EXPECT_EQ(tones[28].startMs, 2 * PhraseAMs + PhraseBMs);
  EXPECT_EQ(host.NowMs(), 69895);
  EXPECT_EQ(2 * PhraseAMs + PhraseBMs + PhraseCMs, 69895);
  // The last note is E of octave 4, a half note, followed by the closing rest.
  EXPECT_EQ(tones.back().hz, 659);
  EXPECT_EQ(tones.back().ms, 4084);
  EXPECT_EQ(tones.back().startMs + 4667 + 1140, 69895);
}

TEST_F(TuneTest, TheCountDoesNotChangeTheTune) {
  PlayStartTune(7);
  const std::vector<ToneRecord> seven = host.Tones();
  HeadlessHost other;
  InstallHost(&other);
  PlayStartTune(1);
  ASSERT_EQ(other.Tones().size(), seven.size());
  for (std::size_t i = 0; i < seven.size(); ++i) {
    EXPECT_EQ(other.Tones()[i].hz, seven[i].hz);
    EXPECT_EQ(other.Tones()[i].startMs, seven[i].startMs);
  }
}

TEST_F(TuneTest, TuneStartsFromTheDefaultsWhateverWasPlayedBefore) {
  PlayMusic("T60L1O6MS");
  MusicBase() = 100;
  const std::int64_t start = host.NowMs();
  PlayStartTune(1);
  EXPECT_EQ(host.Tones()[0].hz, 494);
  EXPECT_EQ(host.NowMs() - start, 69895);
}

// The script is first looked at when the first note has ended, so a key meant for
// a moment of the tune waits that much less.
constexpr std::int64_t FirstLookMs = 2333;

std::vector<ScriptItem> KeyAt(std::int64_t ms, KeyStroke key) {
  ScriptItem wait;
  wait.kind = ScriptItem::Kind::Wait;
  wait.waitMs = static_cast<int>(ms - FirstLookMs);
  ScriptItem press;
  press.key = key;
  return {wait, press};
}

struct StopCase {
  const char* name;
  KeyStroke key;
  std::int64_t pressedAtMs;  // within which phrase
  bool leftForMenu;
};

// A key stops the tune after the note that is sounding; in the first three
// phrases it is taken away, in the last one it stays for the main menu.
TEST_F(TuneTest, KeyStopsTheTuneAfterTheCurrentNote) {
  const StopCase cases[] = {
      {"letter in phrase A", {'x', 45}, 3000, false},
      {"Enter in phrase B", {13, 28}, PhraseAMs + 5000, false},
      {"F1 in phrase B", {0, 59}, PhraseAMs + 5000, false},
      {"cursor key in the second phrase A", {0, 75}, PhraseAMs + PhraseBMs + 100, false},
      {"Enter in phrase C", {13, 28}, 2 * PhraseAMs + PhraseBMs + 3000, true},
      {"F1 in phrase C", {0, 59}, 2 * PhraseAMs + PhraseBMs + 3000, true},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessHost run;
    InstallHost(&run);
    run.QueueItems(KeyAt(c.pressedAtMs, c.key));
    PlayStartTune(1);
    const std::vector<ToneRecord>& tones = run.Tones();
    ASSERT_FALSE(tones.empty());
    // The note sounding when the key came was finished, with its gap, and nothing
    // followed it.
    const ToneRecord& last = tones.back();
    EXPECT_LE(last.startMs, c.pressedAtMs);
    EXPECT_GT(run.NowMs(), c.pressedAtMs);
    EXPECT_LT(run.NowMs() - last.startMs, 4667 + 1);
    EXPECT_EQ(KeyWaiting(), c.leftForMenu);
    if (c.leftForMenu) {
      EXPECT_EQ(WaitKey(), c.key);
    }
    // An extended key read byte by byte must not leave its scan code behind.
    EXPECT_FALSE(run.Keys().HasPendingScan());
  }
}

TEST_F(TuneTest, KeyDuringTheClosingRestIsSeenAtThePhraseEnd) {
  // Phrase A ends in a rest (from 17500 to 18640), which has no key test of its
  // own: the key is seen when the phrase is done.
  host.QueueItems(KeyAt(17600, {'x', 45}));
  PlayStartTune(1);
  // Phrase A's end test finds the key: the tune stops before phrase B.
  EXPECT_EQ(host.NowMs(), PhraseAMs);
  EXPECT_EQ(host.Tones().size(), 10u);
  EXPECT_FALSE(KeyWaiting());
}

TEST(StartTuneCount, ReadsTheFirstArgument) {
  struct Case {
    const char* argument;
    int count;
  } const cases[] = {
      {nullptr, 1}, {"", 1},   {"0", 1}, {"3", 4},  {"6", 7},  {"7", 7}, {"99999999999", 7},
      {"  2", 3},   {"2x", 1}, {"x", 1}, {"-3", 1}, {"+2", 3}, {" ", 1}, {"2 ", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartTuneCount(c.argument), c.count) << (c.argument ? c.argument : "(none)");
  }
}

}  // namespace
}  // namespace paycalc
