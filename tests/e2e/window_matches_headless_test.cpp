// The real window host under a virtual X server, driven by real key events, shows
// the same pixels as a headless run of the same keys.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "e2e/x_session.h"
#include "platform/edition.h"
#include "platform/headless_host.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "shell/program.h"

namespace paycalc::e2e {
namespace {

struct Step {
  std::vector<std::string> xKeys;  // xdotool key names
  std::string scriptKeys;          // the same keys in a key script
  bool clockShown;                 // the header clock runs on this screen
};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
};

// The headless run of the same steps, pictured at each step.
std::vector<Picture> HeadlessPictures(Edition edition, const std::vector<Step>& steps) {
  HeadlessOptions options;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  options.startDate = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
  options.startTime = {local.tm_hour, local.tm_min, local.tm_sec, 0};
  options.fileDir = PAYCALC_APP_DIR;
  HeadlessHost host(options);
  std::string script;
  for (const Step& step : steps) script += step.scriptKeys + "{snap x}";
  host.QueueScript(script);
  std::vector<Picture> pictures;
  host.OnSnap([&](const std::string&) {
    Picture p{host.Screen().Width(), host.Screen().Height(), {}};
    for (std::uint8_t pixel : host.Screen().Pixels()) p.rgb.push_back(ShownColour(host.Screen(), false, pixel));
    pictures.push_back(std::move(p));
  });
  SetEdition(edition);
  InstallHost(&host);
  try {
    RunProgram("");
  } catch (const ProgramEnd&) {
  }
  InstallHost(nullptr);
  return pictures;
}

// Pixels that differ, leaving out the header's clock where it runs.
int Differences(const Picture& window, const Picture& headless, bool clockShown) {
  int differences = 0;
  for (int y = 0; y < headless.height; ++y) {
    for (int x = 0; x < headless.width; ++x) {
      if (clockShown && y >= 4 && y <= 32 && x >= 250 && x <= 440) continue;
      const std::size_t i = static_cast<std::size_t>(y) * headless.width + x;
      differences += window.rgb[i] != headless.rgb[i];
    }
  }
  return differences;
}

// Writes a picture for looking at when a comparison fails (every colour shown is
// one of the 16 palette colours).
void Save(const Picture& p, const std::string& name) {
  std::vector<std::uint8_t> indices;
  for (std::uint32_t rgb : p.rgb) {
    std::uint8_t index = 0;
    for (std::uint8_t i = 0; i < 16; ++i)
      if (VgaPalette[i] == rgb) index = i;
    indices.push_back(index);
  }
  WriteIndexedPng(std::string(PAYCALC_BINARY_DIR) + "/" + name + ".png", p.width, p.height, indices,
                  std::vector<std::uint32_t>(VgaPalette.begin(), VgaPalette.end()));
}

class WindowHost : public ::testing::TestWithParam<Edition> {};

TEST_P(WindowHost, ShowsTheHeadlessPixelsForTheSameKeys) {
  if (!CommandExists("Xvfb") || !CommandExists("xdotool") || !CommandExists("xwd")) {
    GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  }
  const Edition edition = GetParam();
  const std::vector<Step> steps = {
      {{"space"}, "{Space}", true},
      {{"Right", "KP_6"}, "{Right}{KP6}", true},
      {{"Escape"}, "{Esc}", false},
  };
  const std::vector<Picture> expected = HeadlessPictures(edition, steps);
  ASSERT_EQ(expected.size(), steps.size());

  XSession x;
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const std::string program = std::string(PAYCALC_APP_DIR) + "/paycalc_" +
                              static_cast<char>('a' + EditionIndex(edition));
  const pid_t pid = x.Start({program, "--scale", "1"}, PAYCALC_APP_DIR);
  ASSERT_GT(pid, 0);
  const std::string window = x.FindWindow("paycalc");
  ASSERT_FALSE(window.empty()) << "the window did not open";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    x.Keys(window, steps[i].xKeys);
    // The program takes a key when it next looks (the tune looks after each note),
    // so the window is looked at until it shows the screen or time runs out.
    Picture shown;
    int differences = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (differences != 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      shown.rgb = x.Capture(window, shown.width, shown.height);
      ASSERT_EQ(shown.width, expected[i].width) << "step " << i;
      ASSERT_EQ(shown.height, expected[i].height) << "step " << i;
      differences = Differences(shown, expected[i], steps[i].clockShown);
    }
    EXPECT_EQ(differences, 0) << "step " << i;
    if (differences != 0) {
      const std::string name = std::string("e2e-") + EditionLetter(edition) + "-step" + std::to_string(i);
      Save(shown, name + "-actual");
      Save(expected[i], name + "-expected");
    }
  }
  x.Keys(window, {"Escape"});
  EXPECT_EQ(XSession::Wait(pid, 10000), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowHost, ::testing::Values(Edition::A, Edition::B, Edition::C),
                         [](const auto& info) { return std::string(1, EditionLetter(info.param)); });

}  // namespace
}  // namespace paycalc::e2e
