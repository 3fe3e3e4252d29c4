/*
 * Copies the screen's pixels and gives them a matching palette, reducing them to 0 and 1 for mono.
 */
#include "graphics/screen_picture.h"

namespace paycalc {

IndexedPicture ScreenPicture(const Framebuffer& screen, bool mono) {
  IndexedPicture picture{screen.Width(), screen.Height(), screen.Pixels(), {}};
  if (mono) {
    for (std::uint8_t& pixel : picture.pixels) pixel = pixel ? 1 : 0;
    picture.palette = {0x000000, 0xFFFFFF};
  } else {
    picture.palette.assign(VgaPalette.begin(), VgaPalette.end());
    // The mask keeps the index within the sixteen entries.
    picture.palette[0] = VgaPalette[screen.Background() & 15];
  }
  return picture;
}

}  // namespace paycalc
