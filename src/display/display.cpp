/*
 * Draws the frames, panels and windows of the interface on the shared Screen(), in a colour or a
 * monochrome form. InitDisplay has to run first, since it sets the MonoMode() that SetColor,
 * DrawPanel and DrawWindow consult. Draw colour and fill are state of the screen, and several
 * helpers leave them changed, so a caller sets its own again before drawing on.
 */
#include "display/display.h"

#include "platform/platform.h"

namespace paycalc {

namespace {

void FillRect(int x1, int y1, int x2, int y2, std::uint8_t fill) {
  Screen().SetSolidFill(fill);
  const Point corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  Screen().FillPolygon(corners, 4);
}

// Nothing checks the size: a rectangle narrower than 2 * h or lower than 2 * v gets its corners
// crossed.
void FillInset(int x1, int y1, int x2, int y2, int h, int v, std::uint8_t fill) {
  FillRect(x1 + h, y1 + v, x2 - h, y2 - v, fill);
}

void OutlineInset(int x1, int y1, int x2, int y2, int h, int v) { Screen().Rectangle(x1 + h, y1 + v, x2 - h, y2 - v); }

}  // namespace

void InitDisplay() {
  MonoMode() = TheHost().MonochromeAdapter();
  if (MonoMode()) {
    TheHost().EnterGraphics(720, 348);
  } else {
    TheHost().EnterGraphics(640, 480);
  }
  Screen().SetSolidFill(Screen().DrawColour());
}

void SetColor(std::uint8_t colour) {
  // Monochrome keeps only two colours: 0 stays black and any other becomes 15.
  if (colour != 0 && MonoMode()) colour = 15;
  Screen().SetDrawColour(colour);
}

std::uint8_t CurrentColour() { return Screen().DrawColour(); }
void SetBlack() { SetColor(0); }
void SetWhite() { SetColor(15); }
void ClearScreen() { Screen().ClearViewport(); }
void SetBackgroundColour(std::uint8_t colour) { Screen().SetBackground(colour); }
void SetFullViewport() { Screen().SetViewport(0, 0, Screen().MaxX(), Screen().MaxY()); }

void DrawHLine(int x1, int x2, int y) { Screen().Line(x1, y, x2, y); }

void DrawFrame(int x1, int y1, int x2, int y2) { Screen().Rectangle(x1, y1, x2, y2); }

void DrawDoubleFrame(int x1, int y1, int x2, int y2) {
  DrawFrame(x1, y1, x2, y2);
  OutlineInset(x1, y1, x2, y2, 3, 2);
}

void DrawFilledFrame(int x1, int y1, int x2, int y2) {
  DrawFrame(x1, y1, x2, y2);
  Screen().SetSolidFill(Screen().DrawColour());
  Screen().Bar(x1 + 3, y1 + 2, x2 - 3, y2 - 2);
}

void DrawFrameOnBlack(int x1, int y1, int x2, int y2) {
  // The black bar reaches 2 pixels beyond the frame and must come first, or it would cover the
  // lines. The fill is left at 1 afterwards.
  Screen().SetSolidFill(0);
  Screen().Bar(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
  DrawDoubleFrame(x1, y1, x2, y2);
  Screen().SetSolidFill(1);
}

void DrawPanel(int x1, int y1, int x2, int y2, std::uint8_t face, std::uint8_t lightEdge, std::uint8_t darkEdge) {
  // The monochrome panel ignores the three colours: two outlines 4 pixels apart, joined at the
  // corners by diagonals.
  if (MonoMode()) {
    Screen().SetDrawColour(15);
    DrawFrame(x1, y1, x2, y2);
    OutlineInset(x1, y1, x2, y2, 4, 4);
    Screen().Line(x1, y1, x1 + 4, y1 + 4);
    Screen().Line(x2 - 4, y1 + 4, x2, y1);
    Screen().Line(x2 - 4, y2 - 4, x2, y2);
    Screen().Line(x1 + 4, y2 - 4, x1, y2);
    return;
  }
  SetColor(0);
  FillRect(x1, y1, x2, y2, face);
  // A 2-pixel L along the top and left, painted over the face. The dark L takes the bottom and
  // right and shares its slanted ends at the top right and bottom left.
  const Point light[6] = {{x1, y1}, {x2, y1}, {x2 - 2, y1 + 2}, {x1 + 2, y1 + 2}, {x1 + 2, y2 - 2}, {x1, y2}};
  Screen().SetSolidFill(lightEdge);
  Screen().FillPolygon(light, 6);
  const Point dark[6] = {{x1, y2}, {x1 + 2, y2 - 2}, {x2 - 2, y2 - 2}, {x2 - 2, y1 + 2}, {x2, y1}, {x2, y2}};
  Screen().SetSolidFill(darkEdge);
  Screen().FillPolygon(dark, 6);
}

void DrawWindow(int x1, int y1, int x2, int y2, std::uint8_t border, std::uint8_t band, std::uint8_t rim,
                std::uint8_t interior) {
  // The colours are ignored here too, but the lines take the current draw colour, where DrawPanel
  // sets 15 itself.
  if (MonoMode()) {
    DrawFrameOnBlack(x1, y1, x2, y2);
    OutlineInset(x1, y1, x2, y2, 1, 1);
    OutlineInset(x1, y1, x2, y2, 2, 2);
    OutlineInset(x1, y1, x2, y2, 8, 5);
    OutlineInset(x1, y1, x2, y2, 9, 5);
    OutlineInset(x1, y1, x2, y2, 10, 6);
    return;
  }
  SetColor(0);
  // Each fill covers the middle of the last, leaving a ring. From x1 = 0 the border starts at 0,
  // the band at 3, the border again at 7, the rim at 10 and the interior at 11.
  FillRect(x1, y1, x2, y2, border);
  FillInset(x1, y1, x2, y2, 3, 2, band);
  FillInset(x1, y1, x2, y2, 7, 5, border);
  FillInset(x1, y1, x2, y2, 10, 7, rim);
  FillInset(x1, y1, x2, y2, 11, 8, interior);
}

void SetSolidFill(std::uint8_t colour) { Screen().SetSolidFill(colour); }
void FillBar(int x1, int y1, int x2, int y2) { Screen().Bar(x1, y1, x2, y2); }

}  // namespace paycalc
