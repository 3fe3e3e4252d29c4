// DrawText and DrawGlyph: where each code's glyph lands, what advances, and what is
// left of the caller's state. Each case is checked against the font itself: the
// expected picture is PaintGlyph called directly at the origin the placement rules
// give, so the cases hold whatever the artwork looks like.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "display/display.h"
#include "display/text.h"
#include "font/glyph_table.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "support/codes.h"

namespace paycalc {
namespace {

// One glyph and the origin PaintGlyph is given for it, with any lift already counted in.
struct Placed {
  std::uint8_t code;
  int x;
  int y;
};

class TextDrawTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallHost(&host);
    Blank();
  }

  // Used between pictures as well as at the start: the reset clears the pixels, and the ink colour
  // is set afterwards so that it holds for the next drawing.
  void Blank() {
    Screen().Reset(640, 480);
    Screen().SetDrawColour(Ink);
  }

  // The screen after drawing exactly these glyphs at these origins.
  std::vector<std::uint8_t> Expected(const std::vector<Placed>& glyphs) {
    // The expected picture is painted on the same screen that the test draws on. It is copied out
    // and the screen blanked again, so a test may call this first and then draw on a clean screen;
    // a test that has already drawn must copy its own picture before calling.
    Blank();
    for (const Placed& g : glyphs) PaintGlyph(g.code, g.x, g.y);
    auto pixels = Screen().Pixels();
    Blank();
    return pixels;
  }

  // Paints on a host of its own, so the fixture's screen keeps its picture. That host becomes the
  // installed one, so a caller that goes on drawing installs its own again.
  static bool FontHasInk() {
    HeadlessHost probe;
    InstallHost(&probe);
    PaintGlyph('A', 10, 10);
    bool ink = false;
    for (auto p : probe.Screen().Pixels()) ink = ink || p != 0;
    return ink;
  }

  static constexpr std::uint8_t Ink = 14;
  static constexpr int X = 100;
  static constexpr int Y = 200;
  HeadlessHost host;
};

// An advancing code takes the next 8-pixel cell, and a mark goes on the cell before the pen. With
// X 100 and Y 200, the codes 183, 207, 225 land at 100, at 108 and, for the tone, back at 100 and
// 5 higher: one cell back as a mark, and one more because 207 came before it.
TEST_F(TextDrawTest, PlacesEveryCodeWhereTheStackingRulesSay) {
  struct Case {
    const char* what;
    ShortText text;
    std::vector<Placed> glyphs;
  };
  // y grows downwards, so a lifted mark has the smaller y: 195 for a line at 200.
  const int up = Y - MarkLift;
  const std::vector<Case> cases = {
      {"advancing codes take a cell each", Codes({'A', 'B', 'C'}), {{'A', X, Y}, {'B', X + 8, Y}, {'C', X + 16, Y}}},
      {"a mark sits on the previous cell", Codes({161, 215, 162}), {{161, X, Y}, {215, X, Y}, {162, X + 8, Y}}},
      {"a first mark sits on the cell left of x", Codes({215, 'A'}), {{215, X - 8, Y}, {'A', X, Y}}},
      {"a first stackable mark is not lifted", Codes({224}), {{224, X - 8, Y}}},
      {"a tone on a bare letter stays low", Codes({161, 224}), {{161, X, Y}, {224, X, Y}}},
      {"a tone after an upper vowel is 5 higher, same x",
       Codes({161, 217, 224}),
       {{161, X, Y}, {217, X, Y}, {224, X, up}}},
      {"every upper mark 217..222 lifts",
       Codes({161, 218, 228, 162, 219, 225, 163, 220, 226, 164, 221, 227, 165, 222, 224}),
       {{161, X, Y},
        {218, X, Y},
        {228, X, up},
        {162, X + 8, Y},
        {219, X + 8, Y},
        {225, X + 8, up},
        {163, X + 16, Y},
        {220, X + 16, Y},
        {226, X + 16, up},
        {164, X + 24, Y},
        {221, X + 24, Y},
        {227, X + 24, up},
        {165, X + 32, Y},
        {222, X + 32, Y},
        {224, X + 32, up}}},
      {"a tone after SARA AM goes one cell further left and 5 higher",
       Codes({183, 207, 225}),
       {{183, X, Y}, {207, X + 8, Y}, {225, X, up}}},
      {"PHINTHU and NIKHAHIT are lifted like tones",
       Codes({161, 217, 205, 162, 218, 222}),
       {{161, X, Y}, {217, X, Y}, {205, X, up}, {162, X + 8, Y}, {218, X + 8, Y}, {222, X + 8, up}}},
      {"non-stackable marks are never lifted",
       Codes({161, 217, 215, 162, 207, 223}),
       {{161, X, Y}, {217, X, Y}, {215, X, Y}, {162, X + 8, Y}, {207, X + 16, Y}, {223, X + 16, Y}}},
      {"one stacking level: a third mark is low again",
       Codes({161, 217, 224, 228}),
       {{161, X, Y}, {217, X, Y}, {224, X, up}, {228, X, Y}}},
      {"235 is drawn as one mark, not lifted", Codes({181, 235}), {{181, X, Y}, {235, X, Y}}},
      {"96 takes no cell and is not the previous code",
       Codes({161, 217, 96, 224, 96, 'A'}),
       {{161, X, Y}, {217, X, Y}, {224, X, up}, {'A', X + 8, Y}}},
      {"codes without a glyph leave an empty cell",
       Codes({127, 'A', 240, 134, 0, 'B'}),
       {{'A', X + 8, Y}, {'B', X + 40, Y}}},
      {"the underline sits on the previous cell", Codes({'a', 92, 'b'}), {{'a', X, Y}, {92, X, Y}, {'b', X + 8, Y}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before DrawText, because it draws on the same screen and wipes it.
    const auto expected = Expected(c.glyphs);
    DrawText(X, Y, c.text);
    EXPECT_TRUE(Screen().Pixels() == expected);
  }
}

// A mark's x comes back one cell to the left, so a caller that adds a cell after each code ends
// where it was before the mark. Lifting does not show in the result: 224 after 207 is painted a
// further cell left and 5 higher, yet x returns as X - 8 and y as Y.
TEST_F(TextDrawTest, DrawGlyphMovesXBackForMarksOnly) {
  struct Case {
    std::uint8_t code;
    std::uint8_t previous;
    int xAfter;
  };
  const Case cases[] = {
      {'A', 32, X},      {127, 32, X},      {240, 32, X},       // advancing or no glyph
      {92, 'a', X - 8},  {215, 161, X - 8}, {223, 161, X - 8},  // marks
      {224, 161, X - 8}, {224, 217, X - 8}, {224, 207, X - 8},  // stackable, lifted or not
      {96, 32, X},                                              // DrawGlyph itself draws 96 as no glyph
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    int x = X, y = Y;
    DrawGlyph(c.code, c.previous, x, y);
    EXPECT_EQ(x, c.xAfter);
    EXPECT_EQ(y, Y);
  }
}

// UnliftMark is not told the previous code; it undoes the move from the state alone, so the state
// LiftMark sets has to reach it unchanged. After 207 the point goes from 100, 200 to 92, 195 and
// back.
TEST_F(TextDrawTest, LiftAndUnliftGiveThePositionBack) {
  struct Case {
    std::uint8_t previous;
    int dx;
    int dy;
    LiftState state;
  };
  // 217 and 222 are the ends of the range that lifts, with 216 and 223 just outside it. 224 is
  // itself a mark that can be lifted, but it lifts nothing above it, which keeps stacking to one
  // level.
  const Case cases[] = {
      {207, -8, -5, LiftState::OverCellBeforeSaraAm},
      {217, 0, -5, LiftState::OverUpperMark},
      {222, 0, -5, LiftState::OverUpperMark},
      {216, 0, 0, LiftState::None},
      {223, 0, 0, LiftState::None},
      {224, 0, 0, LiftState::None},
      {206, 0, 0, LiftState::None},
      {32, 0, 0, LiftState::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.previous));
    int x = X, y = Y;
    LiftState state = LiftState::OverUpperMark;  // LiftMark sets it whatever it was
    LiftMark(c.previous, x, y, state);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(x, X + c.dx);
    EXPECT_EQ(y, Y + c.dy);
    UnliftMark(state, x, y);
    EXPECT_EQ(state, LiftState::None);
    EXPECT_EQ(x, X);
    EXPECT_EQ(y, Y);
  }
}

TEST_F(TextDrawTest, TextDrawnAfterTheLastCellDoesNotOverlap) {
  // 183, 207, 161 and 'x' take the four cells; the marks 225, 217 and 224 and the code 96 take
  // none. The next text therefore starts at X + 32.
  const ShortText first = Codes({183, 207, 225, 161, 217, 224, 96, 'x'});  // 4 cells
  DrawText(X, Y, first);
  DrawText(X + 8 * 4, Y, Codes({'A'}));
  // A copy, taken now because Expected blanks this screen.
  const auto together = Screen().Pixels();
  const auto expected = Expected({{183, X, Y},
                                  {207, X + 8, Y},
                                  {225, X, Y - 5},
                                  {161, X + 16, Y},
                                  {217, X + 16, Y},
                                  {224, X + 16, Y - 5},
                                  {'x', X + 24, Y},
                                  {'A', X + 32, Y}});
  EXPECT_TRUE(together == expected);
}

TEST_F(TextDrawTest, StopsAtThe160thCode) {
  // 'A', 158 invisible codes, 'B' as the 160th; a 'C' beyond it is cut off.
  std::vector<std::uint8_t> codes(200, 96);
  codes[0] = 'A';
  // Index 159 is the 160th code. The 96s before it take no cell, so 'B' lands in the second cell,
  // at X + 8.
  codes[159] = 'B';
  codes[160] = 'C';
  const ShortText text{std::span<const std::uint8_t>(codes)};
  // The cut is made when the ShortText is built, so DrawText never receives the 'C'.
  ASSERT_EQ(text.size(), 160u);
  const auto expected = Expected({{'A', X, Y}, {'B', X + 8, Y}});
  DrawText(X, Y, text);
  EXPECT_TRUE(Screen().Pixels() == expected);
}

TEST_F(TextDrawTest, EmptyTextDrawsNothingAndLeavesTheColour) {
  // A colour other than Ink, so a call that put Ink back would be noticed.
  Screen().SetDrawColour(9);
  DrawText(X, Y, ShortText{});
  EXPECT_EQ(Screen().DrawColour(), 9);
  for (auto p : Screen().Pixels()) ASSERT_EQ(p, 0);
}

TEST_F(TextDrawTest, DrawsInTheCallersColourAndLeavesIt) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "MonoMode" : "colour");
    // MonoMode() gives the flag itself to write to, and the flag outlasts the loop, so it is set
    // back to false at the end.
    MonoMode() = mono;
    Blank();
    // Set after Blank, which puts Ink back.
    Screen().SetDrawColour(5);  // not remapped to 15 in MonoMode: the colour is kept as noted
    DrawText(X, Y, Codes({'H', 183, 207, 225, 'g'}));
    EXPECT_EQ(Screen().DrawColour(), 5);
    // The text includes a lifted tone, so a colour changed on the way to stacking a mark would
    // leave pixels of a third value.
    for (auto p : Screen().Pixels()) ASSERT_TRUE(p == 0 || p == 5);
  }
  MonoMode() = false;
}

// With an empty font the picture comparisons in this fixture would match blank against blank, so
// one test has to insist on visible ink.
TEST_F(TextDrawTest, DrawsSomethingOnceTheArtworkIsThere) {
  if (!FontHasInk()) GTEST_SKIP() << "the font has no artwork yet";
  // FontHasInk left its own host installed; Blank and DrawText need the fixture's.
  InstallHost(&host);
  Blank();
  DrawText(X, Y, Codes({'A', 183, 207, 225}));
  int ink = 0;
  for (auto p : Screen().Pixels()) ink += p == Ink;
  EXPECT_GT(ink, 20);
}

}  // namespace
}  // namespace paycalc
