// The glyph table as a whole: classes, ink zones, pixel counts, includes, and the
// way glyphs of different codes meet over one cell. Ink is found by painting.
#include "font/glyph_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace paycalc {
namespace {

using Ink = std::set<std::pair<int, int>>;  // (dx, dy) from the origin

class GlyphTableTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallHost(&host_); }

  // The pixels PaintGlyph sets, relative to the origin it was given.
  Ink InkOf(std::uint8_t code, int shiftX = 0, int shiftY = 0) {
    constexpr int Origin = 20;
    Screen().Reset(48, 48);
    Screen().SetDrawColour(15);
    PaintGlyph(code, Origin + shiftX, Origin + shiftY);
    Ink ink;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (Screen().GetPixel(x, y)) ink.insert({x - Origin, y - Origin});
    return ink;
  }

  HeadlessHost host_;
};

// The class every code must have, written out independently of the font.
GlyphClass ExpectedClass(int c) {
  if (c == 32) return GlyphClass::Advancing;
  if (c == 92) return GlyphClass::Mark;
  if (c == 96 || c == 127 || c < 32) return GlyphClass::NoGlyph;
  if (c < 127) return GlyphClass::Advancing;
  for (int extra : {128, 129, 130, 131, 132, 133, 135, 136, 137, 138, 139, 140, 143, 144, 147, 150, 151})
    if (c == extra) return GlyphClass::Advancing;
  if (c < 161) return GlyphClass::NoGlyph;
  if (c == 205 || c == 222 || (c >= 224 && c <= 228) || c == 235) return GlyphClass::StackableMark;
  if (c >= 215 && c <= 223) return GlyphClass::Mark;
  if (c <= 214) return GlyphClass::Advancing;
  return GlyphClass::NoGlyph;
}

bool IsMark(GlyphClass k) { return k == GlyphClass::Mark || k == GlyphClass::StackableMark; }

TEST_F(GlyphTableTest, EveryCodeHasItsClassAndTheCountsAddUp) {
  int advancing = 0, marks = 0;
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    EXPECT_EQ(ClassOf(code), ExpectedClass(c)) << "code " << c;
    EXPECT_EQ(GlyphOf(code).glyphClass, ClassOf(code)) << "code " << c;
    advancing += ClassOf(code) == GlyphClass::Advancing;
    marks += IsMark(ClassOf(code));
  }
  EXPECT_EQ(advancing, 163);
  EXPECT_EQ(marks, 17);
}

TEST_F(GlyphTableTest, InkStaysInItsZoneAndCountsFourToFortyFivePixels) {
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    const Ink ink = InkOf(code);
    if (ClassOf(code) == GlyphClass::NoGlyph || c == 32) {
      EXPECT_TRUE(ink.empty()) << "code " << c << " must draw nothing";
      continue;
    }
    EXPECT_GE(ink.size(), 4u) << "code " << c;
    EXPECT_LE(ink.size(), 45u) << "code " << c;
    const InkZone z = InkZoneOf(c);
    for (const auto& [x, y] : ink)
      EXPECT_TRUE(x >= z.x1 && x <= z.x2 && y >= z.y1 && y <= z.y2)
          << "code " << c << " has ink at column " << x << ", row " << y;
  }
}

TEST_F(GlyphTableTest, TheEdgesOfTheZonesAreUsedWhereTheGlyphsReachThem) {
  auto rows = [&](std::uint8_t code) {
    const Ink ink = InkOf(code);
    int top = 99, bottom = -99, left = 99;
    for (const auto& [x, y] : ink) top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x);
    return std::tuple{top, bottom, left};
  };
  EXPECT_EQ(std::get<0>(rows(143)), -1);  // the tall stroke of the sign
  EXPECT_EQ(std::get<0>(rows(144)), -1);
  EXPECT_EQ(std::get<2>(rows(207)), -5);  // the ring over the letter before
  EXPECT_EQ(std::get<0>(rows(207)), -3);
  EXPECT_EQ(std::get<0>(rows(235)), -9);  // both levels above the cell
  for (std::uint8_t tall : {185, 187, 189, 201}) EXPECT_EQ(std::get<0>(rows(tall)), 0) << int(tall);
  for (std::uint8_t tail : {171, 172, 173, 174, 194, 132, 128}) EXPECT_GE(std::get<1>(rows(tail)), 12) << int(tail);
  EXPECT_EQ(InkOf(92), (Ink{{0, 14}, {1, 14}, {2, 14}, {3, 14}, {4, 14}, {5, 14}, {6, 14}, {7, 14}, {8, 14}}));
  EXPECT_EQ(InkOf(205), (Ink{{6, 13}, {7, 13}, {6, 14}, {7, 14}}));
}

// Walks a record's includes; fails on an unknown target, a loop or a nest deeper
// than four, and checks every step's offsets stay within the font's reach.
void CheckRecord(const GlyphRecord& record, int depth, std::vector<const GlyphRecord*>& path, const std::string& who) {
  ASSERT_LE(depth, 4) << who << ": includes nest too deep";
  ASSERT_TRUE(std::find(path.begin(), path.end(), &record) == path.end()) << who << ": include loop";
  path.push_back(&record);
  for (const GlyphStep& s : record.steps) {
    if (s.kind == StepKind::Include) {
      ASSERT_TRUE(s.target < 256 || static_cast<std::size_t>(s.target - FirstComponent) < ComponentCount()) << who;
      if (s.target < 256) {
        ASSERT_NE(GlyphOf(static_cast<std::uint8_t>(s.target)).glyphClass, GlyphClass::NoGlyph) << who;
      }
      CheckRecord(IncludedRecord(s.target), depth + 1, path, who);
    } else {
      EXPECT_TRUE(s.a >= -5 && s.a <= 8) << who;
      const int lowY = s.kind == StepKind::Pixel ? s.b : (s.kind == StepKind::HRun ? s.c : s.b);
      const int highY = s.kind == StepKind::VRun ? s.c : lowY;
      EXPECT_TRUE(lowY >= -9 && highY <= 17) << who;
    }
  }
  path.pop_back();
}

TEST_F(GlyphTableTest, IncludesResolveWithoutLoopsAtMostFourDeep) {
  std::vector<const GlyphRecord*> path;
  for (int c = 0; c < 256; ++c)
    CheckRecord(GlyphOf(static_cast<std::uint8_t>(c)), 0, path, "code " + std::to_string(c));
  for (std::size_t k = 0; k < ComponentCount(); ++k)
    CheckRecord(ComponentOf(k), 1, path, "component " + std::string(ComponentName(k)));
  EXPECT_GT(ComponentCount(), 0u);
}

bool Includes(std::uint8_t code, std::uint16_t target, int dx, int dy) {
  for (const GlyphStep& s : GlyphOf(code).steps)
    if (s.kind == StepKind::Include && s.target == target && s.a == dx && s.b == dy) return true;
  return false;
}

TEST_F(GlyphTableTest, SharedShapesAreIncludedNotCopied) {
  EXPECT_TRUE(Includes(235, 221, 0, 0));   // SARA II
  EXPECT_TRUE(Includes(235, 224, 0, -5));  // with MAI EK one level up
  EXPECT_TRUE(Includes(207, 206, 0, 0));   // SARA AM holds SARA AA
  EXPECT_TRUE(Includes(216, 215, 0, 0));
  for (std::uint8_t upper : {219, 221}) EXPECT_TRUE(Includes(upper, 218, 0, 0)) << int(upper);
  EXPECT_TRUE(Includes(220, 221, 0, 0));
  EXPECT_TRUE(Includes(140, 162, 0, 0));  // KHO KHUAT from KHO KHAI
  EXPECT_TRUE(Includes(185, 184, 1, 0));  // PO PLA from BO BAIMAI, a column right under its tall stem
  // What an include paints is what the including glyph shows there.
  const Ink ii = InkOf(235), sara = InkOf(221), ek = InkOf(224);
  for (const auto& p : sara) EXPECT_TRUE(ii.count(p));
  for (const auto& [x, y] : ek) EXPECT_TRUE(ii.count({x, y - 5}));
  EXPECT_EQ(ii.size(), sara.size() + ek.size());
}

TEST_F(GlyphTableTest, NoTwoCodesLookAlike) {
  std::map<Ink, int> seen;
  for (int c = 33; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    if (ClassOf(code) == GlyphClass::NoGlyph) continue;
    const auto [it, fresh] = seen.emplace(InkOf(code), c);
    EXPECT_TRUE(fresh) << "code " << c << " looks exactly like code " << it->second;
  }
}

bool Touch(const Ink& a, const Ink& b) {
  for (const auto& [x, y] : a)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (std::abs(dx) + std::abs(dy) <= 1 && b.count({x + dx, y + dy})) return true;
  return false;
}

// RU (194) keeps its tail under the right side: it is never written with a vowel below.
TEST_F(GlyphTableTest, VowelsBelowClearTheTailsOfTheLettersTheySitUnder) {
  for (std::uint8_t letter : {171, 172, 173, 174}) {
    for (std::uint8_t below : {215, 216}) {
      EXPECT_FALSE(Touch(InkOf(letter), InkOf(below))) << int(below) << " under " << int(letter);
    }
  }
}

TEST_F(GlyphTableTest, StackedMarksKeepApart) {
  const std::vector<std::uint8_t> upper = {217, 218, 219, 220, 221, 222};
  // The tone marks and THANTHAKHAT lifted over an upper mark. (NIKHAHIT and 235 are
  // never typed after an upper vowel: the pair rules refuse them there.)
  for (std::uint8_t first : upper)
    for (std::uint8_t second : {224, 225, 226, 227, 228}) {
      EXPECT_FALSE(Touch(InkOf(first), InkOf(second, 0, -5))) << int(second) << " lifted over " << int(first);
    }
  // After SARA AM the mark goes one level up over the letter before it, clear of the
  // ring that SARA AM puts there.
  Ink ring;
  for (const auto& [x, y] : InkOf(207))
    if (x < 0) ring.insert({x + 8, y});
  for (std::uint8_t tone : {224, 225, 226, 227, 228})
    EXPECT_FALSE(Touch(ring, InkOf(tone, 0, -5))) << int(tone) << " over SARA AM";
}

// True when some pixel of a lies on or next to (also diagonally) a pixel of b.
bool WithinOnePixel(const Ink& a, const Ink& b) {
  for (const auto& [x, y] : a)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (b.count({x + dx, y + dy})) return true;
  return false;
}

// The stems of PO PLA, FO FA, FO FAN and LO CHULA rise to row 0, right under the
// marks above: every mark, alone or stacked, keeps an empty pixel from the letter.
TEST_F(GlyphTableTest, MarksAboveKeepAnEmptyPixelFromTheTallStems) {
  const std::uint8_t tall[] = {185, 187, 189, 201};
  const std::uint8_t upper[] = {217, 218, 219, 220, 221, 222, 223};
  const std::uint8_t tones[] = {224, 225, 226, 227, 228};
  struct Stack {
    std::uint8_t first, second;  // second lifted 5 rows over first; 0: none
  };
  std::vector<Stack> stacks;
  for (std::uint8_t m : upper) stacks.push_back({m, 0});
  for (std::uint8_t t : tones) stacks.push_back({t, 0});
  stacks.push_back({235, 0});
  for (std::uint8_t m : {217, 218, 219, 220, 221, 222})
    for (std::uint8_t t : tones) stacks.push_back({m, t});
  for (std::uint8_t letter : tall)
    for (const Stack& s : stacks) {
      Ink marks = InkOf(s.first);
      if (s.second) marks.merge(InkOf(s.second, 0, -5));
      EXPECT_FALSE(WithinOnePixel(marks, InkOf(letter)))
          << int(s.first) << (s.second ? " + " + std::to_string(s.second) : std::string()) << " over " << int(letter);
    }
}

// MAI EK, MAI THO, MAI TRI and MAI CHATTAWA differ by more than a stray pixel or two.
// (Lifted over an upper vowel they are the same shapes, kept off the vowel by
// StackedMarksKeepApart.)
TEST_F(GlyphTableTest, TheFourToneMarksDifferClearly) {
  const std::uint8_t tones[] = {224, 225, 226, 227};
  for (std::uint8_t a : tones)
    for (std::uint8_t b : tones) {
      if (a >= b) continue;
      const Ink p = InkOf(a), q = InkOf(b);
      Ink differ;
      std::set_symmetric_difference(p.begin(), p.end(), q.begin(), q.end(), std::inserter(differ, differ.end()));
      EXPECT_GE(differ.size(), 3u) << int(a) << " and " << int(b);
    }
}

}  // namespace
}  // namespace paycalc
