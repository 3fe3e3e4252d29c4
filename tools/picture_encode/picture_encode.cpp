/*
 * Parsing goes from text to a one-bit image, and encoding goes from that image to cell bytes that
 * PictureFileBytes puts after four header words. The parser holds each row to the first row's
 * width, which BitImage::At relies on to index its flat pixel list. The encoder reports no errors
 * and leaves out pixels beyond the last whole 8 x 8 cell.
 */
#include "picture_encode/picture_encode.h"

namespace paycalc {

namespace {

// Low byte first, whatever the machine's own order: 359 (0x0167) becomes 67 01.
void PutWord(std::vector<std::uint8_t>& bytes, std::int16_t value) {
  const auto word = static_cast<std::uint16_t>(value);
  bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

}  // namespace

std::optional<BitImage> ParseTextPicture(std::string_view text, std::string& error) {
  BitImage image;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline must empty the text here, since npos + 1 wraps to 0 and the
    // loop would never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    // Comes before the empty test, so a blank CRLF line is skipped too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (image.height == 0) image.width = static_cast<int>(line.size());
    if (static_cast<int>(line.size()) != image.width) {
      error = "line " + std::to_string(lineNumber) + ": row of " + std::to_string(line.size()) + " pixels, expected " +
              std::to_string(image.width);
      return std::nullopt;
    }
    for (char c : line) {
      if (c != '#' && c != '.') {
        error = "line " + std::to_string(lineNumber) + ": '" + std::string(1, c) + "' is neither '#' nor '.'";
        return std::nullopt;
      }
      image.lit.push_back(c == '#');
    }
    ++image.height;
  }
  if (image.height == 0) {
    error = "no pixel rows";
    return std::nullopt;
  }
  return image;
}

std::vector<std::uint8_t> PictureFileBytes(const PictureHeader& header, const std::vector<std::uint8_t>& cells) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(PictureHeaderSize + cells.size());
  PutWord(bytes, header.firstColumn);
  PutWord(bytes, header.topY);
  PutWord(bytes, header.lastColumn);
  PutWord(bytes, header.bottomY);
  bytes.insert(bytes.end(), cells.begin(), cells.end());
  return bytes;
}

std::vector<std::uint8_t> EncodePicture(const BitImage& image, int x, int y) {
  // The last column and row are inclusive: x = 16 and width 24 give columns 2 to 4.
  const PictureHeader header{static_cast<std::int16_t>(x / 8), static_cast<std::int16_t>(y),
                             static_cast<std::int16_t>((x + image.width) / 8 - 1),
                             static_cast<std::int16_t>(y + image.height - 1)};
  std::vector<std::uint8_t> cells;
  // Cell by cell, not row by row: bytes 0 to 7 are the top-left cell, 8 to 15 its right neighbour.
  for (int cellY = 0; cellY + 8 <= image.height; cellY += 8) {
    for (int cellX = 0; cellX + 8 <= image.width; cellX += 8) {
      for (int row = 0; row < 8; ++row) {
        std::uint8_t bits = 0;
        for (int column = 0; column < 8; ++column) {
          // The leftmost pixel is the highest bit, so "#......#" gives 0x81.
          if (image.At(cellX + column, cellY + row)) bits |= static_cast<std::uint8_t>(0x80 >> column);
        }
        cells.push_back(bits);
      }
    }
  }
  return PictureFileBytes(header, cells);
}

}  // namespace paycalc
