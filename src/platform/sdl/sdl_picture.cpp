/*
 * Brings a framebuffer of colour indexes into an SDL window surface by comparing it with a kept
 * copy of the last frame and redrawing where rows differ. Show drives each frame: it settles the
 * fit, the target surface and the colours, then walks the rows and gathers neighbouring changed
 * ones into bands, which become update rectangles. At whole scales DrawRow paints each row as it
 * is met; at scale 0 a finished band goes to DrawSmooth. A pending full redraw stays set until the
 * rows have been drawn, so an early failure does not lose it.
 */
#include "platform/sdl/sdl_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/screenshot.h"

namespace paycalc {

namespace {

// More changed bands than this are shown as one rectangle around them all.
constexpr std::size_t MaxRects = 32;

}  // namespace

struct WindowPicture::Target {
  SDL_Surface* surface;
  int scale, left, top;
};

// Both x1 and x2 are included. The first window line is built pixel by pixel and the other scale -
// 1 lines are copies of it: at scale 2, x 3 to 5 gives 6 pixels, 24 bytes, copied once.
void WindowPicture::DrawRow(const Target& target, const std::uint8_t* row, int y, int x1, int x2) const {
  SDL_Surface* s = target.surface;
  const int scale = target.scale;
  auto* first = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                 static_cast<std::ptrdiff_t>(target.top + y * scale) * s->pitch) +
                target.left + x1 * scale;
  std::uint32_t* out = first;
  for (int x = x1; x <= x2; ++x) {
    const std::uint32_t value = mapped_[row[x] & 15];
    for (int i = 0; i < scale; ++i) *out++ = value;
  }
  const std::size_t bytes = static_cast<std::size_t>(x2 - x1 + 1) * scale * 4;
  for (int i = 1; i < scale; ++i) {
    std::memcpy(reinterpret_cast<std::uint8_t*>(first) + static_cast<std::ptrdiff_t>(i) * s->pitch, first, bytes);
  }
}

SDL_Rect WindowPicture::DrawSmooth(SDL_Surface* target, const Framebuffer& screen, int top, int bottom) {
  int first = 0, end = 0;
  scaler_.RowsShowing(top, bottom, first, end);
  auto* origin = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                  static_cast<std::ptrdiff_t>(fit_.top) * target->pitch) +
                 fit_.left;
  scaler_.Draw(screen.Pixels().data(), rgb_, origin, target->pitch / 4, first, end);
  return SDL_Rect{fit_.left, fit_.top + first, fit_.width, end - first};
}

bool WindowPicture::Show(SDL_Window* window, const Framebuffer& screen, bool mono) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return false;
  const int width = screen.Width(), height = screen.Height();
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    shown_.assign(static_cast<std::size_t>(width) * height, 0);
    whole_ = true;
  }
  const PictureFit fit = FitPicture(surface->w, surface->h, width, height, forcedScale_, smooth_);
  if (fit != fit_) whole_ = true;
  fit_ = fit;
  const int scale = fit.scale;
  // Draw into a 32-bit copy when the window's own pixels are another size (or, for
  // the smoothed picture, another order of colours).
  SDL_Surface* target = surface;
  // DrawRow writes colours already mapped to the target's format, so any 4-byte layout will do;
  // DrawSmooth passes rgb_ on unmapped, so the layout must match exactly.
  const bool direct =
      scale > 0 ? surface->format->BytesPerPixel == 4 : surface->format->format == SDL_PIXELFORMAT_XRGB8888;
  if (!direct) {
    if (!shadow_ || shadow_->w != surface->w || shadow_->h != surface->h) {
      SDL_FreeSurface(shadow_);
      shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (!shadow_) return false;
      // A new surface holds nothing of the earlier picture, so drawing only the changes would
      // leave the rest missing.
      whole_ = true;
    }
    target = shadow_;
  }
  const Target place{target, scale, fit.left, fit.top};

  for (std::uint8_t i = 0; i < 16; ++i) rgb_[i] = ShownColour(screen, mono, i);
  // Another background colour changes every pixel drawn in colour 0.
  if (rgb_ != shownRgb_) whole_ = true;
  shownRgb_ = rgb_;
  for (std::uint8_t i = 0; i < 16; ++i) {
    mapped_[i] = SDL_MapRGB(target->format, static_cast<Uint8>(rgb_[i] >> 16), static_cast<Uint8>(rgb_[i] >> 8),
                            static_cast<Uint8>(rgb_[i]));
  }
  const bool whole = whole_;
  if (whole) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  rects_.clear();
  const auto& pixels = screen.Pixels();
  int bandTop = -1, bandLeft = width, bandRight = -1;
  // bottom is the first row past the band. Changed rows 10 to 12 in columns 5 to 8 close at 13; at
  // scale 2 that is a rectangle 8 wide and 6 high.
  const auto closeBand = [&](int bottom) {
    if (bandTop < 0) return;
    if (scale > 0) {
      rects_.push_back({place.left + bandLeft * scale, place.top + bandTop * scale, (bandRight - bandLeft + 1) * scale,
                        (bottom - bandTop) * scale});
    } else {
      // A smoothed window pixel mixes neighbouring screen pixels, so whole
      // picture rows are drawn again, one screen row beyond the change each side.
      rects_.push_back(DrawSmooth(target, screen, std::max(bandTop - 1, 0), std::min(bottom + 1, height)));
    }
    bandTop = -1;
    bandLeft = width;
    bandRight = -1;
  };
  // closeBand calls DrawSmooth from inside the loop, so the scaler needs its sizes first.
  if (scale == 0) scaler_.Resize(width, height, fit.width, fit.height);
  for (int y = 0; y < height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    const std::uint8_t* row = pixels.data() + at;
    std::uint8_t* shownRow = shown_.data() + at;
    int left = 0, right = width - 1;
    if (!whole) {
      // Once the rows are known to differ, the two scans below must stop inside the row and need
      // no bounds check.
      if (std::memcmp(row, shownRow, static_cast<std::size_t>(width)) == 0) {
        closeBand(y);
        continue;
      }
      while (row[left] == shownRow[left]) ++left;
      while (row[right] == shownRow[right]) --right;
    }
    std::memcpy(shownRow + left, row + left, static_cast<std::size_t>(right - left + 1));
    if (scale > 0) DrawRow(place, row, y, left, right);
    if (bandTop < 0) bandTop = y;
    bandLeft = std::min(bandLeft, left);
    bandRight = std::max(bandRight, right);
  }
  // A band that reaches the last row has no unchanged row after it to close it. The smoothed
  // picture may be drawn here, so this comes before the unlock.
  closeBand(height);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  whole_ = false;
  if (whole) {
    rects_.assign(1, SDL_Rect{0, 0, target->w, target->h});
  } else if (rects_.size() > MaxRects) {
    SDL_Rect all = rects_.front();
    for (const SDL_Rect& r : rects_) SDL_UnionRect(&all, &r, &all);
    rects_.assign(1, all);
  }
  if (rects_.empty()) return false;
  if (target == shadow_) {
    // r is a copy because SDL writes the clipped rectangle back through the destination pointer,
    // and rects_ is still needed for the window update.
    for (SDL_Rect r : rects_) SDL_BlitSurface(shadow_, &r, surface, &r);
  }
  SDL_UpdateWindowSurfaceRects(window, rects_.data(), static_cast<int>(rects_.size()));
  return true;
}

}  // namespace paycalc
