// The screen hardcopy: the screen read back pixel by pixel and sent to a 24-pin
// ESC/P printer as bit-image lines. Each band of 8 screen rows is one printed line
// 16 dots high (every pixel two dots, one above the other, 90 dots per inch across,
// 180 down), so the picture keeps its proportions. Any colour but 0 prints black.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/framebuffer.h"
#include "tax/printer_channel.h"

namespace paycalc {

// The columns of band k, one byte per screen column: the pixel in row 8k+j gives
// bit 7-j when it is not colour 0. Rows outside the screen read 0.
void BandColumns(const Framebuffer& screen, int k, std::vector<std::uint8_t>& columns);

// The top four pixels of b, each lighting two neighbouring pins.
constexpr std::uint8_t UpperDots(std::uint8_t b) {
  return static_cast<std::uint8_t>(((b & 0x80) ? 192 : 0) | ((b & 0x40) ? 48 : 0) | ((b & 0x20) ? 12 : 0) |
                                   ((b & 0x10) ? 3 : 0));
}
// The bottom four pixels of b.
constexpr std::uint8_t LowerDots(std::uint8_t b) { return UpperDots(static_cast<std::uint8_t>(b << 4)); }

// The printed width of a band: one more than the rightmost column with ink, or 0
// when the band is empty. The search starts at the screen's largest x and stops at
// column 0, so ink that lies only in column 0 leaves the band empty.
int BandWidth(std::span<const std::uint8_t> columns);

// Appends the bytes of band k: ESC 3 16, ESC * 38 nL nH and three bytes per column
// when it has ink; then a line feed.
void EncodeBand(const Framebuffer& screen, int k, std::vector<std::uint8_t>& out);

// Sends ESC l 2, bands 0 to lastRow div 8 of the screen, then ESC 2, ESC l 0, ESC <,
// all through the printer service, handed over after the margin, after each band
// and at the end.
void PrintScreenImage(const Framebuffer& screen, int lastRow, PrintoutSink& printer);
// The same of the host's screen to LPT1.
void PrintScreenImage(int lastRow);

}  // namespace paycalc
