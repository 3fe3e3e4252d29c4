// Pictures of the screen and other indexed pictures kept as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "graphics/framebuffer.h"
#include "graphics/screen_picture.h"
#include "graphics/shown_colour.h"

namespace paycalc {

// Writes an 8-bit palette PNG; a failure has the error number of the failed write.
Outcome WriteIndexedPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
                        const std::vector<std::uint32_t>& palette);

// The screen written as a PNG file.
Outcome WriteScreenshot(const std::string& path, const Framebuffer& screen, bool mono);

}  // namespace paycalc
