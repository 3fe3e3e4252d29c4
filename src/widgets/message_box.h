// The centred message text of dialogues: one line on a filled bar.
#pragma once

#include "common/short_text.h"

namespace paycalc {

// Fills the bar (x1, y1)-(x2, y2) in the current colour and draws text in colour 0,
// centred on the 640-pixel screen for a width of `cells` cells, at y1 + 11. The
// caller's colour is current again on return, the fill style solid in it.
void DrawMessageBox(int cells, int x1, int y1, int x2, int y2, const ShortText& text);

}  // namespace paycalc
