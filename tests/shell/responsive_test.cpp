// The responsive timing against the reference timing, whole runs on the virtual
// clock: each wait that holds the user up ends as soon as a key is waiting, and
// nothing else changes (the screen, the tones, the printer's bytes).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/edition.h"
#include "shell/program.h"
#include "support/headless_fixture.h"
#include "support/printer_scripted.h"

namespace paycalc {
namespace {

// From the menu (after the whole tune) to the confirmation of a grade-1 person, so
// that the next Enter shows the tax sheet.
constexpr const char* ToConfirmation = "{wait 70000}{Enter}{Enter}1{Enter}7260{Enter}1{Enter}0{Enter}0{Enter}";
constexpr std::uint8_t Off = PrinterStatus::NoAnswer;

struct Outcome {
  std::map<std::string, std::int64_t> snapMs;
  std::vector<std::uint8_t> screen;
  std::vector<std::pair<int, std::int64_t>> tones;  // hz and length, in order
  std::vector<std::uint8_t> printed;
  int initialisations = 0;
};

struct WaitCase {
  const char* name;
  std::string keys;  // ends in {snap to}; an earlier {snap from} marks the start
  std::vector<std::uint8_t> printerStatuses;
  bool printerIsDevice;
  std::int64_t referenceMs;  // from "from" (or the start) to "to"
  std::int64_t responsiveMs;
  bool sameTones;  // false where the cut note of the tune is the difference
};

class Responsive : public testing::HeadlessTest, public ::testing::WithParamInterface<WaitCase> {
 public:
  Outcome RunWith(bool responsive) {
    const WaitCase& c = GetParam();
    Start(HeadlessOptions{});
    SetEdition(Edition::A);
    Host().AddFile("LOGO.PIC", std::vector<std::uint8_t>(9008, 0));
    ScriptedPrinter printer(c.printerStatuses);
    printer.ActAsDevice(c.printerIsDevice);
    Host().SetPrinter(&printer);
    Host().SetPauses(PausePolicy{responsive});
    Outcome run;
    Host().OnSnap([&](const std::string& name) { run.snapMs[name] = Host().NowMs(); });
    Host().QueueScript(c.keys);
    RunUntilEnd([] { EndProgram(RunProgram("")); });
    run.screen = WithoutClock(Fb().Pixels());
    for (const ToneRecord& tone : Host().Tones()) run.tones.emplace_back(tone.hz, tone.ms);
    run.printed = printer.Received();
    run.initialisations = printer.Initialisations();
    Host().SetPrinter(nullptr);
    return run;
  }
  // The menu's clock shows the time of day, which is what the responsive timing
  // changes; the rest of the screen must be the same.
  static std::vector<std::uint8_t> WithoutClock(std::vector<std::uint8_t> pixels) {
    constexpr int Width = 640;
    for (int y = 0; y < 40; ++y) {
      for (int x = 256; x < 392; ++x) pixels[static_cast<std::size_t>(y * Width + x)] = 0;
    }
    return pixels;
  }
  static std::int64_t Span(const Outcome& run) {
    const auto from = run.snapMs.find("from");
    return run.snapMs.at("to") - (from == run.snapMs.end() ? 0 : from->second);
  }
};

TEST_P(Responsive, SavesOnlyTheWaitedTime) {
  const WaitCase& c = GetParam();
  const Outcome reference = RunWith(false);
  const Outcome responsive = RunWith(true);
  EXPECT_EQ(Span(reference), c.referenceMs);
  EXPECT_EQ(Span(responsive), c.responsiveMs);
  EXPECT_TRUE(reference.screen == responsive.screen) << "the screens differ";
  EXPECT_EQ(reference.printed, responsive.printed);
  EXPECT_EQ(reference.initialisations, responsive.initialisations);
  if (c.sameTones) {
    EXPECT_EQ(reference.tones, responsive.tones);
  }
}

// A sheet cycle is 10000 ms; an alert beep 100 ms; the message 20000 ms; the first
// note of the tune 2333 ms with its gap; the port's settling pauses 3000 ms.
INSTANTIATE_TEST_SUITE_P(
    EveryWait, Responsive,
    ::testing::Values(
        // A whole clerk's entry from the start: the tune stopped, one wrong pay, the
        // sheet left with Enter, back at the menu.
        WaitCase{"WrongPayAndSheetLeftWithEnter",
                 "{Space}{Enter}{Enter}1{Enter}4150{Enter}7260{Enter}1{Enter}0{Enter}0{Enter}{Enter}{Enter}{snap to}",
                 {},
                 false,
                 2333 + 100 + 20000 + 10000,
                 100,
                 false},
        // The key's {wait} counts from the program's first look at the keyboard: at the
        // end of the first note in the reference, at once in the responsive timing.
        WaitCase{"TuneStoppedByAKey", "{wait 1000}{Space}{snap to}", {}, false, 2333 + 2333, 1000, false},
        WaitCase{"TimedMessageEndsWithTheNextKey",
                 "{wait 70000}{Enter}{Enter}1{Enter}{snap from}4150{Enter}7260{Enter}{snap to}",
                 {},
                 false,
                 100 + 20000,
                 100,
                 true},
        WaitCase{"KeyLaterInTheMessage",
                 "{wait 70000}{Enter}{Enter}1{Enter}{snap from}4150{Enter}{wait 3000}7260{Enter}{snap to}",
                 {},
                 false,
                 100 + 20000 + 3000,
                 100 + 3000,
                 true},
        WaitCase{"SheetLeftWithEnter",
                 std::string(ToConfirmation) + "{snap from}{Enter}{Enter}{snap to}",
                 {},
                 false,
                 10000,
                 0,
                 true},
        WaitCase{"SheetPrintedWithCtrlP",
                 std::string(ToConfirmation) + "{snap from}{Enter}{Ctrl-P}{snap to}",
                 {},
                 false,
                 10000,
                 0,
                 true},
        WaitCase{"OtherKeyDroppedThenEnter",
                 std::string(ToConfirmation) + "{snap from}{Enter}{Space}{Enter}{snap to}",
                 {},
                 false,
                 20000,
                 0,
                 true},
        WaitCase{"AltQPrintsAfterItsZeroByte",
                 std::string(ToConfirmation) + "{snap from}{Enter}{Alt-Q}{snap to}",
                 {},
                 false,
                 20000,
                 0,
                 true},
        WaitCase{"PrinterOffThenOnThroughASpooler",
                 std::string(ToConfirmation) + "{snap from}{Enter}{Ctrl-P}{Enter}{snap to}",
                 {Off, Off, PrinterStatus::Ready},
                 false,
                 10000 + 3000 + 300,
                 300,
                 true},
        WaitCase{"PrinterOffThenOnAtADevice",
                 std::string(ToConfirmation) + "{snap from}{Enter}{Ctrl-P}{Enter}{snap to}",
                 {Off, Off, PrinterStatus::Ready},
                 true,
                 10000 + 3000 + 300,
                 3000 + 300,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace paycalc
