// What a colour number looks like on the screen, for presentation and screenshots.
#pragma once

#include <cstdint>

#include "graphics/framebuffer.h"

namespace paycalc {

// The RGB picture a screen shows (0xRRGGBB per pixel): colour 0 as the background
// colour register says; monochrome screens show 0 black and anything else white.
std::uint32_t ShownColour(const Framebuffer& screen, bool mono, std::uint8_t pixel);

}  // namespace paycalc
