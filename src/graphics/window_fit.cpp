#include "graphics/window_fit.h"

#include <algorithm>

namespace paycalc {

PictureFit FitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight, int forcedScale,
                      bool smooth) {
  areaWidth = std::max(areaWidth, 1);
  areaHeight = std::max(areaHeight, 1);
  pictureWidth = std::max(pictureWidth, 1);
  pictureHeight = std::max(pictureHeight, 1);
  const auto centred = [&](int scale, int width, int height) {
    return PictureFit{scale, (areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
  };
  int whole = std::min(areaWidth / pictureWidth, areaHeight / pictureHeight);
  if (!smooth && whole >= 1) {
    if (forcedScale > 0) whole = std::min(whole, forcedScale);
    return centred(whole, pictureWidth * whole, pictureHeight * whole);
  }
  // As wide as the area, unless that makes it too tall. Widths and heights in
  // 64 bits: a 4K area times a picture side is well past 16 bits but not 32.
  long long width = areaWidth;
  long long height = width * pictureHeight / pictureWidth;
  if (height > areaHeight) {
    height = areaHeight;
    width = height * pictureWidth / pictureHeight;
  }
  width = std::max(width, 1LL);
  height = std::max(height, 1LL);
  // A smooth fit that lands on a whole factor is drawn as one: the same pixels, cheaper.
  if (width % pictureWidth == 0 && width / pictureWidth * pictureHeight == height) {
    return centred(static_cast<int>(width / pictureWidth), static_cast<int>(width), static_cast<int>(height));
  }
  return centred(0, static_cast<int>(width), static_cast<int>(height));
}

int DefaultWindowScale(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight, int frameWidth,
                       int frameHeight) {
  const int across = (usableWidth - frameWidth) / std::max(pictureWidth, 1);
  const int down = (usableHeight - frameHeight) / std::max(pictureHeight, 1);
  return std::max(1, std::min(across, down));
}

}  // namespace paycalc
