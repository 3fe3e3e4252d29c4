// What a host that mirrors the screen as text is told of the glyphs drawn.
#pragma once

#include <cstdint>
#include <string_view>

namespace paycalc {

// Told of every glyph the program's text drawing puts on the screen, for a host
// that mirrors the screen as text (the browser page, for assistive technology).
// Drawing is the same with or without one.
class TextObserver {
 public:
  virtual ~TextObserver() = default;
  // A glyph was painted in colour with its cell's top-left corner at (x, y); a mark
  // (drawn over a cell, taking none) gives the cell it sits on. text is the glyph's
  // Unicode (UTF-8).
  virtual void GlyphDrawn(int x, int y, std::uint8_t colour, bool mark, std::string_view text) = 0;
};

}  // namespace paycalc
