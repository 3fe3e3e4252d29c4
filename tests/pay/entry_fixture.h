// Runs the entry dialogue and the calculation flow on a headless host from key
// scripts, on a screen set up as the main screen leaves it (colour 0 shown blue).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/edition.h"
#include "display/display.h"
#include "editor/edit_line.h"
#include "pay/calculation_flow.h"
#include "pay/person_record.h"
#include "pay/screen_save.h"
#include "support/headless_fixture.h"
#include "tax/tax_sheet_screen.h"

namespace paycalc::testing {

class EntryTest : public HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetEdition(Edition::A);
    Prepare();
  }
  void TearDown() override {
    SetEdition(Edition::A);
    HeadlessTest::TearDown();
  }

  // A fresh host (with a limit on virtual time when stopAtMs > 0, so that a run
  // stops while a timed message is on the screen) and a reset record.
  void Restart(std::int64_t stopAtMs = 0) {
    HeadlessOptions options;
    if (stopAtMs > 0) options.virtualTimeLimitMs = stopAtMs;
    Start(options);
    Prepare();
  }

  // Menu item 1 typed from the grade on; gives -1 when the flow returned, 0 when the
  // script ran out while the program waited for a key.
  int Calculate(const std::string& script) {
    Host().QueueScript(script);
    return RunUntilEnd([] { RunPayCalculation(ShowTaxSheet); });
  }
  int LastResult(const std::string& script) {
    Host().QueueScript(script);
    return RunUntilEnd([] { ShowLastResult(ShowTaxSheet); });
  }

  int Tones(int hz) {
    int count = 0;
    for (const ToneRecord& tone : Host().Tones()) count += tone.hz == hz;
    return count;
  }
  int AlertBeeps() { return Tones(440); }
  int ShortBeeps() { return Tones(1500); }

  // The baseline of the field the editor is waiting in.
  int AskedBaseline() const { return CurrentEditor().y; }

  // The screen as it looks: colour 0 shows as the background colour.
  std::vector<std::uint8_t> Shown() {
    std::vector<std::uint8_t> pixels = Fb().Pixels();
    for (auto& p : pixels)
      if (p == 0) p = Fb().Background();
    return pixels;
  }

  // What a run of `script` from a fresh screen looks like at its end.
  std::vector<std::uint8_t> ShownAfter(const std::string& script) {
    Restart();
    Calculate(script);
    return Shown();
  }

 private:
  void Prepare() {
    EnterGraphics();
    SetBackgroundColour(1);
    AllocateScreenSaves();
    ResetPersonRecord();
  }
};

}  // namespace paycalc::testing
