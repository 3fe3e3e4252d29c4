// The two beeps: tone, length, silence afterwards, and keys left waiting.
#include "sound/beeps.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace paycalc {
namespace {

class BeepsTest : public testing::Test {
 protected:
  void SetUp() override { InstallHost(&host); }
  HeadlessHost host;
};

struct BeepCase {
  const char* name;
  std::function<void()> beep;
  int hz;
  int ms;
};

TEST_F(BeepsTest, EachBeepIsOneToneOfItsLengthThenSilence) {
  const std::vector<BeepCase> cases = {{"AlertBeep", AlertBeep, 440, 100}, {"ShortBeep", ShortBeep, 1500, 50}};
  for (const BeepCase& c : cases) {
    HeadlessHost fresh;
    InstallHost(&fresh);
    c.beep();
    EXPECT_EQ(fresh.NowMs(), c.ms) << c.name << " blocks for its whole length";
    WaitMs(500);  // a tone left sounding would grow while time passes
    const auto& tones = fresh.Tones();
    ASSERT_EQ(tones.size(), 1u) << c.name;
    EXPECT_EQ(tones[0].startMs, 0) << c.name;
    EXPECT_EQ(tones[0].hz, c.hz) << c.name;
    EXPECT_EQ(tones[0].ms, c.ms) << c.name;
  }
  InstallHost(&host);
}

TEST_F(BeepsTest, ThreeAlertBeepsSoundAsOneToneOf300Ms) {
  AlertBeep();
  AlertBeep();
  AlertBeep();
  const auto& tones = host.Tones();
  ASSERT_EQ(tones.size(), 3u);
  std::int64_t end = 0;
  for (const ToneRecord& tone : tones) {
    EXPECT_EQ(tone.hz, 440);
    EXPECT_EQ(tone.startMs, end);  // no gap between them
    end = tone.startMs + tone.ms;
  }
  EXPECT_EQ(end, 300);
}

TEST_F(BeepsTest, AKeyPressedDuringABeepStaysWaiting) {
  for (auto beep : {AlertBeep, ShortBeep}) {
    host.PressNow(KeyStroke{'a', 30});
    beep();
    ASSERT_TRUE(KeyWaiting());
    EXPECT_EQ(WaitKey(), (KeyStroke{'a', 30}));
  }
  // An extended key read one byte at a time keeps its scan code across a beep.
  host.PressNow(KeyStroke{0, 59});
  EXPECT_EQ(ReadKeyByte(), 0);
  ShortBeep();
  EXPECT_EQ(ReadKeyByte(), 59);
}

}  // namespace
}  // namespace paycalc
