// The pictures of a page: round dots of ink where the stream put them, white paper
// elsewhere, on an A4 page.
#include "print/escp_render.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace paycalc {
namespace {

// The closure cairo hands back on each read: the PNG's bytes, which the caller keeps alive, and
// how far they have been consumed.
struct Reader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  // Cairo wants exactly the requested length or an error, so a truncated PNG ends in a read error
  // and not in a short copy.
  if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(r->bytes->begin() + static_cast<long>(r->at), length, data);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Brightness 0..255 of the PNG's pixel (x, y).
class Picture {
 public:
  explicit Picture(const std::vector<std::uint8_t>& png) {
    // A local reader is enough, as cairo reads the whole stream inside the call.
    Reader reader{&png};
    surface_ = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  // When decoding fails cairo returns a surface in an error state, not null, so this must be
  // checked before pixels are read.
  bool Ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  int Brightness(int x, int y) const {
    // Cairo asks for a flush before its pixel memory is read directly. Rows are stepped by the
    // stride, which may be larger than the width in bytes because of padding.
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    if (cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_A8) return row[x];
    const auto pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    return static_cast<int>(pixel & 0xFF);  // grey: every channel alike
  }

 private:
  cairo_surface_t* surface_ = nullptr;
};

TEST(EscpRender, PngHasRoundDotsOnWhiteA4) {
  EscpPage page;
  page.dots = {{720, 720}, {728, 720}, {1440, 1440}};  // units of 1/720 inch
  const std::vector<std::uint8_t> png = RenderPagePng(page, 360);
  Picture picture(png);
  ASSERT_TRUE(picture.Ok());
  // At 360 dpi a pixel is two units, so the dots lie at pixels 360, 364 and 720. 210 mm is 2976.4
  // pixels and 297 mm is 4209.4; both are rounded up.
  EXPECT_EQ(picture.Width(), 2977);  // 210 mm at 360 dpi
  EXPECT_EQ(picture.Height(), 4210);
  EXPECT_LT(picture.Brightness(360, 360), 64);  // the dot's centre
  EXPECT_LT(picture.Brightness(720, 720), 64);
  EXPECT_GT(picture.Brightness(362, 360), 128);  // the gap between dots 1/90 inch apart
  EXPECT_LT(picture.Brightness(364, 360), 64);
  EXPECT_EQ(picture.Brightness(360, 364), 255);  // round, not a bar
  EXPECT_EQ(picture.Brightness(10, 10), 255);
  EXPECT_EQ(picture.Brightness(2000, 3000), 255);
}

TEST(EscpRender, PdfIsOneA4Page) {
  EscpPage page;
  page.dots = {{720, 720}};
  const std::vector<std::uint8_t> pdf = RenderPagePdf(page);
  const std::string text(pdf.begin(), pdf.end());
  ASSERT_EQ(text.rfind("%PDF-", 0), 0u);
  EXPECT_NE(text.find("/MediaBox [ 0 0 595.3 841.9 ]"), std::string::npos);
  EXPECT_NE(text.find("/Count 1"), std::string::npos);
  // Every object is where the cross-reference table says, and the table where
  // startxref says.
  const std::size_t startxref = text.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  const std::size_t xref = std::stoul(text.substr(startxref + 10));
  ASSERT_EQ(text.compare(xref, 5, "xref\n"), 0);
  // Skips the word xref, its line feed and the first object number with its space, to reach the
  // entry count. The 6 is the free entry 0 and five objects.
  const std::size_t count = std::stoul(text.substr(xref + 7));
  EXPECT_EQ(count, 6u);
  for (std::size_t n = 1; n < count; ++n) {
    // The heading is 9 bytes long while the count has one digit, and each entry is 20 bytes, its
    // first 10 the offset. Entry 0 heads the free list and points at no object, so n starts at 1.
    const std::size_t offset = std::stoul(text.substr(xref + 9 + 20 * n, 10));
    EXPECT_EQ(text.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
  }
  EXPECT_EQ(text.substr(text.size() - 6), "%%EOF\n");
}

// The chunks of a PNG file by type, with their data.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Chunks(const std::vector<std::uint8_t>& png) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks;
  // After the 8-byte signature each chunk is a big-endian length, a 4-letter type, the data and a
  // 4-byte CRC, thus 12 bytes plus the data. The CRC is passed over.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length =
        (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) | (std::size_t{png[at + 2]} << 8) | png[at + 3];
    chunks.emplace_back(std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8),
                        std::vector<std::uint8_t>(png.begin() + static_cast<long>(at) + 8,
                                                  png.begin() + static_cast<long>(at + 8 + length)));
    at += 12 + length;
  }
  return chunks;
}

TEST(EscpRender, PngIsOneBitAt360DpiAndThePdfCarriesItsRows) {
  EscpPage page;
  // A block of 50 by 10 dots, 4 units or 2 pixels apart: the centres run from pixel 360 to 458
  // across and from 360 to 378 down.
  for (int i = 0; i < 500; ++i) page.dots.push_back({720 + 4 * (i % 50), 720 + 4 * (i / 50)});
  const PageRaster raster = RasterisePage(page);
  const std::vector<std::uint8_t> png = EncodePagePng(raster);
  const auto chunks = Chunks(png);
  ASSERT_GE(chunks.size(), 5u);
  EXPECT_EQ(chunks[0].first, "IHDR");
  // In IHDR the width and height take bytes 0 to 7, so the depth and colour type follow at 8 and
  // 9.
  EXPECT_EQ(chunks[0].second[8], 1);  // bits per pixel
  EXPECT_EQ(chunks[0].second[9], 3);  // palette
  EXPECT_EQ(chunks[1].first, "PLTE");
  EXPECT_EQ(chunks[1].second.size(), 6u);
  ASSERT_EQ(chunks[2].first, "pHYs");
  EXPECT_EQ(chunks[2].second, (std::vector<std::uint8_t>{0, 0, 0x37, 0x5D, 0, 0, 0x37, 0x5D, 1}));  // 14173/m
  EXPECT_EQ(chunks[3].first, "IDAT");
  // This chunk must hold the complete deflated rows, byte for byte, since the same bytes are
  // looked for in the PDF below.
  EXPECT_EQ(chunks[3].second, raster.deflatedRows);
  EXPECT_EQ(chunks.back().first, "IEND");

  // The dots 1/180 inch apart make a solid block; its edge is sharp.
  Picture picture(png);
  ASSERT_TRUE(picture.Ok());
  for (int y = 360; y < 378; y += 3)
    for (int x = 360; x < 458; x += 7) EXPECT_LT(picture.Brightness(x, y), 64) << x << "," << y;
  EXPECT_EQ(picture.Brightness(362, 356), 255);
  EXPECT_EQ(picture.Brightness(461, 370), 255);

  const std::vector<std::uint8_t> pdf = EncodePagePdf(raster);
  const std::string text(pdf.begin(), pdf.end());
  const std::string rows(raster.deflatedRows.begin(), raster.deflatedRows.end());
  EXPECT_NE(text.find("/Width 2977 /Height 4210 /BitsPerComponent 1"), std::string::npos);
  EXPECT_NE(text.find("/Length " + std::to_string(rows.size()) + " >>\nstream\n" + rows + "\nendstream"),
            std::string::npos);
}

}  // namespace
}  // namespace paycalc
