/*
 * Keeps each glyph as a cell with the pixels it inked, and checks that ink against the framebuffer
 * when the text is asked for. GlyphDrawn reads the screen at once, so the glyph must already be
 * painted when it is called. Later boxes and pictures are not reported here; Runs notices them
 * through StillShown, drops the cells they spoiled and joins the rest into runs.
 */
#include "graphics/screen_text.h"

#include <algorithm>
#include <cstdlib>

namespace paycalc {
namespace {

constexpr int CellWidth = 8;

}  // namespace

std::uint8_t ScreenText::MostOf(const Cell& cell) const {
  std::array<int, 16> counts{};
  for (int row = 0; row < CellRows; ++row)
    for (int column = 0; column < CellWidth; ++column) ++counts[screen_.GetPixel(cell.x + column, cell.y + row) & 15];
  // On a tie the lowest colour number wins, as max_element returns the first maximum.
  return static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

void ScreenText::TakeInk(Cell& cell) const {
  for (int row = 0; row < CellRows; ++row) {
    std::uint8_t bits = 0;
    for (int column = 0; column < CellWidth; ++column)
      if (screen_.GetPixel(cell.x + column, cell.y + row) == cell.colour)
        bits |= static_cast<std::uint8_t>(0x80 >> column);
    cell.ink[static_cast<std::size_t>(row)] = bits;
  }
}

bool ScreenText::StillShown(const Cell& cell) const {
  bool inked = false;
  for (int row = 0; row < CellRows; ++row) {
    const std::uint8_t bits = cell.ink[static_cast<std::size_t>(row)];
    inked = inked || bits != 0;
    for (int column = 0; column < CellWidth; ++column) {
      // Only inked pixels are compared, so a change around the ink does not by itself end the
      // cell.
      if ((bits & (0x80 >> column)) && screen_.GetPixel(cell.x + column, cell.y + row) != cell.colour) return false;
    }
  }
  // Ink that is all there is (a box of the text's colour over it) is no text.
  return inked && MostOf(cell) != cell.colour;
}

void ScreenText::GlyphDrawn(int x, int y, std::uint8_t colour, bool mark, std::string_view text) {
  if (text == " ") return;  // paints nothing: the gap it leaves reads as the space
  auto at = std::find_if(cells_.begin(), cells_.end(), [&](const Cell& c) { return c.x == x && c.y == y; });
  Cell probe{x, y, colour, {}, {}};
  // A glyph in the colour that fills most of its cell is taken as erasing.
  const bool erasing = MostOf(probe) == colour;
  // A mark belongs to the cell it sits on; every other glyph starts its cell anew.
  if (mark && at != cells_.end()) {
    if (erasing) {
      // The last match goes, so a repeated mark is removed one at a time.
      const std::size_t found = at->text.rfind(text);
      if (found != std::string::npos) at->text.erase(found, text.size());
      if (at->text.empty()) cells_.erase(at);
    } else {
      at->text += text;
      // The ink is taken again to include the mark.
      TakeInk(*at);
    }
    return;
  }
  // What this glyph covers is gone.
  std::erase_if(cells_, [&](const Cell& c) { return std::abs(c.x - x) < CellWidth && std::abs(c.y - y) < CellRows; });
  if (erasing || text.empty()) return;
  Cell cell{x, y, colour, std::string(text), {}};
  TakeInk(cell);
  cells_.push_back(std::move(cell));
}

std::vector<TextRun> ScreenText::Runs() {
  // Must come before the pointers below are taken, since erasing moves cells.
  std::erase_if(cells_, [&](const Cell& c) { return !StillShown(c); });
  std::vector<const Cell*> order;
  order.reserve(cells_.size());
  for (const Cell& cell : cells_) order.push_back(&cell);
  std::sort(order.begin(), order.end(),
            [](const Cell* a, const Cell* b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
  std::vector<TextRun> runs;
  int lastX = 0;
  for (const Cell* cell : order) {
    const bool sameRow = !runs.empty() && runs.back().y == cell->y;
    // Cells at x 8, 16 and 32 read as two joined glyphs, a space and a third; a next cell at 56
    // starts a new run.
    if (sameRow && cell->x == lastX + CellWidth) {
      runs.back().text += cell->text;
    } else if (sameRow && cell->x == lastX + 2 * CellWidth) {
      runs.back().text += ' ';
      runs.back().text += cell->text;
    } else {
      runs.push_back(TextRun{cell->x, cell->y, cell->colour, MostOf(*cell), cell->text});
    }
    lastX = cell->x;
  }
  return runs;
}

std::string RunsAsLines(const std::vector<TextRun>& runs) {
  std::string lines;
  for (const TextRun& run : runs) {
    lines += std::to_string(run.y) + '\t' + std::to_string(run.x) + '\t' + std::to_string(run.colour) + '\t' +
             std::to_string(run.background) + '\t' + run.text + '\n';
  }
  return lines;
}

}  // namespace paycalc
