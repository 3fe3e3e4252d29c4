#include "tax/hardcopy.h"

#include "platform/platform.h"
#include "tax/printer_channel.h"

namespace paycalc {
namespace {

constexpr std::uint8_t Esc = 27;
constexpr int RowsPerBand = 8;

}  // namespace

std::uint8_t ColumnByte(const Framebuffer& screen, int x, int k) {
  std::uint8_t b = 0;
  for (int j = 0; j < RowsPerBand; ++j) {
    if (screen.GetPixel(x, RowsPerBand * k + j) != 0) b |= static_cast<std::uint8_t>(0x80 >> j);
  }
  return b;
}

int BandWidth(const Framebuffer& screen, int k) {
  int x = screen.MaxX();
  while (x > 0 && ColumnByte(screen, x, k) == 0) --x;
  return x == 0 ? 0 : x + 1;
}

void EncodeBand(const Framebuffer& screen, int k, std::vector<std::uint8_t>& out) {
  const int n = BandWidth(screen, k);
  if (n > 0) {
    out.insert(out.end(),
               {Esc, 51, 16, Esc, 42, 38, static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256)});
    for (int x = 0; x < n; ++x) {
      const std::uint8_t b = ColumnByte(screen, x, k);
      out.insert(out.end(), {UpperDots(b), LowerDots(b), 0});
    }
  }
  out.push_back(10);
}

void PrintBand(int k) {
  std::vector<std::uint8_t> band;
  band.reserve(8 + 3 * static_cast<std::size_t>(Screen().Width()) + 1);
  EncodeBand(Screen(), k, band);
  SendPrinterBytes(band);
  FlushPrinterBytes();
}

void PrintScreenImage(int lastRow) {
  SendPrinterBytes({Esc, 108, 2});
  FlushPrinterBytes();
  const int lastBand = lastRow / RowsPerBand;
  for (int k = 0; k <= lastBand; ++k) PrintBand(k);
  SendPrinterBytes({Esc, 50, Esc, 108, 0, Esc, 60});
  FlushPrinterBytes();
}

}  // namespace paycalc
