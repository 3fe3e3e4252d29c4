// What the window should show: the headless host's screens for the same keys, and
// those screens placed in a window of any size as the window host places them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/edition.h"
#include "graphics/window_fit.h"

namespace paycalc::e2e {

struct Step {
  std::vector<std::string> xKeys;  // xdotool key names
  std::string scriptKeys;          // the same keys in a key script
  bool clockShown;                 // the header clock runs on this screen
};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::vector<std::uint8_t> colours;  // the screen's colour numbers (headless pictures)
  std::array<std::uint32_t, 16> palette{};
  // Where the screen's picture lies in this one, and the screen's size.
  PictureFit placed{1, 0, 0, 640, 480};
  int screenWidth = 640, screenHeight = 480;
};

// The window title's start, by which the tests find the window.
inline constexpr const char* WindowTitle = "Pay and tax calculator";

// The headless run of the same steps, pictured at each step; printed bytes go to
// printed when given.
std::vector<Picture> HeadlessPictures(Edition edition, const std::vector<Step>& steps,
                                      std::vector<std::uint8_t>* printed = nullptr);

// The screen as a window of width x height shows it: on black, at the place and
// scale the window host chooses (with --scale forcedScale, when not 0).
Picture InWindow(const Picture& screen, int width, int height, int forcedScale = 0);

// The pixels that differ (-1 when the sizes do); leaves out the header's clock
// where it runs, at its place in expected.
int Differences(const Picture& window, const Picture& expected, bool clockShown);

// Writes a picture into the build folder for looking at when a comparison fails.
void Save(const Picture& p, const std::string& name);

}  // namespace paycalc::e2e
