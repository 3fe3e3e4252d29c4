/*
 * Turns a framebuffer into bit-image bytes for the printer, one band of eight rows at a time. For
 * each band EncodeBand takes one byte per screen column from BandColumns, has BandWidth cut off
 * the blank right side, and spreads the rest over three printer bytes per column. PrintScreenImage
 * sends each band through the sink's Service and flushes it, between a set-up and a closing
 * sequence.
 */
#include "tax/hardcopy.h"

#include <algorithm>
#include <array>

#include "platform/platform.h"

namespace paycalc {
namespace {

constexpr std::uint8_t Esc = 27;
constexpr int RowsPerBand = 8;

// UpperDots of every byte, looked up for each of a page's 38,400 columns.
constexpr std::array<std::uint8_t, 256> UpperDotsOf = [] {
  std::array<std::uint8_t, 256> dots{};
  for (int b = 0; b < 256; ++b) dots[static_cast<std::size_t>(b)] = UpperDots(static_cast<std::uint8_t>(b));
  return dots;
}();

}  // namespace

void BandColumns(const Framebuffer& screen, int k, std::vector<std::uint8_t>& columns) {
  const int width = screen.Width();
  columns.assign(static_cast<std::size_t>(width), 0);
  // The band's rows read side by side, each column's byte made at once: a page is
  // 60 bands of 640 columns, and reading each pixel on its own cost most of it.
  std::vector<std::uint8_t> blank;  // the rows below the screen
  const std::uint8_t* rows[RowsPerBand];
  for (int j = 0; j < RowsPerBand; ++j) {
    const int y = RowsPerBand * k + j;
    if (y >= 0 && y < screen.Height()) {
      rows[j] = screen.Pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    } else {
      // Resized to the same width each time, so only the first call can allocate and row pointers
      // already stored stay valid.
      blank.resize(static_cast<std::size_t>(width));
      rows[j] = blank.data();
    }
  }
  std::uint8_t* const out = columns.data();
  for (int x = 0; x < width; ++x) {
    out[x] = static_cast<std::uint8_t>((rows[0][x] != 0) << 7 | (rows[1][x] != 0) << 6 | (rows[2][x] != 0) << 5 |
                                       (rows[3][x] != 0) << 4 | (rows[4][x] != 0) << 3 | (rows[5][x] != 0) << 2 |
                                       (rows[6][x] != 0) << 1 | (rows[7][x] != 0));
  }
}

int BandWidth(std::span<const std::uint8_t> columns) {
  std::size_t x = columns.empty() ? 0 : columns.size() - 1;
  while (x > 0 && columns[x] == 0) --x;
  return x == 0 ? 0 : static_cast<int>(x) + 1;
}

void EncodeBand(const Framebuffer& screen, int k, std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> columns;
  BandColumns(screen, k, columns);
  const int n = BandWidth(columns);
  if (n > 0) {
    // The column count goes low byte first: 640 columns give 128 and 2.
    out.insert(out.end(),
               {Esc, 51, 16, Esc, 42, 38, static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256)});
    // Kept as an index because the resize may move the buffer; the pointer is taken only
    // afterwards.
    const std::size_t start = out.size();
    out.resize(start + 3 * static_cast<std::size_t>(n));
    std::uint8_t* column = out.data() + start;
    for (int x = 0; x < n; ++x, column += 3) {
      const std::uint8_t b = columns[static_cast<std::size_t>(x)];
      column[0] = UpperDotsOf[b];
      // The shift brings the bottom four pixels into the upper half: 0x09 becomes 0x90, which
      // gives 192 + 3 = 195.
      column[1] = UpperDotsOf[static_cast<std::uint8_t>(b << 4)];
      column[2] = 0;
    }
  }
  out.push_back(10);
}

void PrintScreenImage(const Framebuffer& screen, int lastRow, PrintoutSink& printer) {
  printer.Service({Esc, 108, 2});
  printer.Flush();
  std::vector<std::uint8_t> band;
  band.reserve(8 + 3 * static_cast<std::size_t>(screen.Width()) + 1);
  // A last row inside a band prints that whole band: 100 gives band 12, rows 96 to 103.
  const int lastBand = lastRow / RowsPerBand;
  for (int k = 0; k <= lastBand; ++k) {
    band.clear();
    EncodeBand(screen, k, band);
    printer.Service(band);
    printer.Flush();
  }
  printer.Service({Esc, 50, Esc, 108, 0, Esc, 60});
  printer.Flush();
}

void PrintScreenImage(int lastRow) { PrintScreenImage(Screen(), lastRow, Lpt1()); }

}  // namespace paycalc
