// CentredX and CentredTextX, and the centring of the main screen's status lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "display/text.h"
#include "shell/main_texts.h"
#include "support/codes.h"

namespace paycalc {
namespace {

TEST(CentredX, CentresCellsOnTheFullWidth) {
  struct Case {
    int cells;
    int x;
  };
  // A cell is 8 pixels wide, so x is 320 - 4 * cells: 27 cells give 320 - 108 = 212. Text wider
  // than the screen is not clamped, so 81 cells start at -4.
  for (const Case& c : {Case{0, 320}, Case{1, 316}, Case{27, 212}, Case{80, 0}, Case{81, -4}}) {
    EXPECT_EQ(CentredX(c.cells), c.x) << c.cells;
  }
}

// A counted code moves the start 4 pixels left of 320. That count is not the number of cells the
// text takes up: 161 with the mark 205 counts as two and starts at 312, although the mark shares
// its letter's cell.
TEST(CentredTextX, CountsOnlyItsOwnSetOfCodes) {
  struct Case {
    const char* what;
    ShortText text;
    int x;
  };
  const Case cases[] = {
      {"empty", ShortText{}, 320},
      {"ASCII", Codes({'A', 'B', ' ', '~'}), 304},
      {"92 and 96 are not counted", Codes({'a', 92, 96}), 316},
      {"PHINTHU is counted although it is a mark", Codes({161, 205}), 312},
      {"the marks from 215 up are not counted", Codes({161, 215, 217, 224, 228, 235}), 316},
      {"only marks: centred on nothing", Codes({215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228}),
       320},
      {"128..159 are not counted although they advance", Codes({131, 133, 151, 159, 'A'}), 316},
      {"160..214 are counted", Codes({160, 161, 203, 207, 214}), 300},
      {"control codes, 127 and 229..255 are not", Codes({0, 31, 127, 229, 240, 255}), 320},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentredTextX(c.text), c.x) << c.what;
  }
}

TEST(CentredTextX, AgreesWithCellsForTheDamagedPictureLines) {
  // These lines are centred by the counting rule; they avoid the codes it miscounts.
  for (const ShortText* line : {&texts::DamagedPictureLine1, &texts::DamagedPictureLine2}) {
    EXPECT_EQ(CentredTextX(*line), CentredX(Cells(*line)));
  }
}

// Working back with (320 - x) / 4, these positions stand for lines of 51, 40, 38, 59 and 61 cells.
// Editing a status text so that its cell count changes moves the line and breaks its row here.
TEST(StatusLine, CentresAtTheMainScreensPositions) {
  // Edition A's three status lines: x 116, 160 and 168 at y 457.
  EXPECT_EQ(CentredX(Cells(texts::StatusTexts[0][0])), 116);
  EXPECT_EQ(CentredX(Cells(texts::StatusTexts[0][1])), 160);
  EXPECT_EQ(CentredX(Cells(texts::StatusTexts[0][2])), 168);
  EXPECT_EQ(CentredX(Cells(texts::StatusTexts[1][0])), 84);
  EXPECT_EQ(CentredX(Cells(texts::StatusTexts[2][0])), 76);
}

}  // namespace
}  // namespace paycalc
