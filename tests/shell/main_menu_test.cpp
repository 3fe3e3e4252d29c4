/*
 * Runs the main menu on a headless host with scripted keys, then checks the state and the pixels
 * it leaves behind. The fixture fixes the edition, graphics mode and starting item. A test must
 * queue its keys before it runs the menu, because the menu reads them while it runs. The last two
 * tests need no screen: they check the status-line widths and the date text directly.
 */
#include <gtest/gtest.h>

#include "common/edition.h"
#include "display/display.h"
#include "shell/main_screen.h"
#include "shell/main_texts.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

class MainMenu : public testing::HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetEdition(Edition::A);
    EnterGraphics();
    MenuItem() = 1;
  }
  // The button of an item is pressed when its top bevel is dark grey.
  int PressedItem() {
    // 0 means that no button looks pressed. A second pressed button fails the test but the scan
    // goes on, so the highest pressed item is returned.
    int pressed = 0;
    for (int item = 1; item <= 3; ++item) {
      if (Pixel(MenuButtonX1[item] + 20, 38) == 8) {
        EXPECT_EQ(pressed, 0) << "two buttons pressed";
        pressed = item;
      }
    }
    return pressed;
  }
};

struct MenuCase {
  const char* keys;
  int startItem;
  int item;
  int choice;
};

class MenuKeys : public MainMenu, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuKeys, SetItemAndChoice) {
  const MenuCase& c = GetParam();
  MenuItem() = c.startItem;
  Host().QueueScript(c.keys);
  // -1 means the menu returned by itself; the assertion stops the case here otherwise, since the
  // checks below need a finished menu.
  ASSERT_EQ(RunUntilEnd([] { ShowMainMenu(); }), -1) << c.keys;
  EXPECT_EQ(MenuItem(), c.item) << c.keys;
  EXPECT_EQ(MenuChoice(), c.choice) << c.keys;
  EXPECT_EQ(PressedItem(), c.item) << c.keys;
}

// Esc gives choice '3' but leaves the highlight where it was, so {Right}{Esc} from 1 ends at item
// 2. F1 gives its scan code, 59. In the last case the keys before Enter change nothing.
INSTANTIATE_TEST_SUITE_P(Cases, MenuKeys,
                         ::testing::Values(MenuCase{"{Enter}", 1, 1, '1'}, MenuCase{"{Right}{Enter}", 1, 2, '2'},
                                           MenuCase{"{Right}{Right}{Right}{Enter}", 1, 1, '1'},  // 3 wraps to 1
                                           MenuCase{"{Left}{Enter}", 1, 3, '3'},                 // 1 wraps to 3
                                           MenuCase{"{KP6}{KP6}{Enter}", 1, 3, '3'},
                                           MenuCase{"{KP4}{Enter}", 2, 1, '1'}, MenuCase{"{Esc}", 2, 2, '3'},
                                           MenuCase{"{Right}{Esc}", 1, 2, '3'}, MenuCase{"{F1}", 3, 3, 59},
                                           MenuCase{"xq{Space}{Up}{Down}{F2}{Enter}", 2, 2, '2'}));

TEST_F(MainMenu, DrawsHeaderButtonsWorkAreaAndStatusBar) {
  Host().QueueScript("{Enter}");
  RunUntilEnd([] { ShowMainMenu(); });
  // Pixels hold colour numbers, so open areas read 0 below although the background shows colour 1.
  EXPECT_EQ(Fb().Background(), 1);
  EXPECT_EQ(Pixel(0, 0), 7);       // header double frame
  EXPECT_EQ(Pixel(320, 20), 7);    // grey header bar
  EXPECT_EQ(Pixel(0, 300), 7);     // work-area border
  EXPECT_EQ(Pixel(3, 300), 7);     // its inner frame
  EXPECT_EQ(Pixel(320, 300), 0);   // the work area shows the background (blue)
  EXPECT_EQ(Pixel(320, 450), 7);   // status bar
  EXPECT_EQ(Pixel(551, 421), 15);  // F1 button's light bevel
  EXPECT_EQ(Pixel(200, 50), 0);    // between the buttons: background
}

TEST_F(MainMenu, EachMoveRedrawsTheStatusLineForTheNewItem) {
  Host().QueueScript("{Right}{snap x}{Enter}");
  std::vector<std::uint8_t> afterMove;
  Host().OnSnap([&](const std::string&) { afterMove = Fb().Pixels(); });
  RunUntilEnd([] { ShowMainMenu(); });
  // The second index is the item less one: [1] is item 2, reached by {Right}.
  EXPECT_EQ(StatusText(), texts::StatusTexts[0][1]);
  EXPECT_EQ(StatusWidth(2), 40);
}

TEST(StatusWidths, FollowTheEditionTable) {
  // One row for each edition, one column for each item.
  const int expected[3][3] = {{51, 40, 38}, {59, 40, 38}, {61, 40, 38}};
  for (Edition e : {Edition::A, Edition::B, Edition::C}) {
    SetEdition(e);
    for (int item = 1; item <= 3; ++item) EXPECT_EQ(StatusWidth(item), expected[EditionIndex(e)][item - 1]);
  }
  // The edition is shared state that outlives this test.
  SetEdition(Edition::A);
}

TEST(FormatDate, CountsTheYearFrom543BeforeTheCommonEra) {
  struct Case {
    int year, month, day, weekday;
    const char* dayYear;  // ASCII parts of the date text
  };
  for (const Case& c :
       {Case{2001, 11, 19, 1, "19 2544"}, Case{2002, 1, 1, 2, "1 2545"}, Case{1999, 12, 31, 5, "31 2542"}}) {
    ShortText date, weekday;
    FormatDate(c.year, c.month, c.day, c.weekday, date, weekday);
    // Splits "19 2544" at its blank and puts the month name between: month 11 takes entry 10.
    const ShortText expected = AsciiText(std::string(c.dayYear).substr(0, std::string(c.dayYear).find(' '))) +
                               AsciiText(" ") + texts::MonthNames[static_cast<std::size_t>(c.month - 1)] +
                               AsciiText(" ") +
                               AsciiText(std::string(c.dayYear).substr(std::string(c.dayYear).find(' ') + 1));
    EXPECT_EQ(date, expected) << c.dayYear;
    // Weekdays count from 0 for Sunday, so they need no offset, unlike months.
    EXPECT_EQ(weekday, texts::WeekdayNames[static_cast<std::size_t>(c.weekday)]);
  }
}

}  // namespace
}  // namespace paycalc
