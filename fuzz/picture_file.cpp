// Feeds arbitrary bytes to the picture reader as a picture file: it must draw and
// return, or stop with an I/O error, and never read past the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/display.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "widgets/picture.h"

using namespace paycalc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  HeadlessOptions options;
  options.mono = (data[0] & 1) != 0;
  HeadlessHost host(options);
  InstallHost(&host);
  InitDisplay();
  // The first bytes choose the position; the rest is the file.
  const int x = static_cast<std::int8_t>(data[1]) * 8 + (data[2] & 7);
  const int y = static_cast<std::int8_t>(data[3]) * 4;
  host.AddFile("FUZZ.PIC", std::vector<std::uint8_t>(data + 4, data + size));
  host.AddFile(LogoFileName, std::vector<std::uint8_t>(data + 4, data + size));
  try {
    CheckLogoFile();
    DrawPicture(x, y, "FUZZ.PIC", static_cast<std::uint8_t>(data[0] >> 4));
  } catch (const ProgramEnd&) {
  }
  InstallHost(nullptr);
  return 0;
}
