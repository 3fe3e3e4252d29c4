// The window on screens and in sizes of every kind: it opens wholly on the screen,
// and whatever size it is given the picture stays centred on black, sharp at a
// whole scale where one fits and smoothly scaled in proportion where none does;
// full screen and back leaves it as it was, with no window manager to help.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

#include "e2e/headless_pictures.h"
#include "e2e/program_run.h"
#include "e2e/x_session.h"
#include "graphics/window_fit.h"

namespace paycalc::e2e {
namespace {

bool HaveTools() { return CommandExists("Xvfb") && CommandExists("xdotool") && CommandExists("xwd"); }

// The main menu: the screen the window is looked at in.
const std::vector<Step> ToMenu = {{{"space"}, "{Space}", true}};

struct Started {
  pid_t pid = -1;
  std::string window;
};

Started StartInMenu(XSession& x, const std::vector<std::string>& extraArgs = {}) {
  std::vector<std::string> argv = {std::string(PAYCALC_APP_DIR) + "/paycalc_a"};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  Started started;
  started.pid = x.Start(argv, PAYCALC_APP_DIR);
  started.window = x.FindWindow(WindowTitle);
  if (!started.window.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x.Keys(started.window, ToMenu[0].xKeys);
  }
  return started;
}

// Looks at the window until it shows expected (the program redraws when it next
// looks at its events) or time runs out; the differences left.
int ShownDifferences(XSession& x, const std::string& window, const Picture& expected, const std::string& name) {
  Picture shown;
  int differences = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // only for a hang
  while (differences != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    shown.rgb = x.Capture(window, shown.width, shown.height);
    differences = Differences(shown, expected, true);
  }
  if (differences != 0) {
    Save(shown, "e2e-" + name + "-actual");
    Save(expected, "e2e-" + name + "-expected");
  }
  return differences;
}

TEST(WindowSize, OpensWhollyOnASmallLaptopScreen) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  XSession x("1366x768x24");
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const Started started = StartInMenu(x);
  ASSERT_FALSE(started.window.empty()) << "the window did not open: " << ReadText(x.ErrorLog());
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_TRUE(x.Geometry(started.window, left, top, width, height));
  EXPECT_GE(left, 0);
  EXPECT_GE(top, 0);
  EXPECT_LE(left + width, 1366);
  EXPECT_LE(top + height, 768);
  EXPECT_EQ(width, 640) << "2x would be taller than the screen; 1x is the largest whole scale that fits";
  EXPECT_EQ(height, 480);
}

// --scale 3 on a laptop screen would open the window off the screen: it opens at the
// largest scale that fits, with one line saying so. The sound goes through the
// system's sound library as on a desktop; with no sound card that is at most one
// line of the program's own, never the library's.
TEST(WindowSize, AScaleTooLargeIsLoweredWithOneLineAndNoSoundLibraryNoise) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  XSession x("1366x768x24");
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const std::size_t earlier = ReadText(x.ErrorLog()).size();  // the log of the display may hold older runs
  const pid_t pid =
      x.Start({std::string(PAYCALC_APP_DIR) + "/paycalc_a", "--scale", "3"}, PAYCALC_APP_DIR, {"SDL_AUDIODRIVER=alsa"});
  const std::string window = x.FindWindow(WindowTitle);
  ASSERT_FALSE(window.empty()) << "the window did not open: " << ReadText(x.ErrorLog());
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_TRUE(x.Geometry(window, left, top, width, height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  x.Keys(window, {"space"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  x.Keys(window, {"Escape", "Escape"});
  EXPECT_EQ(XSession::Wait(pid, 10000), 0);
  const std::string log = ReadText(x.ErrorLog()).substr(earlier);
  EXPECT_NE(log.find("paycalc_a: scale 3 does not fit the screen (1366x768): the window opens at scale 1\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("ALSA"), std::string::npos) << log;
  long lines = std::count(log.begin(), log.end(), '\n');
  EXPECT_LE(lines, 2) << log;  // the scale, and the sound device when there is none
}

TEST(WindowSize, OpensAtTheLargestWholeScaleThatFits) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  XSession x("2560x1600x24");
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const Started started = StartInMenu(x);
  ASSERT_FALSE(started.window.empty()) << "the window did not open: " << ReadText(x.ErrorLog());
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_TRUE(x.Geometry(started.window, left, top, width, height));
  EXPECT_EQ(width, 640 * 3);
  EXPECT_EQ(height, 480 * 3);
}

struct Resize {
  int width, height;
  int forcedScale;  // --scale N given, or 0
};

struct ResizeCase {
  const char* name;
  std::vector<Resize> sizes;  // one after the other, in one window
};
void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }

class WindowResized : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(WindowResized, ShowsThePictureCentredSharpAndInProportion) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  const std::vector<Picture> menu = HeadlessPictures(Edition::A, ToMenu);
  ASSERT_EQ(menu.size(), 1u);
  XSession x("2000x1600x24");
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const int forced = GetParam().sizes.front().forcedScale;
  const Started started =
      StartInMenu(x, forced ? std::vector<std::string>{"--scale", std::to_string(forced)} : std::vector<std::string>{});
  ASSERT_FALSE(started.window.empty()) << "the window did not open: " << ReadText(x.ErrorLog());
  for (const Resize& size : GetParam().sizes) {
    x.Place(started.window, 0, 0, size.width, size.height);
    const Picture expected = InWindow(menu[0], size.width, size.height, size.forcedScale);
    const std::string name = "resized-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    EXPECT_EQ(ShownDifferences(x, started.window, expected, name), 0) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowResized,
                         ::testing::Values(
                             // Whole scales: exact, centred on black, also when the window is much wider or taller.
                             ResizeCase{"Whole", {{1280, 960, 0}, {1500, 1000, 0}, {1950, 1500, 0}, {700, 1500, 0}}},
                             // Smaller than the screen: smoothly, in proportion.
                             ResizeCase{"Smooth", {{500, 300, 0}, {320, 400, 0}, {1000, 240, 0}, {161, 121, 0}}},
                             // A forced scale stays as it is in a larger window.
                             ResizeCase{"Forced", {{1280, 960, 1}, {1950, 1500, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSize, FullScreenAndBackWithoutAWindowManager) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  const std::vector<Picture> menu = HeadlessPictures(Edition::A, ToMenu);
  ASSERT_EQ(menu.size(), 1u);
  XSession x("1366x768x24");
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const Started started = StartInMenu(x);
  ASSERT_FALSE(started.window.empty()) << "the window did not open: " << ReadText(x.ErrorLog());
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_TRUE(x.Geometry(started.window, left, top, width, height));

  x.Keys(started.window, {"F11"});
  EXPECT_EQ(ShownDifferences(x, started.window, InWindow(menu[0], 1366, 768), "fullscreen"), 0);
  int fullLeft = -1, fullTop = -1, fullWidth = 0, fullHeight = 0;
  ASSERT_TRUE(x.Geometry(started.window, fullLeft, fullTop, fullWidth, fullHeight));
  EXPECT_EQ(std::vector<int>({fullLeft, fullTop, fullWidth, fullHeight}), std::vector<int>({0, 0, 1366, 768}));

  x.Keys(started.window, {"F11"});
  EXPECT_EQ(ShownDifferences(x, started.window, menu[0], "fullscreen-left"), 0)
      << "the picture is back in the window's top left corner";
  int backLeft = -1, backTop = -1, backWidth = 0, backHeight = 0;
  ASSERT_TRUE(x.Geometry(started.window, backLeft, backTop, backWidth, backHeight));
  EXPECT_EQ(std::vector<int>({backLeft, backTop, backWidth, backHeight}), std::vector<int>({left, top, width, height}));
}

}  // namespace
}  // namespace paycalc::e2e
