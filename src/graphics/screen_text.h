// The texts on the screen as the program drew them, for a host that mirrors its
// screen as text (the browser page, for assistive technology).
//
// Each glyph drawn is kept in its cell. A cell lasts while its ink is on the screen:
// a box drawn over it, a picture put back or the screen cleared takes it away, and
// a glyph drawn over it replaces it; a glyph drawn in the colour behind it (the line
// editor's erasing) removes it. The cells of one row make runs: cells side by side,
// one empty cell between them read as a space, a wider gap starting a new run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/framebuffer.h"
#include "graphics/text_observer.h"

namespace paycalc {

struct TextRun {
  int x = 0;  // the first cell's top-left corner
  int y = 0;
  std::uint8_t colour = 15;     // of the first glyph
  std::uint8_t background = 0;  // the colour most of the first cell shows
  std::string text;             // UTF-8, in the order the glyphs stand
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class ScreenText final : public TextObserver {
 public:
  explicit ScreenText(const Framebuffer& screen) : screen_(screen) {}

  void GlyphDrawn(int x, int y, std::uint8_t colour, bool mark, std::string_view text) override;
  void Clear() { cells_.clear(); }
  // The runs on the screen now, top to bottom, left to right. Cells whose ink has
  // gone are dropped first.
  std::vector<TextRun> Runs();

 private:
  static constexpr int CellRows = 14;
  struct Cell {
    int x = 0;
    int y = 0;
    std::uint8_t colour = 15;
    std::string text;
    std::array<std::uint8_t, CellRows> ink{};  // per row, bit 7 the leftmost column
  };
  void TakeInk(Cell& cell) const;
  bool StillShown(const Cell& cell) const;
  std::uint8_t MostOf(const Cell& cell) const;

  const Framebuffer& screen_;
  std::vector<Cell> cells_;
};

// The runs as lines of "y x colour background text" separated by tabs, for the page.
std::string RunsAsLines(const std::vector<TextRun>& runs);

}  // namespace paycalc
