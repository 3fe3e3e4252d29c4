#include "display/text.h"

#include <string>

#include "font/glyph_table.h"
#include "font/unicode_text.h"
#include "platform/platform.h"

namespace paycalc {
namespace {

constexpr std::uint8_t SaraAm = 207;
constexpr std::uint8_t Invisible = 96;
constexpr int ScreenWidth = 640;

bool IsUpperMark(std::uint8_t code) { return code >= 217 && code <= 222; }

// Tells the host's observer, when it has one, what was painted where.
void Report(std::uint8_t code, bool mark, int x, int y) {
  TextObserver* observer = TheHost().GlyphObserver();
  if (!observer) return;
  std::string text;
  AppendCodesAsUnicode(text, {&code, 1});
  observer->GlyphDrawn(x, y, Screen().DrawColour(), mark, text);
}

bool CountedForCentring(std::uint8_t c) {
  return (c >= 32 && c <= 91) || (c >= 93 && c <= 95) || (c >= 97 && c <= 126) || (c >= 160 && c <= 214);
}

}  // namespace

void DrawText(int x, int y, const ShortText& text) {
  if (text.empty()) return;  // ShortText never holds more than 160 codes
  // The noted colour is the platform's own, so it is put back as it is (SetColor
  // would map it again in MonoMode).
  const std::uint8_t colour = Screen().DrawColour();
  std::uint8_t previous = 32;
  for (std::uint8_t c : text.view()) {
    Screen().SetDrawColour(colour);
    if (c == Invisible) continue;  // no ink, no cell, and not the previous code
    DrawGlyph(c, previous, x, y);
    x += CellWidth;
    previous = c;
  }
}

void DrawGlyph(std::uint8_t code, std::uint8_t previous, int& x, int& y) {
  switch (ClassOf(code)) {
    case GlyphClass::NoGlyph: return;
    case GlyphClass::Advancing:
      PaintGlyph(code, x, y);
      Report(code, false, x, y);
      return;
    case GlyphClass::Mark:
      x -= CellWidth;  // a mark's origin is the previous cell's
      PaintGlyph(code, x, y);
      Report(code, true, x, y);
      return;
    case GlyphClass::StackableMark: {
      LiftState state = LiftState::None;
      LiftMark(previous, x, y, state);
      x -= CellWidth;
      PaintGlyph(code, x, y);
      const int paintedX = x;
      UnliftMark(state, x, y);
      Report(code, true, paintedX, y);
      return;
    }
  }
}

void LiftMark(std::uint8_t previous, int& x, int& y, LiftState& state) {
  state = LiftState::None;
  if (previous == SaraAm) {
    // SARA AM's ring sits over the letter before it; the tone goes above the ring.
    y -= MarkLift;
    x -= CellWidth;
    state = LiftState::OverCellBeforeSaraAm;
  } else if (IsUpperMark(previous)) {
    y -= MarkLift;
    state = LiftState::OverUpperMark;
  }
}

void UnliftMark(LiftState& state, int& x, int& y) {
  if (state == LiftState::OverCellBeforeSaraAm) {
    y += MarkLift;
    x += CellWidth;
  } else if (state == LiftState::OverUpperMark) {
    y += MarkLift;
  }
  state = LiftState::None;
}

int CentredX(int cells) { return (ScreenWidth - CellWidth * cells) / 2; }

int CentredTextX(const ShortText& text) {
  int counted = 0;
  for (std::uint8_t c : text.view())
    if (CountedForCentring(c)) ++counted;
  return (ScreenWidth - CellWidth * counted) / 2;
}

}  // namespace paycalc
