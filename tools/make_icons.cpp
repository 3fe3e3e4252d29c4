// Makes the desktop icon from the start-up picture's art: the calculator, the
// coin and the stack of coins cut from the text picture, set on a square in the
// start-up screen's yellow on black, and scaled smoothly to each size asked for:
//
//   make_icons assets/logo.txt OUTDIR SIZE...
//
// writes OUTDIR/SIZExSIZE/apps/paycalc.png (the icon theme's layout) for each SIZE.
#include <cairo.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/smooth_scale.h"
#include "picture_encode/picture_encode.h"

namespace {

constexpr int Canvas = 176;
constexpr int Corner = 24;  // the square's rounded corners
constexpr std::uint8_t Dark = 0, Lit = 1, Outside = 2;

// A piece of the start-up picture and where it goes on the icon.
struct Piece {
  int left, top, right, bottom;  // in the picture, inclusive
  int x, y;                      // on the icon
};
constexpr Piece Pieces[] = {
    {22, 22, 125, 177, 8, 10},    // the calculator
    {205, 19, 258, 72, 117, 14},  // the coin
    {276, 26, 335, 77, 114, 80},  // the stack of coins
};

bool InsideRoundedSquare(int x, int y) {
  const auto far = [](int v) { return v < Corner ? Corner - v : v >= Canvas - Corner ? v - (Canvas - Corner - 1) : 0; };
  const int dx = far(x), dy = far(y);
  return dx * dx + dy * dy <= Corner * Corner;
}

std::vector<std::uint8_t> Compose(const paycalc::BitImage& logo) {
  std::vector<std::uint8_t> icon(Canvas * Canvas, Dark);
  for (int y = 0; y < Canvas; ++y)
    for (int x = 0; x < Canvas; ++x)
      if (!InsideRoundedSquare(x, y)) icon[y * Canvas + x] = Outside;
  for (const Piece& p : Pieces) {
    for (int y = p.top; y <= p.bottom; ++y)
      for (int x = p.left; x <= p.right; ++x)
        if (logo.At(x, y)) icon[(p.y + y - p.top) * Canvas + p.x + x - p.left] = Lit;
  }
  return icon;
}

// The icon at size x size as premultiplied ARGB: colour and coverage each scaled.
bool WriteIcon(const std::vector<std::uint8_t>& icon, int size, const std::string& path) {
  paycalc::SmoothScaler scaler;
  scaler.Resize(Canvas, Canvas, size, size);
  std::array<std::uint32_t, 16> colours{};
  colours[Lit] = 0xFFFF55;  // yellow, as start-up draws the picture
  std::array<std::uint32_t, 16> coverage{};
  coverage[Dark] = coverage[Lit] = 0xFFFFFF;
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(size) * size), alpha(rgb.size());
  scaler.Draw(icon.data(), colours, rgb.data(), size, 0, size);
  scaler.Draw(icon.data(), coverage, alpha.data(), size, 0, size);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < size; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * size + x;
      // The colours were averaged with the outside counted as black, which is
      // what premultiplying by the coverage gives.
      row[x] = (alpha[i] & 0xFF) << 24 | (rgb[i] & 0xFFFFFF);
    }
  }
  cairo_surface_mark_dirty(surface);
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::string(argv[1]) == "--help") {
    std::cerr << "usage: make_icons PICTURE.txt OUTDIR SIZE...\n";
    return argc < 4 ? 2 : 0;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_icons: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<paycalc::BitImage> logo = paycalc::ParseTextPicture(text.str(), error);
  if (!logo || logo->width != 360 || logo->height != 200) {
    std::cerr << "make_icons: " << argv[1] << ": " << (logo ? "not the 360 x 200 start-up picture" : error) << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> icon = Compose(*logo);
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::cerr << "make_icons: size " << argv[i] << " is not from 8 to 1024\n";
      return 2;
    }
    const std::filesystem::path dir =
        std::filesystem::path(argv[2]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code failed;
    std::filesystem::create_directories(dir, failed);
    if (failed || !WriteIcon(icon, size, (dir / "paycalc.png").string())) {
      std::cerr << "make_icons: cannot write " << (dir / "paycalc.png").string() << "\n";
      return 1;
    }
  }
  return 0;
}
