// The help page as the program reaches it: F1 in the main menu opens it, and after
// Enter the main screen comes back with the item that was highlighted.
#include <gtest/gtest.h>

#include <string>

#include "common/edition.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "support/headless_fixture.h"
#include "widgets/picture.h"

namespace paycalc {
namespace {

class HelpFromMenu : public testing::HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetEdition(Edition::A);
    std::vector<std::uint8_t> logo(LogoFileSize, 0);
    const std::uint8_t header[8] = {18, 0, 160, 0, 62, 0, 103, 1};  // 45 x 25 cells
    std::copy(std::begin(header), std::end(header), logo.begin());
    Host().AddFile(LogoFileName, logo);
    Host().OnSnap([this](const std::string& name) {
      if (name == "help") helpShown = HelpTitleShown();
    });
  }

  int Run(const std::string& keys) {
    Host().QueueScript(keys);
    return RunUntilEnd([] { EndProgram(RunProgram("")); });
  }

  // The light magenta title over a black work area.
  bool HelpTitleShown() {
    int title = 0;
    for (int y = 70; y < 100; ++y) {
      for (int x = 0; x < 640; ++x) title += Pixel(x, y) == 13;
    }
    return title > 20 && Pixel(320, 300) == 0;
  }

  bool helpShown = false;
};

TEST_F(HelpFromMenu, EnterReturnsToTheMenuWithTheSameItem) {
  // Space stops the tune; Right highlights item 2; F1 opens the page, where Esc
  // and F1 do nothing; Enter closes it.
  Run("{Space}{Right}{F1}{snap help}{Esc}{F1}{Enter}");
  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(Host().ScriptDone());
  EXPECT_FALSE(HelpTitleShown());
  EXPECT_EQ(MenuItem(), 2);
  EXPECT_EQ(Pixel(MenuButtonX1[2] + 20, 38), 8);  // item 2's button is pressed
  EXPECT_EQ(Pixel(MenuButtonX1[1] + 20, 38), 15);
}

}  // namespace
}  // namespace paycalc
