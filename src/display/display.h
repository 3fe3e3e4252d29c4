// The display toolkit: display set-up, colour selection with the monochrome
// mapping, lines, frames, panels and windows. Several operations leave the drawing colour or fill style changed; what
// each leaves is part of its contract, because callers draw on without setting the
// colour again.
#pragma once

#include <cstdint>

#include "common/session.h"

namespace paycalc {

// The display's share of the session.
struct DisplayShare {
  static constexpr SessionShare share = SessionShare::Display;
  bool monoMode = false;
};

// True when the display is the 720x348 monochrome adapter; fixed by InitDisplay.
inline bool& MonoMode() { return SessionShareOf<DisplayShare>().monoMode; }

// Detects the adapter, enters 640x480 16 colours (or 720x348 monochrome), fill
// style solid in the current colour (white).
void InitDisplay();
// The drawing colour; in MonoMode every non-zero colour becomes 15.
void SetColor(std::uint8_t colour);
std::uint8_t CurrentColour();
void SetBlack();
void SetWhite();
// Clears the viewport (the whole screen) to the background colour.
void ClearScreen();
// Colour number 0 is shown as this colour (no effect in MonoMode's picture).
void SetBackgroundColour(std::uint8_t colour);
// Sets the viewport to the whole screen with clipping.
void SetFullViewport();

// Drawing, all in the current colour unless said otherwise.
void DrawHLine(int x1, int x2, int y);
void DrawFrame(int x1, int y1, int x2, int y2);
// The rectangle and the rectangle inset (3, 2). Leaves the state unchanged.
void DrawDoubleFrame(int x1, int y1, int x2, int y2);
// Outline, then the inset (3, 2) filled solid. Leaves fill solid in the colour.
void DrawFilledFrame(int x1, int y1, int x2, int y2);
// The rectangle grown by 2 filled black, then DrawDoubleFrame. Leaves fill solid 1.
void DrawFrameOnBlack(int x1, int y1, int x2, int y2);
// A bevelled 3-D panel. Colour mode leaves colour 0 and fill solid darkEdge;
// MonoMode leaves colour 15.
void DrawPanel(int x1, int y1, int x2, int y2, std::uint8_t face, std::uint8_t lightEdge, std::uint8_t darkEdge);
// A window of five nested filled rectangles. Colour mode leaves colour 0 and fill
// solid interior; MonoMode leaves fill solid 1 and the colour unchanged.
void DrawWindow(int x1, int y1, int x2, int y2, std::uint8_t border, std::uint8_t band, std::uint8_t rim,
                std::uint8_t interior);

// Fill style helpers for the Parts that fill themselves.
void SetSolidFill(std::uint8_t colour);
void FillBar(int x1, int y1, int x2, int y2);

}  // namespace paycalc
