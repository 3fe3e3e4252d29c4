// The screen drawn at a size that is not a whole multiple of it: each window pixel
// is the average of the screen pixels it covers, weighted by how much of each it
// covers. Lines stay where they are and keep their weight, colour areas keep their
// exact colour, and nothing is dropped when the picture is smaller than the screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace paycalc {

class SmoothScaler {
 public:
  // Sets the screen's size and the picture's; weights are worked out once per size.
  void Resize(int sourceWidth, int sourceHeight, int width, int height);
  int Width() const { return static_cast<int>(columns_.size()); }
  int Height() const { return static_cast<int>(rows_.size()); }

  // The picture rows that show anything of screen rows [top, bottom).
  void RowsShowing(int top, int bottom, int& first, int& end) const;

  // Draws picture rows [first, end) from the screen's colour numbers in the colours
  // rgb gives (0xRRGGBB) as 0x00RRGGBB pixels; out points at the picture's top left
  // and rows are pitch pixels apart.
  void Draw(const std::uint8_t* pixels, const std::array<std::uint32_t, 16>& rgb, std::uint32_t* out, int pitch,
            int first, int end);

 private:
  // The screen pixels one picture pixel covers along one side: from the first on,
  // each with its share of WeightOne.
  struct Span {
    int first = 0;
    std::vector<std::uint32_t> weights;
  };
  static std::vector<Span> Spans(int sourceLength, int length);

  int sourceWidth_ = 0, sourceHeight_ = 0;
  std::vector<Span> columns_, rows_;
  std::vector<std::uint32_t> sum_;  // one picture row being added up, 3 channels a pixel
};

}  // namespace paycalc
