/*
 * Runs the program on a headless host to get the screens a set of keys should give, then works out
 * how those screens look in a window and counts the pixels that differ. HeadlessPictures yields
 * unscaled screens with colour numbers and a palette; InWindow scales one onto black and records
 * its place; Differences uses that place to find the clock. Save writes either kind as a PNG.
 */
#include "e2e/headless_pictures.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "graphics/smooth_scale.h"
#include "graphics/window_fit.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "shell/program.h"
#include "support/printer_scripted.h"

namespace paycalc::e2e {

std::vector<Picture> HeadlessPictures(Edition edition, const std::vector<Step>& steps,
                                      std::vector<std::uint8_t>* printed) {
  HeadlessOptions options;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  options.startDate = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
  options.startTime = {local.tm_hour, local.tm_min, local.tm_sec, 0};
  options.fileDir = PAYCALC_APP_DIR;
  HeadlessHost host(options);
  ScriptedPrinter printer;
  host.SetPrinter(&printer);
  std::string script;
  // Each step's keys are followed by a snap, so pictures come back in step order. The name x is
  // ignored by the callback.
  for (const Step& step : steps) script += step.scriptKeys + "{snap x}";
  host.QueueScript(script);
  std::vector<Picture> pictures;
  host.OnSnap([&](const std::string&) {
    const int width = host.Screen().Width(), height = host.Screen().Height();
    Picture p{width, height, {}, host.Screen().Pixels(), {}, PictureFit{1, 0, 0, width, height}, width, height};
    for (std::uint8_t i = 0; i < 16; ++i) p.palette[i] = ShownColour(host.Screen(), false, i);
    for (std::uint8_t pixel : p.colours) p.rgb.push_back(p.palette[pixel & 15]);
    pictures.push_back(std::move(p));
  });
  SetEdition(edition);
  InstallHost(&host);
  // ProgramEnd is swallowed so that the host is uninstalled before it goes out of scope and the
  // pictures taken so far are returned.
  try {
    RunProgram("");
  } catch (const ProgramEnd&) {
  }
  InstallHost(nullptr);
  if (printed) *printed = printer.Received();
  return pictures;
}

Picture InWindow(const Picture& screen, int width, int height, int forcedScale) {
  const PictureFit fit = FitPicture(width, height, screen.width, screen.height, forcedScale, false);
  // colours and palette stay empty, so a result can't be scaled smoothly again.
  Picture out{width,        height,       std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0),
              {},           {},           fit,
              screen.width, screen.height};
  // With width 1000, top 160 and left 180, the picture starts at index 160180. Rows below step by
  // the window's width, not the picture's.
  std::uint32_t* origin = out.rgb.data() + static_cast<std::ptrdiff_t>(fit.top) * width + fit.left;
  // A positive scale repeats whole pixels: at 2, columns 0 and 1 both read screen column 0.
  // Otherwise the scaler blends from colours and palette, which screen must then hold.
  if (fit.scale > 0) {
    for (int y = 0; y < fit.height; ++y) {
      for (int x = 0; x < fit.width; ++x) {
        origin[static_cast<std::ptrdiff_t>(y) * width + x] =
            screen.rgb[static_cast<std::size_t>(y / fit.scale) * screen.width + x / fit.scale];
      }
    }
  } else {
    SmoothScaler scaler;
    scaler.Resize(screen.width, screen.height, fit.width, fit.height);
    scaler.Draw(screen.colours.data(), screen.palette, origin, width, 0, fit.height);
  }
  return out;
}

int Differences(const Picture& window, const Picture& expected, bool clockShown) {
  if (window.width != expected.width || window.height != expected.height) return -1;
  // The clock's place (x 250..440, y 4..32 on the screen) in the expected picture.
  const PictureFit& fit = expected.placed;
  const auto across = [&](int x) { return fit.left + x * fit.width / expected.screenWidth; };
  const auto down = [&](int y) { return fit.top + y * fit.height / expected.screenHeight; };
  int differences = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      // The edges get a pixel's margin for scaling. For a 640x480 screen shown at 1280x960 from
      // 0,0, this skips x 499..882 and y 7..66.
      if (clockShown && y >= down(4) - 1 && y <= down(33) && x >= across(250) - 1 && x <= across(441)) continue;
      const std::size_t i = static_cast<std::size_t>(y) * expected.width + x;
      differences += window.rgb[i] != expected.rgb[i];
    }
  }
  return differences;
}

void Save(const Picture& p, const std::string& name) {
  // Indexed when every colour is a palette colour, as the screens are; else the
  // nearest of up to 256 colours seen is good enough to look at.
  std::vector<std::uint32_t> palette;
  std::map<std::uint32_t, std::uint8_t> index;
  std::vector<std::uint8_t> indices;
  indices.reserve(p.rgb.size());
  for (std::uint32_t rgb : p.rgb) {
    auto found = index.find(rgb);
    // Indices are bytes, so the palette stops at 256 entries; any further new colour takes index
    // 0, the first pixel's colour.
    if (found == index.end() && palette.size() < 256) {
      found = index.emplace(rgb, static_cast<std::uint8_t>(palette.size())).first;
      palette.push_back(rgb);
    }
    indices.push_back(found == index.end() ? 0 : found->second);
  }
  (void)WriteIndexedPng(std::string(PAYCALC_BINARY_DIR) + "/" + name + ".png", p.width, p.height, indices, palette);
}

}  // namespace paycalc::e2e
