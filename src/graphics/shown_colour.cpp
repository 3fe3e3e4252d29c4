/*
 * Turns one colour number into RGB, masking palette lookups to the table's sixteen entries.
 */
#include "graphics/shown_colour.h"

namespace paycalc {

std::uint32_t ShownColour(const Framebuffer& screen, bool mono, std::uint8_t pixel) {
  if (mono) return pixel ? 0xFFFFFF : 0x000000;
  if (pixel == 0) return VgaPalette[screen.Background() & 15];
  return VgaPalette[pixel & 15];
}

}  // namespace paycalc
