// Indexed-colour PNG pictures encoded in memory: pixel values are palette indices.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

// An 8-bit palette PNG of `pixels` (row by row); empty when zlib fails.
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height, const std::vector<std::uint8_t>& pixels,
                                           const std::vector<std::uint32_t>& palette);

}  // namespace paycalc
