// Whole runs of the program: start-up, the menu loop, the exit question.
#include "shell/program.h"

#include <gtest/gtest.h>

#include "common/edition.h"
#include "display/display.h"
#include "shell/main_screen.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

class Program : public testing::HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetEdition(Edition::A);
    Host().AddFile("LOGO.PIC", LogoBytes());
  }
  static std::vector<std::uint8_t> LogoBytes() {
    std::vector<std::uint8_t> bytes(9008, 0);
    const std::uint8_t header[8] = {5, 0, 49, 0, 5, 0, 29, 0};  // 45 x 25 cells
    std::copy(std::begin(header), std::end(header), bytes.begin());
    return bytes;
  }
  int Run(const std::string& keys) {
    Host().QueueScript(keys);
    return RunUntilEnd([] { EndProgram(RunProgram("")); });
  }
  bool ExitQuestionShown() { return Pixel(320, 200) == 6 && Pixel(170, 113) == 7; }
  int AlertBeeps() {
    int n = 0;
    for (const ToneRecord& t : Host().Tones()) n += t.hz == 440 && t.ms == 100;
    return n;
  }
};

TEST_F(Program, EscEscEndsWithCodeZero) {
  EXPECT_EQ(Run("{Space}{Esc}{Esc}"), 0);
  EXPECT_TRUE(Host().ScriptDone());
  EXPECT_EQ(AlertBeeps(), 1);
}

TEST_F(Program, EscShowsTheExitQuestionWithItsBeep) {
  Run("{Space}{Esc}");
  EXPECT_TRUE(ExitQuestionShown());
  EXPECT_EQ(AlertBeeps(), 1);
  EXPECT_EQ(Pixel(320, 125), 14);  // the yellow message bar
}

TEST_F(Program, EnterInTheExitQuestionReturnsToTheMenuWithTheSameItem) {
  Run("{Space}{Right}{Esc}{Enter}");
  EXPECT_FALSE(ExitQuestionShown());
  EXPECT_EQ(MenuItem(), 2);
  EXPECT_EQ(Pixel(MenuButtonX1[2] + 20, 38), 8);  // item 2 pressed again
}

TEST_F(Program, OnlyEscInTheExitQuestionEnds) {
  // Item 3 and Enter asks; keys other than Enter and Esc do nothing there.
  EXPECT_EQ(Run("{Space}{Left}{Enter}{F1}{Space}x{Enter}{Enter}{Esc}"), 0);
  EXPECT_EQ(MenuItem(), 3);
  EXPECT_EQ(AlertBeeps(), 2);
}

TEST_F(Program, EnterDuringTheTunesLastPhraseSelectsTheHighlightedItem) {
  // Phrases A, B and A take 54754 ms; at 60 s the last phrase is playing.
  Run("{wait 60000}{Enter}");
  EXPECT_EQ(MenuChoice(), '1');
  EXPECT_EQ(MenuItem(), 1);
}

TEST_F(Program, EnterDuringAnEarlierPhraseIsTakenByTheTune) {
  Run("{wait 20000}{Enter}");
  EXPECT_EQ(MenuChoice(), 0);  // the menu is still waiting for its first key
}

}  // namespace
}  // namespace paycalc
