// Making picture files: from a text picture (rows of '#' for lit and '.' for dark
// pixels) to the bytes of a picture file. Used by the build's picture maker and by
// tests that need picture files of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/picture.h"

namespace paycalc {

// A one-bit image, row after row from the top; true is lit.
struct BitImage {
  int width = 0;
  int height = 0;
  std::vector<bool> lit;
  bool At(int x, int y) const { return lit[static_cast<std::size_t>(y * width + x)]; }
};

// Reads a text picture: one line per pixel row, '#' lit and '.' dark. Lines that
// start with ';' are comments; empty lines are skipped. On a fault (another
// character, rows of unequal length, no rows) gives nothing and says why in error.
std::optional<BitImage> ParseTextPicture(std::string_view text, std::string& error);

// The picture file of an image whose sides are multiples of 8, as if captured with
// its top-left corner at (x, y), x a multiple of 8: the header names the cell
// columns x/8 to (x + width)/8 - 1 and the pixel rows y to y + height - 1.
std::vector<std::uint8_t> EncodePicture(const BitImage& image, int x, int y);

// The bytes of a header followed by the given cell bytes (for test files whose
// header and contents disagree).
std::vector<std::uint8_t> PictureFileBytes(const PictureHeader& header, const std::vector<std::uint8_t>& cells);

}  // namespace paycalc
