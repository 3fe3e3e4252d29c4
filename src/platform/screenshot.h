// Pictures of the screen and other indexed pictures kept as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/framebuffer.h"
#include "graphics/shown_colour.h"

namespace paycalc {

// Writes an 8-bit palette PNG. Returns 0 or the error number of the failed write.
int WriteIndexedPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
                    const std::vector<std::uint32_t>& palette);

// A picture of palette indices, as an indexed PNG holds it.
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

// The screen written as a PNG file.
int WriteScreenshot(const std::string& path, const Framebuffer& screen, bool mono);

}  // namespace paycalc
