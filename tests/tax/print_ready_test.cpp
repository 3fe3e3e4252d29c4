// The printer-ready check against a printer whose status follows a script.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "support/headless_fixture.h"
#include "support/printer_scripted.h"
#include "tax/printer_ready.h"

namespace paycalc {
namespace {

constexpr KeyStroke Enter{13, 28};
constexpr KeyStroke Esc{27, 1};
constexpr KeyStroke LetterA{'a', 30};

constexpr std::uint8_t Off = PrinterStatus::NotBusy;  // not selected
constexpr std::uint8_t PaperOut = PrinterStatus::Ready | PrinterStatus::OutOfPaper;
constexpr std::uint8_t IoError = PrinterStatus::Ready | PrinterStatus::IoError;
constexpr std::uint8_t OffAndPaperOut = PrinterStatus::NotBusy | PrinterStatus::OutOfPaper;

class PrinterReadyTest : public testing::HeadlessTest {
 protected:
  void Use(ScriptedPrinter printer) {
    printer_ = std::move(printer);
    Host().SetPrinter(&printer_);
    EnterGraphics();
    SetWhite();
  }
  int Beeps() { return static_cast<int>(Host().Tones().size()); }
  bool ScreenBlank() {
    for (std::uint8_t p : Fb().Pixels())
      if (p != 0) return false;
    return true;
  }
  // The prompt bar as drawn: rows 447..477 of the screen.
  std::vector<std::uint8_t> Bar() {
    const auto& px = Fb().Pixels();
    return {px.begin() + 447 * 640, px.begin() + 478 * 640};
  }
  ScriptedPrinter printer_;
};

TEST_F(PrinterReadyTest, ReadyPrinterPassesWithoutWaitBeepOrDrawing) {
  Use(ScriptedPrinter());
  EXPECT_TRUE(PrinterReady(1));
  EXPECT_EQ(printer_.StatusReads(), 1);
  EXPECT_EQ(printer_.Initialisations(), 0);
  EXPECT_EQ(Host().NowMs(), 0);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_TRUE(ScreenBlank());
}

TEST_F(PrinterReadyTest, SwitchedOffPrinterIsInitialisedThenPromptedUntilEsc) {
  Use(ScriptedPrinter({Off}));
  Host().QueueKey(Enter);
  Host().QueueKey(Esc);
  EXPECT_FALSE(PrinterReady(1));
  // Each round: 1000 ms, initialise, 2000 ms, three 100 ms beeps.
  EXPECT_EQ(printer_.Initialisations(), 2);
  EXPECT_EQ(printer_.StatusReads(), 4);
  EXPECT_EQ(Host().NowMs(), 2 * (3000 + 300));
  ASSERT_EQ(Beeps(), 6);
  for (const ToneRecord& tone : Host().Tones()) EXPECT_EQ(tone.hz, 440);
  EXPECT_EQ(Host().Tones()[0].startMs, 3000);  // the beeps come after the waits
  // The bar is white with black text, and stays after the return.
  EXPECT_EQ(Pixel(4, 447), 15);
  EXPECT_EQ(Pixel(635, 477), 15);
  int black = 0;
  for (int x = 60; x < 580; ++x)
    for (int y = 455; y < 472; ++y) black += Pixel(x, y) == 0;
  EXPECT_GT(black, 0);
}

TEST_F(PrinterReadyTest, PrinterBecomingReadyEndsThePrompt) {
  struct Case {
    std::uint8_t fault;
    int checks;  // status reads that see the fault
    int initialisations;
    int beeps;
  } cases[] = {
      {Off, 2, 1, 3},       // off, initialised, still off: prompt; Enter; ready
      {IoError, 2, 1, 3},   // an I/O error is handled as not ready
      {Off, 1, 1, 0},       // the initialisation brings it back: no prompt
      {PaperOut, 1, 0, 3},  // paper out while selected: no initialisation
  };
  for (const Case& c : cases) {
    Start(HeadlessOptions{});
    Use(ScriptedPrinter::ReadyAfter(c.checks, c.fault));
    if (c.beeps > 0) Host().QueueKey(Enter);
    EXPECT_TRUE(PrinterReady(1)) << int(c.fault);
    EXPECT_EQ(printer_.Initialisations(), c.initialisations) << int(c.fault);
    EXPECT_EQ(Beeps(), c.beeps) << int(c.fault);
  }
}

TEST_F(PrinterReadyTest, PaperOutShowsItsOwnPromptAndEscGivesUp) {
  Use(ScriptedPrinter({PaperOut}));
  Host().QueueKey(Esc);
  EXPECT_FALSE(PrinterReady(1));
  EXPECT_EQ(printer_.Initialisations(), 0);
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(Host().NowMs(), 300);
  const auto paperBar = Bar();

  Start(HeadlessOptions{});
  Use(ScriptedPrinter({OffAndPaperOut}));
  Host().QueueKey(Esc);
  EXPECT_FALSE(PrinterReady(1));
  EXPECT_EQ(printer_.Initialisations(), 1);
  EXPECT_EQ(Beeps(), 6);
  EXPECT_EQ(Bar(), paperBar) << "the paper prompt replaces the not-ready prompt";

  Start(HeadlessOptions{});
  Use(ScriptedPrinter({Off}));
  Host().QueueKey(Esc);
  EXPECT_FALSE(PrinterReady(1));
  EXPECT_NE(Bar(), paperBar) << "the not-ready prompt has its own text";
}

TEST_F(PrinterReadyTest, OtherKeysAreIgnoredWithoutASound) {
  Use(ScriptedPrinter({PaperOut}));
  Host().QueueKey(LetterA);
  Host().QueueKey(KeyStroke{0, 59});  // F1
  Host().QueueKey(Esc);
  EXPECT_FALSE(PrinterReady(1));
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(printer_.StatusReads(), 1);
}

TEST_F(PrinterReadyTest, EscWithKeysWaitingBehindItIsNotGivingUp) {
  Use(ScriptedPrinter::ReadyAfter(1, PaperOut));
  Host().PressNow(Esc);
  Host().PressNow(LetterA);
  Host().QueueKey(Enter);
  EXPECT_TRUE(PrinterReady(1));
  EXPECT_EQ(Beeps(), 3);

  // The last Esc of a burst has nothing behind it: that one gives up.
  Start(HeadlessOptions{});
  Use(ScriptedPrinter({PaperOut}));
  Host().PressNow(LetterA);
  Host().PressNow(Esc);
  EXPECT_FALSE(PrinterReady(1));
}

}  // namespace
}  // namespace paycalc
