// The pictures of a page: round dots of ink where the stream put them, white paper
// elsewhere, on an A4 page.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/printer/escp_render.h"

namespace paycalc {
namespace {

// Borrows the bytes and remembers how far they have been read, as cairo asks for the file in
// pieces.
struct Reader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  // Cairo expects exactly the length it asked for, so a request past the end is reported as an
  // error and nothing is copied.
  if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(r->bytes->begin() + static_cast<long>(r->at), length, data);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Brightness 0..255 of the PNG's pixel (x, y).
class Picture {
 public:
  // The reader can live on the stack, because cairo reads the whole stream before this call
  // returns. Bad data gives a surface in an error state and not a null pointer, so Ok() and the
  // destructor work on it as well.
  explicit Picture(const std::vector<std::uint8_t>& png) {
    Reader reader{&png};
    surface_ = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  bool Ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  int Brightness(int x, int y) const {
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface_);
    // Rows are a stride apart, counted in bytes, and the stride can be larger than the width of
    // the picture. The step is therefore made on the byte pointer before the row is read as 32-bit
    // pixels.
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
  // Stops the test on a failed decode, since the pixel pointer of such a surface is null.
  ASSERT_TRUE(picture.Ok());
  // 210 / 25.4 * 360 is 2976.4 and 297 / 25.4 * 360 is 4209.4; both are rounded up so that the
  // whole sheet fits.
  EXPECT_EQ(picture.Width(), 2977);  // 210 mm at 360 dpi
  EXPECT_EQ(picture.Height(), 4210);
  // At 360 dpi a pixel is two units, so the dots at 720 and 728 have their centres at pixels 360
  // and 364, with the gap at 362.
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
}

}  // namespace
}  // namespace paycalc
