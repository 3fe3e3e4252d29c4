// The screen's texts as a host that mirrors its screen sees them: what DrawText and
// the line editor's glyphs report, how runs are cut, and what takes a text away.
// The drawing itself must not change because someone is told of it.
#include "graphics/screen_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "display/text.h"
#include "font/program_text.h"
#include "platform/platform.h"

namespace paycalc {
namespace {

// A screen, and a ScreenText told of every glyph drawn on it.
class MirroredHost final : public Host {
 public:
  // The members are built before this body runs, so the observer pointer is given a finished
  // ScreenText. With observed false the pointer is left alone, which gives the drawing test its
  // unwatched run.
  explicit MirroredHost(bool observed) {
    EnterGraphics(640, 480);
    if (observed) glyphObserver_ = &texts;
  }
  bool MonochromeAdapter() const override { return false; }
  void Pump(bool, int) override {}
  void Tone(int) override {}
  void Silence() override {}
  void Delay(int) override {}
  void DelayUntilKey(int) override {}
  TimeOfDay Clock() override { return {}; }
  CalendarDate Today() override { return {}; }
  FileData ReadFile(const std::string&, std::size_t) override { return FileData{ENOENT, {}, 0, true, {}}; }
  PrinterPort& Printer() override { return printer_; }

  // Built on the base class's screen_, which exists by then because bases are constructed before
  // members.
  ScreenText texts{screen_};

 private:
  NullPrinter printer_;
};

std::vector<std::string> TextsOf(const std::vector<TextRun>& runs) {
  std::vector<std::string> texts;
  for (const TextRun& run : runs) texts.push_back(run.text);
  return texts;
}

// The fixture owns the host and InstallHost is given only its address, so TearDown withdraws it
// before the member is destroyed.
class ScreenTextTest : public testing::Test {
 protected:
  void SetUp() override { InstallHost(&host); }
  void TearDown() override { InstallHost(nullptr); }

  // DrawText takes no colour of its own; it draws in the screen's current one, so that is set
  // first.
  void Write(int x, int y, const ShortText& text, std::uint8_t colour = 14) {
    Screen().SetDrawColour(colour);
    DrawText(x, y, text);
  }

  MirroredHost host{true};
};

// One space stays inside a run, while the three spaces after "Tax" end it and are part of neither
// piece. The captions are stored as one-byte codes, and the runs must give them back as the same
// Unicode text, marks in their typed order.
TEST_F(ScreenTextTest, RunsAreTheTextsAsDrawnInUnicode) {
  struct Case {
    const char* what;
    ShortText text;
    std::vector<std::string> runs;
  };
  const std::vector<Case> cases = {
      {"words with one space", AsciiText("Net pay"), {"Net pay"}},
      {"a wide gap cuts the row", AsciiText("Tax   36313.20"), {"Tax", "36313.20"}},
      {"upper vowels and tone marks", Caption<"กรุณาป้อนชื่อ">, {"กรุณาป้อนชื่อ"}},
      {"a tone mark before SARA AM", Caption<"น้ำ">, {"น้ำ"}},
  };
  for (const Case& c : cases) {
    // The pixels and the record of glyphs are separate state, so both are emptied before each
    // case.
    Screen().Reset(640, 480);
    host.texts.Clear();
    Write(40, 100, c.text);
    EXPECT_EQ(TextsOf(host.texts.Runs()), c.runs) << c.what;
  }
}

// The texts are written right, left, top, so the expected order can come only from sorting by row
// and then by x. The fourth number of a run is the colour behind the text, which is 1 because the
// bar is painted before the writing.
TEST_F(ScreenTextTest, RowsComeTopToBottomWithTheirPlaceAndColours) {
  Screen().SetSolidFill(1);
  Screen().Bar(0, 0, 639, 479);
  Write(300, 200, AsciiText("right"), 15);
  Write(40, 200, AsciiText("left"), 14);
  Write(40, 120, AsciiText("top"), 14);
  const std::vector<TextRun> runs = host.texts.Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (TextRun{40, 120, 14, 1, "top"}));
  EXPECT_EQ(runs[1], (TextRun{40, 200, 14, 1, "left"}));
  EXPECT_EQ(runs[2], (TextRun{300, 200, 15, 1, "right"}));
  // A line puts y before x, the reverse of TextRun's own order.
  EXPECT_EQ(RunsAsLines(runs), "120\t40\t14\t1\ttop\n200\t40\t14\t1\tleft\n200\t300\t15\t1\tright\n");
}

TEST_F(ScreenTextTest, WhatCoversATextTakesItAway) {
  struct Case {
    const char* what;
    void (*cover)();
    std::vector<std::string> runs;
  };
  const std::vector<Case> cases = {
      {"a box over the first word",
       [] {
         // "first" takes five cells of 8 pixels, x 40 to 79, so this box covers it whole and stops
         // well short of "second" at 200.
         Screen().SetSolidFill(0);
         Screen().Bar(30, 95, 90, 120);
       },
       {"second"}},
      {"the screen cleared", [] { Screen().ClearViewport(); }, {}},
      {"another text over it",
       [] {
         Screen().SetDrawColour(15);
         DrawText(40, 100, AsciiText("other"));
       },
       {"other", "second"}},
      {"the same text a pixel to the right (bold)",
       [] {
         // Ink from both strikes is on the screen, at x 40 and x 41, yet the word must be reported
         // once.
         Screen().SetDrawColour(14);
         DrawText(41, 100, AsciiText("first"));
       },
       {"first", "second"}},
      {"a box of the text's own colour",
       [] {
         // The word's ink pixels still hold 14 after this box, so looking at the ink alone would
         // keep the word; the pixels around it have to count too.
         Screen().SetSolidFill(14);
         Screen().Bar(30, 95, 90, 120);
       },
       {"second"}},
  };
  for (const Case& c : cases) {
    Screen().Reset(640, 480);
    host.texts.Clear();
    Write(40, 100, AsciiText("first"));
    Write(200, 100, AsciiText("second"));
    c.cover();
    EXPECT_EQ(TextsOf(host.texts.Runs()), c.runs) << c.what;
  }
}

TEST_F(ScreenTextTest, GlyphsDrawnInTheColourBehindThemAreErased) {
  // The line editor echoes each code with DrawGlyph and erases the last one by
  // drawing it again in colour 0.
  const ShortText name = Caption<"กิน">;
  // The three codes take two cells. The consonant is drawn at 100 and x goes on to 108; DrawGlyph
  // moves x back to 100 for the vowel, and the step brings it to 108 again; the last letter is
  // drawn there and x ends at 116.
  int x = 100, y = 200;
  std::uint8_t previous = 32;
  Screen().SetDrawColour(14);
  for (std::uint8_t code : name.view()) {
    DrawGlyph(code, previous, x, y);
    x += CellWidth;
    previous = code;
  }
  EXPECT_EQ(TextsOf(host.texts.Runs()), std::vector<std::string>{"กิน"});
  Screen().SetDrawColour(0);
  // DrawGlyph changes the x it is given, so the erasing calls work on copies and x stays at 116.
  int last = x - CellWidth;
  DrawGlyph(name[2], 32, last, y);
  EXPECT_EQ(TextsOf(host.texts.Runs()), std::vector<std::string>{"กิ"});
  // This starts at 108 as well: DrawGlyph itself steps back to 100, where the vowel sits above its
  // consonant. Only the vowel goes, although both share that cell.
  int mark = x - CellWidth;
  DrawGlyph(name[1], name[0], mark, y);
  EXPECT_EQ(TextsOf(host.texts.Runs()), std::vector<std::string>{"ก"});
}

TEST(ScreenTextDrawing, TheScreenIsTheSameWithAndWithoutAnObserver) {
  std::vector<std::uint8_t> pictures[2];
  for (int observed = 0; observed < 2; ++observed) {
    // Each pass has a new host, so both pictures start from the same blank screen.
    MirroredHost host(observed == 1);
    InstallHost(&host);
    Screen().SetDrawColour(14);
    DrawText(10, 10, Caption<"คำนวณเงินเดือนและภาษีเงินได้ของบุคคลใหม่">);
    Screen().SetDrawColour(0);
    DrawText(10, 40, AsciiText("Ctrl-P=print, Enter=menu"));
    int x = 10, y = 70;
    DrawGlyph(Caption<"น้ำ">[0], 32, x, y);
    // Being watched must not disturb the caller's draw colour either.
    EXPECT_EQ(Screen().DrawColour(), 0);
    pictures[observed] = Screen().Pixels();
    // Withdrawn before the host goes out of scope at the end of the pass.
    InstallHost(nullptr);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

}  // namespace
}  // namespace paycalc
