#include "graphics/smooth_scale.h"

#include <algorithm>

namespace paycalc {

namespace {

// A picture pixel's weights add up to exactly this, so a plain area keeps its colour.
// 4096 squared times 255, plus half of 4096 squared for rounding, still fits 32 bits.
constexpr std::uint32_t WeightOne = 4096;

}  // namespace

std::vector<SmoothScaler::Span> SmoothScaler::Spans(int sourceLength, int length) {
  // In units of 1/length of a screen pixel: picture pixel d covers
  // [d * sourceLength, (d + 1) * sourceLength), screen pixel s covers
  // [s * length, (s + 1) * length). A share is the overlap, scaled so that the
  // rounded cut points, not the rounded shares, are what add up.
  std::vector<Span> spans(static_cast<std::size_t>(length));
  const long long S = sourceLength, D = length;
  for (long long d = 0; d < D; ++d) {
    const long long begin = d * S, end = (d + 1) * S;
    Span& span = spans[static_cast<std::size_t>(d)];
    span.first = static_cast<int>(begin / D);
    const auto share = [&](long long at) { return static_cast<std::uint32_t>((at - begin) * WeightOne / S); };
    for (long long s = span.first; s * D < end; ++s) {
      const long long from = std::max(begin, s * D), to = std::min(end, (s + 1) * D);
      span.weights.push_back(share(to) - share(from));
    }
  }
  return spans;
}

void SmoothScaler::Resize(int sourceWidth, int sourceHeight, int width, int height) {
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && width == Width() && height == Height()) return;
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  columns_ = Spans(sourceWidth, width);
  rows_ = Spans(sourceHeight, height);
  sum_.assign(static_cast<std::size_t>(width) * 3, 0);
}

void SmoothScaler::RowsShowing(int top, int bottom, int& first, int& end) const {
  const long long S = sourceHeight_, D = Height();
  if (S == 0 || D == 0 || bottom <= top) {
    first = end = 0;
    return;
  }
  // Picture row d covers screen rows from d * S / D up to (d + 1) * S / D.
  first = static_cast<int>(top * D / S);
  end = static_cast<int>(std::min(D, (bottom * D + S - 1) / S));
}

void SmoothScaler::Draw(const std::uint8_t* pixels, const std::array<std::uint32_t, 16>& rgb, std::uint32_t* out,
                        int pitch, int first, int end) {
  const int width = Width();
  std::vector<std::uint32_t>& sum = sum_;
  for (int y = std::max(first, 0); y < std::min(end, Height()); ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    const Span& row = rows_[static_cast<std::size_t>(y)];
    for (std::size_t r = 0; r < row.weights.size(); ++r) {
      const std::uint32_t wy = row.weights[r];
      if (wy == 0) continue;
      const std::uint8_t* source = pixels + static_cast<std::ptrdiff_t>(row.first + r) * sourceWidth_;
      for (int x = 0; x < width; ++x) {
        const Span& column = columns_[static_cast<std::size_t>(x)];
        std::uint32_t red = 0, green = 0, blue = 0;
        for (std::size_t c = 0; c < column.weights.size(); ++c) {
          const std::uint32_t colour = rgb[source[column.first + c] & 15];
          const std::uint32_t wx = column.weights[c];
          red += (colour >> 16 & 0xFF) * wx;
          green += (colour >> 8 & 0xFF) * wx;
          blue += (colour & 0xFF) * wx;
        }
        std::uint32_t* s = &sum[static_cast<std::size_t>(x) * 3];
        s[0] += red * wy;
        s[1] += green * wy;
        s[2] += blue * wy;
      }
    }
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
    constexpr std::uint32_t Half = WeightOne * WeightOne / 2;
    const auto channel = [](std::uint32_t total) { return (total + Half) >> 24; };
    for (int x = 0; x < width; ++x) {
      const std::uint32_t* s = &sum[static_cast<std::size_t>(x) * 3];
      line[x] = channel(s[0]) << 16 | channel(s[1]) << 8 | channel(s[2]);
    }
  }
}

}  // namespace paycalc
