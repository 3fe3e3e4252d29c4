// The screen as a picture of palette indices, as an indexed PNG holds it.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/framebuffer.h"

namespace paycalc {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;    // row by row
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  friend bool operator==(const IndexedPicture&, const IndexedPicture&) = default;
};

// The screen as shown: colour numbers as indices, palette entry 0 the background
// colour's RGB; monochrome screens as 0 black, 1 white.
IndexedPicture ScreenPicture(const Framebuffer& screen, bool mono);

}  // namespace paycalc
