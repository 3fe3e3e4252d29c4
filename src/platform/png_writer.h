// Indexed-colour PNG files: pixel values are palette indices.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/shown_colour.h"

namespace paycalc {

// A palette PNG whose rows are already filtered (a filter byte before each row) and
// deflated with zlib, so that a PDF can carry the same compressed rows.
struct PngPicture {
  int width = 0;
  int height = 0;
  int bitDepth = 8;                    // 1, 2, 4 or 8 bits per pixel
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  std::span<const std::uint8_t> deflatedRows;
  std::uint32_t pixelsPerMetre = 0;  // 0: no pHYs chunk
};
std::vector<std::uint8_t> EncodePng(const PngPicture& picture);

// The rows (each with its filter byte) deflated as a PNG's image data at zlib's
// `level`; empty when zlib fails.
std::vector<std::uint8_t> DeflateRows(std::span<const std::uint8_t> filteredRows, int level = 6);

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

// The same written as a PNG file.
int WriteScreenshot(const std::string& path, const Framebuffer& screen, bool mono);

}  // namespace paycalc
