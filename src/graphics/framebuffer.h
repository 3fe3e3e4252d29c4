// The indexed-colour screen and the graphics state every drawing operation shares.
//
// Pixels hold colour numbers 0..15. What colour number 0 looks like is the
// background-colour register, applied only when the screen is presented; so
// "cleared to the background colour" and "drawn in colour 0" are the same pixels.
// All coordinates are absolute screen pixels; everything outside the viewport (the
// whole screen unless set otherwise) is discarded. Every operation is integer and
// deterministic: the pixels are the contract.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace paycalc {

struct Point {
  int x = 0;
  int y = 0;
};

// An 8x8 fill pattern: byte 0 is the top row, bit 7 the leftmost pixel. The pattern
// is anchored to the screen (pixel (x, y) uses row y mod 8, column x mod 8).
using FillPattern = std::array<std::uint8_t, 8>;

class Framebuffer {
 public:
  Framebuffer(int width = 640, int height = 480);

  // Size and mode. Reset clears every pixel and restores the power-on state
  // (drawing colour 15, solid fill in 15, background 0, whole-screen viewport).
  void Reset(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  int MaxX() const { return width_ - 1; }
  int MaxY() const { return height_ - 1; }

  // Graphics state.
  void SetDrawColour(std::uint8_t colour) { drawColour_ = colour; }
  std::uint8_t DrawColour() const { return drawColour_; }
  void SetSolidFill(std::uint8_t colour);
  void SetPatternFill(const FillPattern& pattern, std::uint8_t colour);
  bool FillIsSolid() const { return fillSolid_; }
  std::uint8_t FillColour() const { return fillColour_; }
  const FillPattern& Pattern() const { return pattern_; }
  void SetBackground(std::uint8_t colour);
  std::uint8_t Background() const { return background_; }
  // Viewport with clipping, in absolute coordinates, corners included.
  void SetViewport(int x1, int y1, int x2, int y2);

  // Primitives. Lines and outlines use the drawing colour; bars and polygon
  // interiors use the fill style; FillPolygon outlines in the drawing colour after
  // filling.
  void PutPixel(int x, int y, std::uint8_t colour);
  std::uint8_t GetPixel(int x, int y) const;  // 0 outside the screen
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Bar(int x1, int y1, int x2, int y2);
  void FillPolygon(const Point* points, std::size_t count);
  void ClearViewport();

  // Save and restore a rectangle (corners included). The saved image records its
  // own size; PutImage copies it back with its top-left corner at (x, y).
  static std::size_t ImageSize(int x1, int y1, int x2, int y2);
  void GetImage(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& image) const;
  void PutImage(int x, int y, const std::vector<std::uint8_t>& image);

  // Raw access for presentation, screenshots and the hardcopy.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Grows with every change of pixels or of the background, so a host presents only
  // when something changed.
  std::uint64_t Generation() const { return generation_; }

 private:
  bool Visible(int x, int y) const;
  // Pixels x1..x2 (x1 <= x2) of row y in colour, as far as they are in the viewport.
  void Span(int x1, int x2, int y, std::uint8_t colour);
  void FillPixel(int x, int y);
  void FillSpan(int x1, int x2, int y);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint8_t drawColour_ = 15;
  bool fillSolid_ = true;
  std::uint8_t fillColour_ = 15;
  FillPattern pattern_{};
  std::uint8_t background_ = 0;
  int viewX1_ = 0, viewY1_ = 0, viewX2_ = 0, viewY2_ = 0;
  std::uint64_t generation_ = 0;
};

// The standard 16-colour palette as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> VgaPalette;

}  // namespace paycalc
