// Runs EditLine on a headless host from a key script and reports what it did.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/text.h"
#include "editor/edit_cursor.h"
#include "editor/edit_line.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "support/codes.h"

namespace paycalc {

#ifdef PAYCALC_BINARY_DIR
inline constexpr const char* ArtifactDir = PAYCALC_BINARY_DIR;
#else
inline constexpr const char* ArtifactDir = ".";
#endif

struct FieldSpec {
  EditMode mode = EditMode::FreeText;
  int x = 193;
  int y = 219;
  int rightLimit = 393;
  std::size_t capacity = 135;
  std::uint8_t colour = 14;
};

// The name field and the number fields the system uses.
inline constexpr FieldSpec NameField{EditMode::FreeText, 193, 219, 393, 135, 14};
inline constexpr FieldSpec GradeField{EditMode::Number, 140, 79, 156, ShortTextCapacity, 15};
inline constexpr FieldSpec OneCellField{EditMode::Number, 140, 100, 148, ShortTextCapacity, 15};

class EditLineTest : public testing::Test {
 protected:
  void SetUp() override { Restart(); }

  // A fresh screen, key queue and tone log, and an emptied text.
  void Restart() {
    host = std::make_unique<HeadlessHost>();
    InstallHost(host.get());
    text = Codes({'o', 'l', 'd'});
  }

  // Types the script into a field. When the script runs out before Enter the run
  // ends where the field waits for its next key, with the cursor still shown.
  void Type(const FieldSpec& field, const std::string& script) {
    host->QueueScript(script);
    SetColor(field.colour);
    returned = false;
    try {
      EditLine(field.mode, field.x, field.y, field.rightLimit, text, field.capacity);
      returned = true;
    } catch (const ProgramEnd&) {
    }
  }

  int Beeps() {
    int count = 0;
    for (const ToneRecord& tone : host->Tones()) {
      EXPECT_EQ(tone.hz, 1500);
      EXPECT_EQ(tone.ms, 50);
      ++count;
    }
    return count;
  }

  int X() const { return CurrentEditor().x; }

  // The picture that `draw` makes on a fresh screen.
  std::vector<std::uint8_t> Picture(const std::function<void()>& draw) {
    HeadlessHost reference;
    InstallHost(&reference);
    draw();
    std::vector<std::uint8_t> pixels = reference.Screen().Pixels();
    InstallHost(host.get());
    return pixels;
  }

  // Draws codes as the editor echoes them, each after the one before it.
  static void Echo(int x, int y, std::initializer_list<std::uint8_t> codes) {
    std::uint8_t previous = 32;
    for (auto c : codes) {
      DrawGlyph(c, previous, x, y);
      x += CellWidth;
      previous = c;
    }
  }

  // Compares the screen with a picture; on a difference names the first pixel that
  // differs and writes both screens as PNGs into the build folder.
  testing::AssertionResult ScreenIs(const std::vector<std::uint8_t>& expected) {
    const Framebuffer& screen = host->Screen();
    const std::vector<std::uint8_t>& actual = screen.Pixels();
    if (actual == expected) return testing::AssertionSuccess();
    std::size_t first = 0, differing = 0;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
      if (actual[i] == expected[i]) continue;
      if (differing++ == 0) first = i;
    }
    const std::string name =
        std::string(ArtifactDir) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::vector<std::uint32_t> palette(VgaPalette.begin(), VgaPalette.end());
    // Pictures to look at beside the failure; one that cannot be written is no further failure.
    (void)WriteIndexedPng(name + "-actual.png", screen.Width(), screen.Height(), actual, palette);
    (void)WriteIndexedPng(name + "-expected.png", screen.Width(), screen.Height(), expected, palette);
    const int w = screen.Width();
    return testing::AssertionFailure() << differing << " pixels differ, first at (" << first % w << ", " << first / w
                                       << "): " << int{actual[first]} << " instead of " << int{expected[first]};
  }

  std::unique_ptr<HeadlessHost> host;
  ShortText text;  // holds old codes before each run: EditLine must empty it
  bool returned = false;
};

}  // namespace paycalc
