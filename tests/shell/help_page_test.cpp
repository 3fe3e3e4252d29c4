// The help page: what it draws where, and that only Enter closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/text.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "shell/help.h"
#include "shell/help_texts.h"

namespace paycalc {
namespace {

constexpr KeyStroke Enter{13, 28};
constexpr KeyStroke Esc{27, 1};
constexpr KeyStroke F1{0, 59};
constexpr KeyStroke Space{32, 57};
constexpr KeyStroke LetterQ{'q', 16};

struct Box {
  int left = 10000, top = 10000, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

class HelpPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHost(&host);
    InitDisplay();
    SetFullViewport();
    // Something to cover, so that what the page leaves alone shows.
    Screen().SetSolidFill(9);
    Screen().Bar(0, 0, 639, 479);
  }
  void TearDown() override { InstallHost(nullptr); }

  // Runs the page; false when it never returned (the key script ran out first).
  bool RunHelp(const std::vector<KeyStroke>& keys) {
    for (const KeyStroke& key : keys) host.QueueKey(key);
    try {
      ShowHelp();
    } catch (const ProgramEnd&) {
      return false;
    }
    return true;
  }

  Box PixelsOf(std::uint8_t colour, int x1, int y1, int x2, int y2) {
    Box box;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (Screen().GetPixel(x, y) != colour) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }

  HeadlessHost host;
};

TEST_F(HelpPageTest, OnlyEnterClosesThePage) {
  EXPECT_TRUE(RunHelp({Esc, F1, Space, LetterQ, {0, 75}, Enter}));
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_FALSE(KeyWaiting());  // nothing after Enter was read, nothing is left
}

TEST_F(HelpPageTest, StaysOpenWithoutEnter) {
  for (const KeyStroke& key : {Esc, F1, Space, LetterQ, KeyStroke{10, 28}}) {
    HeadlessHost fresh;
    InstallHost(&fresh);
    InitDisplay();
    fresh.QueueKey(key);
    bool returned = true;
    try {
      ShowHelp();
    } catch (const ProgramEnd&) {
      returned = false;
    }
    EXPECT_FALSE(returned) << int{key.ch} << "/" << int{key.scan};
  }
}

TEST_F(HelpPageTest, WorkAreaBecomesBlackWithADoubleBorder) {
  ASSERT_TRUE(RunHelp({Enter}));
  // Header and menu bar above y 64 untouched; from 64 down black.
  EXPECT_EQ(Screen().GetPixel(320, 20), 9);
  EXPECT_EQ(Screen().GetPixel(320, 63), 9);
  EXPECT_EQ(Screen().GetPixel(320, 64), 0);
  EXPECT_EQ(Screen().GetPixel(320, 65), 0);
  // The double border in colour 7: the frame and the frame inset (3, 2).
  EXPECT_EQ(Screen().GetPixel(320, 66), 7);
  EXPECT_EQ(Screen().GetPixel(320, 67), 0);
  EXPECT_EQ(Screen().GetPixel(320, 68), 7);
  EXPECT_EQ(Screen().GetPixel(0, 300), 7);
  EXPECT_EQ(Screen().GetPixel(3, 300), 7);
  EXPECT_EQ(Screen().GetPixel(639, 300), 7);
  EXPECT_EQ(Screen().GetPixel(636, 300), 7);
  EXPECT_EQ(Screen().GetPixel(320, 479), 7);
  EXPECT_EQ(Screen().GetPixel(320, 477), 7);
  // No trace of the covered screen in the work area.
  EXPECT_TRUE(PixelsOf(9, 0, 64, 639, 479).Empty());
}

TEST_F(HelpPageTest, TitleIsCentredInLightMagenta) {
  ASSERT_TRUE(RunHelp({Enter}));
  const Box title = PixelsOf(13, 0, 64, 639, 105);
  ASSERT_FALSE(title.Empty());
  const int left = CentredTextX(texts::HelpTitle);
  EXPECT_EQ(left, 320 - 4 * Cells(texts::HelpTitle));
  EXPECT_GE(title.left, left);
  EXPECT_LE(title.right, left + 8 * Cells(texts::HelpTitle) - 1);
  // Balanced about the middle to within a cell.
  EXPECT_NEAR((title.left + title.right) / 2.0, 320.0, 8.0);
}

TEST_F(HelpPageTest, TwelveLinesEvery28PixelsFromY110) {
  ASSERT_TRUE(RunHelp({Enter}));
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE("line " + std::to_string(k));
    const int y = 82 + 28 * k;
    // A line's ink, marks included, lies between y - 9 and y + 17.
    const Box line = PixelsOf(11, 0, y - 9, 639, y + 17);
    ASSERT_FALSE(line.Empty());
    EXPECT_GE(line.left, 10);
    EXPECT_LE(line.right, 10 + 8 * Cells(texts::HelpLines[static_cast<std::size_t>(k - 1)]) - 1);
    // The body of the text sits in its own rows, not in the neighbour's.
    EXPECT_FALSE(PixelsOf(11, 0, y + 3, 639, y + 11).Empty());
  }
  // Nothing in colour 11 outside the twelve lines.
  EXPECT_TRUE(PixelsOf(11, 0, 64, 639, 82 + 28 - 10).Empty());
  EXPECT_TRUE(PixelsOf(11, 0, 82 + 28 * 12 + 18, 639, 479).Empty());
}

TEST_F(HelpPageTest, EnterButtonWithItsHint) {
  ASSERT_TRUE(RunHelp({Enter}));
  // The panel's outline was redrawn in colour 0, its face is grey.
  EXPECT_EQ(Screen().GetPixel(240, 450), 0);
  EXPECT_EQ(Screen().GetPixel(290, 474), 0);
  EXPECT_EQ(Screen().GetPixel(265, 451), 15);  // light upper edge inside the frame
  EXPECT_EQ(Screen().GetPixel(243, 470), 7);
  // "Enter" in colour 0 on the face, from x 245.
  const Box word = PixelsOf(0, 244, 453, 288, 470);  // above the bevel at y 472
  ASSERT_FALSE(word.Empty());
  EXPECT_GE(word.left, 245);
  // The hint in yellow from x 293.
  const Box hint = PixelsOf(14, 0, 440, 639, 479);
  ASSERT_FALSE(hint.Empty());
  EXPECT_GE(hint.left, 293);
  EXPECT_LE(hint.right, 293 + 8 * Cells(texts::HelpEnterHint) - 1);
}

}  // namespace
}  // namespace paycalc
