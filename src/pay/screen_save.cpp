/*
 * Sizes, frees, fills and draws back the two session buffers, leaving the pixel work to
 * Framebuffer.
 */
#include "pay/screen_save.h"

#include "platform/platform.h"

namespace paycalc {

void AllocateScreenSaves() {
  const std::size_t size = Framebuffer::ImageSize(0, 0, 320, 300);
  ScreenSaveA().assign(size, 0);
  ScreenSaveB().assign(size, 0);
}

void ReleaseScreenSaves() {
  // Swapping with an empty temporary lets go of the memory; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(ScreenSaveA());
  std::vector<std::uint8_t>().swap(ScreenSaveB());
}

void SaveScreenRect(std::vector<std::uint8_t>& buffer, int x1, int y1, int x2, int y2) {
  Screen().GetImage(x1, y1, x2, y2, buffer);
}

void RestoreScreenRect(const std::vector<std::uint8_t>& buffer, int x, int y) { Screen().PutImage(x, y, buffer); }

}  // namespace paycalc
