/*
 * Encodes a palette picture as PNG in memory, then writes it to a file; a screenshot is turned
 * into such a picture first.
 */
#include "platform/screenshot.h"

#include <cerrno>
#include <cstdio>

#include "print/png_encode.h"

namespace paycalc {

Outcome WriteIndexedPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
                        const std::vector<std::uint32_t>& palette) {
  const std::vector<std::uint8_t> png = EncodeIndexedPng(width, height, pixels, palette);
  // Checked before fopen, which would empty a file already at path.
  if (png.empty()) return Failure{ENOMEM};
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return Failure{errno};
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  const int error = written ? 0 : errno;
  // fclose writes out what is still buffered, so a full disk may show here first. An earlier
  // fwrite error was saved before it and wins.
  if (std::fclose(file) != 0 && written) return Failure{errno};
  return OutcomeOf(error);
}

Outcome WriteScreenshot(const std::string& path, const Framebuffer& screen, bool mono) {
  const IndexedPicture picture = ScreenPicture(screen, mono);
  return WriteIndexedPng(path, picture.width, picture.height, picture.pixels, picture.palette);
}

}  // namespace paycalc
