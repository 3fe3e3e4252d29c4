// The screen in the window: the framebuffer's colours drawn into the window's own
// surface, centred on black, at the largest whole scale that fits (smoothly scaled
// when none does, or when asked), and only where they changed since the last
// frame, so that a frame costs what changed (a clock digit, a highlighted button)
// rather than a whole scaled screen.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/framebuffer.h"
#include "graphics/smooth_scale.h"
#include "graphics/window_fit.h"

namespace paycalc {

class WindowPicture {
 public:
  WindowPicture() = default;
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
  ~WindowPicture() { SDL_FreeSurface(shadow_); }

  // The next frame draws the whole window (after it was resized or uncovered).
  void Invalidate() { whole_ = true; }

  // forcedScale: the whole factor to draw at where it fits (0: the largest that
  // fits); smooth: fill the window keeping the proportions.
  void SetScaling(int forcedScale, bool smooth) {
    forcedScale_ = forcedScale;
    smooth_ = smooth;
    whole_ = true;
  }
  // Where the last frame put the picture in the window's pixels.
  const PictureFit& Placed() const { return fit_; }

  // Draws what changed into the window and shows it. False when nothing on the
  // screen differed from the last frame (and nothing was shown).
  bool Show(SDL_Window* window, const Framebuffer& screen, bool mono);

 private:
  struct Target;
  void DrawRow(const Target& target, const std::uint8_t* row, int y, int x1, int x2) const;
  // Draws the smoothed picture rows showing screen rows [top, bottom); their rectangle.
  SDL_Rect DrawSmooth(SDL_Surface* target, const Framebuffer& screen, int top, int bottom);

  int forcedScale_ = 0;
  bool smooth_ = false;
  PictureFit fit_;
  SmoothScaler scaler_;
  std::array<std::uint32_t, 16> rgb_{};  // this frame's colours as 0xRRGGBB
  bool whole_ = true;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> shown_;           // the screen's pixels as last shown
  std::array<std::uint32_t, 16> shownRgb_{};  // and the colours they were shown in
  std::uint32_t mapped_[16] = {};             // those colours in the window's pixel format
  SDL_Surface* shadow_ = nullptr;             // used when the window's pixels are not drawn into directly
  std::vector<SDL_Rect> rects_;
};

}  // namespace paycalc
