/*
 * Builds palette PNG files in memory, with zlib for the compression and the checksums.
 * EncodeIndexedPng puts a filter byte before each row, DeflateRows packs the result, and EncodePng
 * wraps it in chunks. A caller that already holds deflated rows can go straight to EncodePng,
 * which copies them unchanged.
 */
#include "print/png_encode.h"

#include <zlib.h>

namespace paycalc {

namespace {

// Big-endian, the byte order of PNG numbers: 640 (0x280) becomes 00 00 02 80.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, but the checksum covers type and data: an empty IEND has
// length 0 and still a checksum over its four letters.
void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const auto crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngPicture& picture) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(picture.width));
  Put32(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(), {static_cast<std::uint8_t>(picture.bitDepth), 3, 0, 0, 0});  // palette indices
  Chunk(png, "IHDR", header);
  std::vector<std::uint8_t> plte;
  for (std::uint32_t rgb : picture.palette) {
    plte.push_back(static_cast<std::uint8_t>(rgb >> 16));
    plte.push_back(static_cast<std::uint8_t>(rgb >> 8));
    plte.push_back(static_cast<std::uint8_t>(rgb));
  }
  // PLTE must stand before IDAT.
  Chunk(png, "PLTE", plte);
  if (picture.pixelsPerMetre != 0) {
    std::vector<std::uint8_t> physical;
    Put32(physical, picture.pixelsPerMetre);
    Put32(physical, picture.pixelsPerMetre);
    physical.push_back(1);  // the unit is the metre
    Chunk(png, "pHYs", physical);
  }
  Chunk(png, "IDAT", std::vector<std::uint8_t>(picture.deflatedRows.begin(), picture.deflatedRows.end()));
  Chunk(png, "IEND", {});
  return png;
}

std::vector<std::uint8_t> DeflateRows(std::span<const std::uint8_t> filteredRows, int level) {
  // compressBound gives the worst case, so the buffer has room for incompressible rows; compress2
  // then sets packedSize to the length really used.
  uLongf packedSize = compressBound(static_cast<uLong>(filteredRows.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filteredRows.data(), static_cast<uLong>(filteredRows.size()), level) !=
      Z_OK)
    return {};
  packed.resize(packedSize);
  return packed;
}

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height, const std::vector<std::uint8_t>& pixels,
                                           const std::vector<std::uint32_t>& palette) {
  std::vector<std::uint8_t> raw;
  // One extra byte a row for the filter: 3 rows of 4 pixels take 15 bytes.
  raw.reserve(static_cast<std::size_t>(height) * (width + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    // `pixels` must hold width * height values, as rows are cut out by position alone.
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    raw.insert(raw.end(), row, row + width);
  }
  const std::vector<std::uint8_t> packed = DeflateRows(raw);
  // Even zero rows deflate to a few bytes, so empty means failure.
  if (packed.empty()) return {};
  return EncodePng({width, height, 8, palette, packed, 0});
}

}  // namespace paycalc
