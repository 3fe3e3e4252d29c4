// The real window host under a virtual X server, driven by real key events, shows
// the same pixels as a headless run of the same keys.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "common/edition.h"
#include "e2e/headless_pictures.h"
#include "e2e/program_run.h"
#include "e2e/x_session.h"

namespace paycalc::e2e {
namespace {

struct Scenario {
  const char* name;
  std::vector<Step> steps;
  bool prints;
};

// Typed one key at a time, as a user types.
Step Typed(const std::string& text) {
  Step step{{}, "", false};
  for (char c : text) {
    if (c == '\n') {
      step.xKeys.push_back("Return");
      step.scriptKeys += "{Enter}";
    } else {
      step.xKeys.push_back(std::string(1, c));
      step.scriptKeys += c;
    }
  }
  return step;
}

const Scenario Scenarios[] = {
    {"MenuAndExitQuestion",
     {{{"space"}, "{Space}", true}, {{"Right", "KP_6"}, "{Right}{KP6}", true}, {{"Escape"}, "{Esc}", false}},
     false},
    {"WholeCalculationAndPrintout",
     {{{"space"}, "{Space}", true},
      {{"Return"}, "{Enter}", false},                    // the name window
      Typed("kdyow\n"),                                  // a name on the Thai layout, then its confirmation
      Typed("\n"),                                       // the empty form asks the grade
      Typed("11\n"),                                     // the ladder view beside the pay field
      Typed("43050\n5600\n2\n1\n2\n1\n10000\n50000\n"),  // the confirmation
      {{"Return"}, "{Enter}", false},                    // the tax sheet with its blinking hint
      {{"ctrl+p"}, "{Ctrl-P}", true}},                   // printed: back in the menu
     true},
};

class WindowHost : public ::testing::TestWithParam<std::tuple<Edition, int>> {};

TEST_P(WindowHost, ShowsTheHeadlessPixelsForTheSameKeys) {
  if (!CommandExists("Xvfb") || !CommandExists("xdotool") || !CommandExists("xwd")) {
    GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  }
  const Edition edition = std::get<0>(GetParam());
  const Scenario& scenario = Scenarios[std::get<1>(GetParam())];
  const std::vector<Step>& steps = scenario.steps;
  std::vector<std::uint8_t> printedHeadless;
  const std::vector<Picture> expected = HeadlessPictures(edition, steps, &printedHeadless);
  ASSERT_EQ(expected.size(), steps.size());

  XSession x;
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const std::string letter(1, static_cast<char>('a' + EditionIndex(edition)));
  const std::string stream = FreshFolder(std::string("window-") + scenario.name + "-" + letter) + "/printer.prn";
  const std::string program = std::string(PAYCALC_APP_DIR) + "/paycalc_" + letter;
  const pid_t pid = x.Start({program, "--scale", "1", "--printer", "file:" + stream}, PAYCALC_APP_DIR);
  ASSERT_GT(pid, 0);
  const std::string window = x.FindWindow(WindowTitle);
  ASSERT_FALSE(window.empty()) << "the window did not open; the program said: " << ReadText(x.ErrorLog());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    x.Keys(window, steps[i].xKeys);
    // The program takes a key when it next looks (the tune after each note, the tax
    // sheet once per blink), so the window is looked at until it shows the screen
    // or time runs out. Looking costs an xwd; it is done soon after the keys and
    // then every 100 ms, so a step waits only as long as the program takes.
    Picture shown;
    int differences = -1;
    // The bound is for a program that never gets there; a busy machine only makes it slower.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int look = 0; differences != 0 && std::chrono::steady_clock::now() < deadline; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(look == 0 ? 30 : 100));
      shown.rgb = x.Capture(window, shown.width, shown.height);
      ASSERT_EQ(shown.width, expected[i].width) << "step " << i;
      ASSERT_EQ(shown.height, expected[i].height) << "step " << i;
      differences = Differences(shown, expected[i], steps[i].clockShown);
    }
    EXPECT_EQ(differences, 0) << "step " << i;
    if (differences != 0) {
      const std::string name = std::string("e2e-") + scenario.name + "-" + letter + "-step" + std::to_string(i);
      Save(shown, name + "-actual");
      Save(expected[i], name + "-expected");
    }
  }
  x.Keys(window, {"Escape", "Escape"});
  EXPECT_EQ(XSession::Wait(pid, 30000), 0);
  if (scenario.prints) {
    const std::string printed = ReadText(stream);
    EXPECT_FALSE(printed.empty());
    EXPECT_TRUE(printed == std::string(printedHeadless.begin(), printedHeadless.end()))
        << "the window's printout differs from the headless one";
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowHost,
                         ::testing::Combine(::testing::Values(Edition::A, Edition::B, Edition::C),
                                            ::testing::Values(0, 1)),
                         [](const auto& info) {
                           return std::string(Scenarios[std::get<1>(info.param)].name) + "_" +
                                  EditionLetter(std::get<0>(info.param));
                         });

}  // namespace
}  // namespace paycalc::e2e
