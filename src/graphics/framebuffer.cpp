/*
 * Holds the screen as one byte per pixel and draws on it under a shared state of colours, fill
 * style and viewport. Lines and fills end in PutPixel or Span, which clip to the viewport and
 * raise generation_ only for pixels that really change. SetViewport keeps its limits inside the
 * screen, so a pixel that passes the clip is also a valid index. Reading goes by the screen's
 * edges instead, so GetPixel and GetImage ignore the viewport.
 */
#include "graphics/framebuffer.h"

#include <algorithm>
#include <cstdlib>

namespace paycalc {

const std::array<std::uint32_t, 16> VgaPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

Framebuffer::Framebuffer(int width, int height) { Reset(width, height); }

void Framebuffer::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  drawColour_ = 15;
  fillSolid_ = true;
  fillColour_ = 15;
  pattern_.fill(0xFF);
  background_ = 0;
  // Needs the new width_ and height_, which MaxX and MaxY read.
  SetViewport(0, 0, MaxX(), MaxY());
  // Counted on, not zeroed, so a host comparing generations sees the reset as a change.
  ++generation_;
}

void Framebuffer::SetSolidFill(std::uint8_t colour) {
  fillSolid_ = true;
  fillColour_ = colour;
}

void Framebuffer::SetPatternFill(const FillPattern& pattern, std::uint8_t colour) {
  fillSolid_ = false;
  pattern_ = pattern;
  fillColour_ = colour;
}

void Framebuffer::SetBackground(std::uint8_t colour) {
  // The background shows without any pixel changing, so it counts by itself; compare before
  // storing.
  if (background_ != colour) ++generation_;
  background_ = colour;
}

void Framebuffer::SetViewport(int x1, int y1, int x2, int y2) {
  viewX1_ = std::max(0, x1);
  viewY1_ = std::max(0, y1);
  viewX2_ = std::min(MaxX(), x2);
  viewY2_ = std::min(MaxY(), y2);
}

bool Framebuffer::Visible(int x, int y) const { return x >= viewX1_ && x <= viewX2_ && y >= viewY1_ && y <= viewY2_; }

void Framebuffer::PutPixel(int x, int y, std::uint8_t colour) {
  if (!Visible(x, y)) return;
  auto& pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
  if (pixel != colour) {
    pixel = colour;
    ++generation_;
  }
}

std::uint8_t Framebuffer::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x > MaxX() || y > MaxY()) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

// Bresenham's line: one pixel per step along the major axis, both ends included.
void Framebuffer::Span(int x1, int x2, int y, std::uint8_t colour) {
  // The row is checked before its address is formed. Clipping may leave x1 above x2, and then the
  // loop draws nothing.
  if (y < viewY1_ || y > viewY2_) return;
  x1 = std::max(x1, viewX1_);
  x2 = std::min(x2, viewX2_);
  std::uint8_t* pixel = pixels_.data() + static_cast<std::size_t>(y) * width_;
  for (int x = x1; x <= x2; ++x) {
    // Adds 1 for a pixel that differs, so the comparison has to come before the write.
    generation_ += pixel[x] != colour;
    pixel[x] = colour;
  }
}

void Framebuffer::Line(int x1, int y1, int x2, int y2) {
  // The frames and rules of every screen are level lines: drawn as one span.
  if (y1 == y2) {
    Span(std::min(x1, x2), std::max(x1, x2), y1, drawColour_);
    return;
  }
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  // error weighs the two axes against each other, with dy kept negative. From (0, 0) to (3, 1), dx
  // is 3, dy is -1 and error starts at 2; the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
  int error = dx + dy;
  for (;;) {
    PutPixel(x1, y1, drawColour_);
    if (x1 == x2 && y1 == y2) break;
    // Taken once for both tests, as the first may change error. When both pass, the step is
    // diagonal.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void Framebuffer::Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Framebuffer::FillPixel(int x, int y) {
  if (fillSolid_) {
    PutPixel(x, y, fillColour_);
    return;
  }
  // Pixel (10, 3) uses byte 3 and column 2, which is bit 5.
  const bool set = (pattern_[static_cast<std::size_t>(y & 7)] >> (7 - (x & 7))) & 1;
  // Clear pattern bits paint colour 0; they do not let the old picture through.
  PutPixel(x, y, set ? fillColour_ : 0);
}

void Framebuffer::FillSpan(int x1, int x2, int y) {
  if (fillSolid_) {
    Span(x1, x2, y, fillColour_);
    return;
  }
  // Clipped here so that a pattern span visits only the pixels in view.
  if (y < viewY1_ || y > viewY2_) return;
  for (int x = std::max(x1, viewX1_); x <= std::min(x2, viewX2_); ++x) FillPixel(x, y);
}

void Framebuffer::Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y) FillSpan(x1, x2, y);
}

// Fills the polygon's interior row by row (even-odd rule, sampled at pixel
// centres, each span widened to the pixels its edges touch), then outlines it in
// the drawing colour, so that every boundary pixel is the outline's.
void Framebuffer::FillPolygon(const Point* points, std::size_t count) {
  if (count == 0) return;
  int top = points[0].y, bottom = points[0].y;
  for (std::size_t i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  std::vector<double> crossings;
  for (int y = top; y <= bottom; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < count; ++i) {
      const Point a = points[i];
      const Point b = points[(i + 1) % count];
      // A level edge has no single crossing and would divide by zero below; the outline draws it.
      if (a.y == b.y) continue;
      const Point lo = a.y < b.y ? a : b;
      const Point hi = a.y < b.y ? b : a;
      // The lower end is left out, so a corner where two edges meet on the way down counts once
      // and the crossings stay paired.
      if (y < lo.y || y >= hi.y) continue;
      crossings.push_back(lo.x + static_cast<double>(y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Crossings 1.5 and 4.2 fill pixels 1 to 5, while a right crossing of exactly 4 stays at 4.
      FillSpan(static_cast<int>(crossings[i]), static_cast<int>(crossings[i + 1] + 0.999999), y);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Point a = points[i];
    const Point b = points[(i + 1) % count];
    Line(a.x, a.y, b.x, b.y);
  }
}

void Framebuffer::ClearViewport() {
  // A row at a time: a page drawn off the screen starts with this, and pixel by pixel
  // it was a third of the page's cost.
  bool changed = false;
  for (int y = viewY1_; y <= viewY2_; ++y) {
    const auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + viewX1_;
    const auto last = first + (viewX2_ - viewX1_ + 1);
    // Once one row has shown a change, the later rows are no longer searched, only cleared.
    changed = changed || std::any_of(first, last, [](std::uint8_t p) { return p != 0; });
    std::fill(first, last, std::uint8_t{0});
  }
  if (changed) ++generation_;
}

std::size_t Framebuffer::ImageSize(int x1, int y1, int x2, int y2) {
  const std::size_t w = static_cast<std::size_t>(std::abs(x2 - x1) + 1);
  const std::size_t h = static_cast<std::size_t>(std::abs(y2 - y1) + 1);
  // Four bytes of size, then a byte per pixel: corners (10, 10) and (17, 12) give 4 + 8 * 3 = 28.
  return 4 + w * h;
}

void Framebuffer::GetImage(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& image) const {
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  image.assign(ImageSize(x1, y1, x2, y2), 0);
  // Width and height go low byte first, as PutImage reads them: 640 is stored as 0x80, 0x02.
  image[0] = static_cast<std::uint8_t>(w & 0xFF);
  image[1] = static_cast<std::uint8_t>(w >> 8);
  image[2] = static_cast<std::uint8_t>(h & 0xFF);
  image[3] = static_cast<std::uint8_t>(h >> 8);
  std::size_t i = 4;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) image[i++] = GetPixel(x, y);
  }
}

void Framebuffer::PutImage(int x, int y, const std::vector<std::uint8_t>& image) {
  if (image.size() < 4) return;
  const int w = image[0] | (image[1] << 8);
  const int h = image[2] | (image[3] << 8);
  // An image shorter than its recorded size is refused before anything is painted.
  if (image.size() < 4 + static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
  std::size_t i = 4;
  for (int row = 0; row < h; ++row) {
    // i moves on for clipped pixels too, which keeps the rest of the image in its place.
    for (int col = 0; col < w; ++col) PutPixel(x + col, y + row, image[i++]);
  }
}

}  // namespace paycalc
