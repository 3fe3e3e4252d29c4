// Start-up with the picture file and the tune: a missing, short or long LOGO.PIC,
// the picture in its panel, and which key that stops the tune reaches the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/edition.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "support/headless_fixture.h"
#include "widgets/picture.h"

namespace paycalc {
namespace {

class StartUpPicture : public testing::HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetEdition(Edition::A);
  }
  // A 45 x 25 picture as captured at (144, 160), every cell a checker.
  static std::vector<std::uint8_t> Logo(std::size_t size = LogoFileSize) {
    std::vector<std::uint8_t> bytes(size, 0xAA);
    const std::uint8_t header[8] = {18, 0, 160, 0, 62, 0, 103, 1};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    return bytes;
  }
  int Run(const std::string& keys) {
    Host().QueueScript(keys);
    return RunUntilEnd([] { EndProgram(RunProgram("")); });
  }
  int Tones(int hz) {
    int n = 0;
    for (const ToneRecord& t : Host().Tones()) n += t.hz == hz;
    return n;
  }
  bool ExitQuestionShown() { return Pixel(320, 200) == 6 && Pixel(170, 113) == 7; }
  bool DamagedWindowShown() { return Pixel(320, 160) == 6 && Pixel(170, 90) == 7; }
};

TEST_F(StartUpPicture, MissingPictureEndsWithCode2BeforeAnythingIsDrawn) {
  Start(HeadlessOptions{.fileDir = "/nonexistent-folder"});
  EXPECT_EQ(Run("{Enter}"), 2);
  for (std::uint8_t pixel : Fb().Pixels()) ASSERT_EQ(pixel, 0);
  EXPECT_TRUE(Host().Tones().empty());
}

TEST_F(StartUpPicture, WrongLengthShowsTheDamagedWindowUntilEnter) {
  for (std::size_t size : {LogoFileSize - 1, LogoFileSize + 1}) {
    SCOPED_TRACE(size);
    Start(HeadlessOptions{});
    Host().AddFile(LogoFileName, Logo(size));
    // Other keys do nothing there; Enter ends the program with code 0.
    EXPECT_EQ(Run("{Esc}{Space}{snap damaged}{Enter}"), 0);
    EXPECT_TRUE(Host().ScriptDone());
    EXPECT_TRUE(DamagedWindowShown());
    ASSERT_EQ(Host().Tones().size(), 1u);  // the alert beep, and no tune
    EXPECT_EQ(Host().Tones()[0].hz, 440);
    EXPECT_EQ(Pixel(130, 300), 0);  // no start-up panel
  }
}

TEST_F(StartUpPicture, PictureIsDrawnInYellowInsideTheMagentaPanel) {
  Host().AddFile(LogoFileName, Logo());
  bool checked = false;
  Host().OnSnap([&](const std::string&) {
    checked = true;
    EXPECT_EQ(Pixel(130, 300), 13);  // the panel's face
    EXPECT_EQ(Pixel(144, 160), 14);  // 0xAA: bit 7 lit
    EXPECT_EQ(Pixel(145, 160), 0);
    EXPECT_EQ(Pixel(502, 359), 14);
    EXPECT_EQ(Pixel(503, 359), 0);
    EXPECT_EQ(Pixel(504, 359), 13);  // right of the picture: the face again
  });
  Run("{snap logo}{Space}");
  EXPECT_TRUE(checked);
}

// Esc shows where a key goes: the menu answers it with the exit question.
TEST_F(StartUpPicture, KeyInTheLastPhraseReachesTheMenu) {
  Host().AddFile(LogoFileName, Logo());
  Run("{wait 60000}{Esc}");  // phrase C runs from 54754 to 69895
  EXPECT_TRUE(ExitQuestionShown());
  EXPECT_LT(Host().NowMs(), 69895);
}

TEST_F(StartUpPicture, KeyInAnEarlierPhraseIsConsumed) {
  for (const char* script : {"{wait 25000}{Esc}", "{wait 25000}{F1}", "{wait 3000}{Esc}"}) {
    SCOPED_TRACE(script);
    Start(HeadlessOptions{});
    Host().AddFile(LogoFileName, Logo());
    // The tune stops, the menu never sees the key: the run ends in its wait.
    Run(script);
    EXPECT_FALSE(ExitQuestionShown());
    EXPECT_EQ(MenuChoice(), 0);
    EXPECT_LT(Host().NowMs(), 2 * 18640 + 17474);
  }
}

}  // namespace
}  // namespace paycalc
