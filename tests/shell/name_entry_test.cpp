// The person's name entry through the keyboard: cancel, empty, confirm, retype, and
// the window it draws. On the program-code keyboard Q types the digit 0 and l,=kp
// types the name "สมชาย".
#include "shell/name_entry.h"

#include <map>
#include <string>
#include <vector>

#include "display/display.h"
#include "font/program_text.h"
#include "shell/shell_state.h"
#include "support/headless_fixture.h"

namespace paycalc::testing {
namespace {

constexpr ShortText Somchai = Caption<"สมชาย">;
constexpr const char* TypeSomchai = "l,=kp{Enter}";

class NameEntryTest : public HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    Restart();
  }
  void Restart() {
    Start({});
    EnterGraphics();
    SetBackgroundColour(1);
    PersonName() = AsciiText("stale");
    snaps.clear();
    Host().OnSnap([this](const std::string& name) { snaps[name] = Fb().Pixels(); });
  }
  // Runs the whole entry: -1 when it returned, 0 when it still waited for a key.
  int Enter(const std::string& script) {
    Host().QueueScript(script);
    return RunUntilEnd([] { EnterPersonName(); });
  }
  std::uint8_t SnapPixel(const std::string& snap, int x, int y) {
    return snaps.at(snap)[static_cast<std::size_t>(y * Fb().Width() + x)];
  }
  bool AnyPixel(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (Pixel(x, y) == colour) return true;
    return false;
  }
  std::map<std::string, std::vector<std::uint8_t>> snaps;
};

TEST_F(NameEntryTest, ZeroAndEmptyReturnAtOnceWithoutConfirmation) {
  EXPECT_EQ(Enter("Q{Enter}"), -1);
  EXPECT_EQ(PersonName(), AsciiText("0"));
  Restart();
  EXPECT_EQ(Enter("{Enter}"), -1);
  EXPECT_TRUE(PersonName().empty());
}

TEST_F(NameEntryTest, ConfirmationWaitsForEnterAndIgnoresOtherKeys) {
  EXPECT_EQ(Enter(std::string(TypeSomchai) + "{Esc}{F1}a"), 0);
  EXPECT_EQ(PersonName(), AsciiText("stale"));  // nothing stored yet
  Restart();
  EXPECT_EQ(Enter(std::string(TypeSomchai) + "{Esc}{F1}a{Enter}"), -1);
  EXPECT_EQ(PersonName(), Somchai);
  EXPECT_TRUE(Host().Tones().empty());
}

TEST_F(NameEntryTest, EditOfferShowsThePointerAndEnterKeepsTheName) {
  EXPECT_EQ(Enter(std::string(TypeSomchai) + "{Space}{snap offer}{Esc}{F2}{Enter}{snap again}{Enter}"), -1);
  EXPECT_EQ(SnapPixel("offer", 188, 225), 3);  // the block pointer between label and name
  EXPECT_NE(SnapPixel("again", 188, 225), 3);  // removed; the confirmation asked again
  EXPECT_EQ(PersonName(), Somchai);
}

TEST_F(NameEntryTest, EmptyRetypeBringsTheOldNameBackInWhite) {
  EXPECT_EQ(Enter(std::string(TypeSomchai) + "{Space}{Space}{Enter}"), 0);
  EXPECT_TRUE(AnyPixel(193, 219, 240, 232, 15));
  EXPECT_FALSE(AnyPixel(193, 219, 240, 232, 14));  // the yellow first typing is gone
  Restart();
  EXPECT_EQ(Enter(std::string(TypeSomchai) + "{Space}{Space}{Enter}{Enter}"), -1);
  EXPECT_EQ(PersonName(), Somchai);
}

TEST_F(NameEntryTest, RetypedNameReplacesTheOldOne) {
  EXPECT_EQ(Enter(std::string(TypeSomchai) + "{Space}{Space}Q{Enter}{Enter}"), -1);
  EXPECT_EQ(PersonName(), AsciiText("0"));  // the menu then skips the calculation
  Restart();
  EXPECT_EQ(Enter(std::string("kp{Enter}{Space}{Space}") + TypeSomchai + "{Enter}"), -1);
  EXPECT_EQ(PersonName(), Somchai);
}

TEST_F(NameEntryTest, LongNamesAreStoredAsTheirFirst35Codes) {
  // Twenty-five letters, each with an upper vowel: fifty codes in 25 cells.
  std::string keys;
  for (int i = 0; i < 25; ++i) keys += "db";
  EXPECT_EQ(Enter(keys + "{Enter}{Enter}"), -1);
  ASSERT_EQ(PersonName().size(), 35u);
  EXPECT_EQ(PersonName()[0], 161);
  EXPECT_EQ(PersonName()[1], 218);
  EXPECT_EQ(PersonName()[34], 161);
}

TEST_F(NameEntryTest, WindowGeometry) {
  Enter(std::string(TypeSomchai) + "{Space}");
  Shot("name-entry-edit-offer");
  Restart();
  Enter("");
  EXPECT_EQ(Pixel(300, 250), 1);                 // the window's interior
  EXPECT_EQ(Pixel(98, 182), 3);                  // the prompt bar
  EXPECT_EQ(Pixel(97, 212), 3);                  // the label box
  EXPECT_EQ(Pixel(98, 325), 3);                  // the hint bar
  EXPECT_EQ(Pixel(83, 250), 7);                  // the border
  EXPECT_TRUE(AnyPixel(101, 219, 180, 232, 0));  // the label in black
}

}  // namespace
}  // namespace paycalc::testing
