// The tax sheet screen's keys and the printed page, end to end through the
// headless host and a scripted printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "common/edition.h"
#include "display/display.h"
#include "display/text.h"
#include "print/escp_page.h"
#include "sheet_persons.h"
#include "shell/shell_state.h"
#include "support/headless_fixture.h"
#include "support/printer_scripted.h"
#include "tax/print_texts.h"
#include "tax/printer_channel.h"
#include "tax/tax_sheet_screen.h"

namespace paycalc {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr KeyStroke Enter{13, 28};
constexpr KeyStroke CtrlP{16, 25};
constexpr KeyStroke AltQ{0, 16};
constexpr KeyStroke Esc{27, 1};
constexpr KeyStroke Space{' ', 57};

// A bitmap of the screen's size: 1 where a pixel prints.
using Ink = std::vector<std::uint8_t>;

Ink InkOf(const Framebuffer& screen) {
  Ink ink(screen.Pixels().size());
  std::transform(screen.Pixels().begin(), screen.Pixels().end(), ink.begin(), [](std::uint8_t p) { return p != 0; });
  return ink;
}

// A small decoder of exactly the page this screen sends, written apart from the
// encoder: the framing, then one line feed per band with an optional image.
Ink DecodePage(const Bytes& s, int width, int height, std::string& fault) {
  Ink ink(static_cast<std::size_t>(width) * height);
  const Bytes head{27, 74, 180, 27, 85, 1, 27, 108, 2};
  const Bytes tail{27, 50, 27, 108, 0, 27, 60, 12};
  if (s.size() < head.size() + tail.size() || !std::equal(head.begin(), head.end(), s.begin()) ||
      !std::equal(tail.begin(), tail.end(), s.end() - static_cast<long>(tail.size()))) {
    fault = "framing";
    return ink;
  }
  std::size_t i = head.size();
  const std::size_t end = s.size() - tail.size();
  for (int band = 0; i < end; ++band) {
    if (s[i] == 27) {
      const Bytes image{27, 51, 16, 27, 42, 38};
      if (!std::equal(image.begin(), image.end(), s.begin() + static_cast<long>(i))) {
        fault = "band head";
        return ink;
      }
      const int n = s[i + 6] + 256 * s[i + 7];
      i += 8;
      for (int x = 0; x < n; ++x, i += 3) {
        if (s[i + 2] != 0) fault = "lowest pins";
        for (int j = 0; j < 8; ++j) {
          // Pixel j lights pins 2j and 2j+1 of the first 16.
          const int pins = j < 4 ? (s[i] >> (6 - 2 * j)) & 3 : (s[i + 1] >> (6 - 2 * (j - 4))) & 3;
          if (pins == 1 || pins == 2) fault = "half a pixel";
          if (pins == 3) ink[static_cast<std::size_t>(8 * band + j) * width + x] = 1;
        }
      }
    }
    if (s[i++] != 10) {
      fault = "line feed";
      return ink;
    }
    if (band >= 60) fault = "too many bands";
  }
  return ink;
}

class TaxSheetScreen : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetEdition(Edition::A);
    Host().SetPrinter(&printer_);
    EnterGraphics();
    OpenPrinterChannel();
    SetBackgroundColour(1);
    PersonName() = AsciiText("Somchai Jaidee");
    Person() = testing::MakePerson(testing::GradeElevenPerson);
  }
  void TearDown() override {
    SetEdition(Edition::A);
    HeadlessTest::TearDown();
  }
  // Runs the screen; false when it ended the program.
  int Show() {
    return RunUntilEnd([] { ShowTaxSheet(); });
  }
  ScriptedPrinter printer_;
};

TEST_F(TaxSheetScreen, EnterIsTakenOnlyAtTheEndOfTheCycleAndPrintsNothing) {
  Host().QueueKey(Enter);
  EXPECT_EQ(Show(), -1);
  EXPECT_EQ(Host().NowMs(), 10000);
  EXPECT_TRUE(printer_.Received().empty());
  EXPECT_EQ(printer_.StatusReads(), 0);
  // The hint vanished into the light-cyan bar (its outline and filled inset); the
  // sheet stays.
  for (int x = 262; x <= 623; ++x) ASSERT_EQ(Pixel(x, 445), 11) << x;
  for (int y = 447; y <= 468; ++y)
    for (int x = 265; x <= 620; ++x) ASSERT_EQ(Pixel(x, y), 11) << x << "," << y;
  EXPECT_EQ(Fb().Background(), 1);
  EXPECT_EQ(Fb().DrawColour(), 15);
}

TEST_F(TaxSheetScreen, OtherKeysAreDroppedOnePerCycle) {
  Host().QueueKey(Esc);
  Host().QueueKey(Space);
  Host().QueueKey(Enter);
  EXPECT_EQ(Show(), -1);
  EXPECT_EQ(Host().NowMs(), 30000);
  EXPECT_TRUE(printer_.Received().empty());
}

TEST_F(TaxSheetScreen, AltQPrintsOneCycleLaterThanCtrlP) {
  Host().QueueKey(CtrlP);
  EXPECT_EQ(Show(), -1);
  const Bytes byCtrlP = printer_.Received();
  EXPECT_FALSE(byCtrlP.empty());
  EXPECT_EQ(Host().NowMs(), 10000);  // a ready printer adds no wait

  Start(HeadlessOptions{});
  ScriptedPrinter second;
  Host().SetPrinter(&second);
  EnterGraphics();
  SetBackgroundColour(1);
  Person() = testing::MakePerson(testing::GradeElevenPerson);
  Host().QueueKey(AltQ);
  EXPECT_EQ(Show(), -1);
  EXPECT_EQ(Host().NowMs(), 20000);
  EXPECT_EQ(second.Received(), byCtrlP);
}

TEST_F(TaxSheetScreen, EscAtThePrinterPromptSendsNothing) {
  ScriptedPrinter off({PrinterStatus::NotBusy});
  Host().SetPrinter(&off);
  Host().QueueKey(CtrlP);
  Host().QueueKey(Esc);
  EXPECT_EQ(Show(), -1);
  EXPECT_TRUE(off.Received().empty());
  EXPECT_EQ(Fb().Background(), 1);  // the sheet's screen, not the print layout
  EXPECT_EQ(Pixel(300, 300), 1);
}

TEST_F(TaxSheetScreen, PrintedPageIsTheLayoutDotForDot) {
  Host().QueueKey(CtrlP);
  ASSERT_EQ(Show(), -1);
  Shot("tax-sheet-print-layout");
  EXPECT_EQ(Fb().Background(), 0);
  const Ink screen = InkOf(Fb());
  EXPECT_GT(std::count(screen.begin(), screen.end(), 1), 5000);

  // Channel writes frame the image: ESC J 180, ESC U 1 first, the form feed last.
  const auto& pieces = printer_.Pieces();
  ASSERT_GE(pieces.size(), 4u);
  EXPECT_TRUE(pieces[0].channel && pieces[0].count == 3);
  EXPECT_TRUE(pieces[1].channel && pieces[1].count == 3);
  EXPECT_TRUE(pieces.back().channel && pieces.back().count == 1);
  EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [](const auto& p) { return p.channel; }), 3);
  EXPECT_EQ(pieces.size(), 3u + 1 + 60 + 1);  // margin, sixty bands, closing commands

  std::string fault;
  const Ink decoded = DecodePage(printer_.Received(), 640, 480, fault);
  EXPECT_EQ(fault, "");
  EXPECT_TRUE(decoded == screen) << "the decoded page differs from the screen";

  // The renderer's page: every printed pixel two dots, one above the other, 1/90
  // inch across from the 0.2 inch margin; an empty band moves the paper by the line
  // spacing the printer has then (1/6 inch until the first printed band).
  EscpInterpreter paper;
  paper.Feed(printer_.Received());
  std::vector<EscpPage> pages = paper.TakeEjected();
  ASSERT_EQ(pages.size(), 1u);
  std::vector<EscpDot> expected;
  int y = 720, spacing = 120;
  for (int band = 0; band < 60; ++band) {
    bool printed = false;
    for (int x = 1; x < 640; ++x)
      for (int j = 0; j < 8; ++j) printed |= screen[(8 * band + j) * 640 + x] != 0;
    if (printed) spacing = 64;
    for (int x = 0; x < 640 && printed; ++x)
      for (int j = 0; j < 8; ++j)
        if (screen[(8 * band + j) * 640 + x]) {
          expected.push_back({144 + 8 * x, y + 8 * j});
          expected.push_back({144 + 8 * x, y + 8 * j + 4});
        }
    y += spacing;
  }
  auto order = [](const EscpDot& a, const EscpDot& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
  std::vector<EscpDot> got = pages[0].dots;
  std::sort(got.begin(), got.end(), order);
  std::sort(expected.begin(), expected.end(), order);
  EXPECT_TRUE(got == expected) << got.size() << " dots against " << expected.size();
}

TEST_F(TaxSheetScreen, PrintingTheSamePersonTwiceGivesTheSamePage) {
  Host().QueueKey(CtrlP);
  ASSERT_EQ(Show(), -1);
  const Bytes first = printer_.Received();
  // As the last-result choice shows the person again: deductionB restored.
  Person().deductionB = Person().deductionBEntered;
  ScriptedPrinter again;
  Host().SetPrinter(&again);
  SetBackgroundColour(1);
  ClearScreen();
  Host().QueueKey(CtrlP);
  ASSERT_EQ(Show(), -1);
  EXPECT_EQ(again.Received(), first);
}

// A staff list's page is the one Ctrl-P prints, drawn from the person and name it
// is given: the dialogue's own person and name are left as they were.
TEST_F(TaxSheetScreen, PageFromArgumentsIsTheDialoguesAndLeavesItsPersonAlone) {
  const PersonRecord given = Person();
  const ShortText givenName = PersonName();
  Host().QueueKey(CtrlP);
  ASSERT_EQ(Show(), -1);
  const Bytes dialogue = printer_.Received();

  PersonRecord other = testing::MakePerson(testing::GradeElevenPerson);
  other.monthlyAllowance = 0;
  Person() = other;
  PersonName() = AsciiText("someone else");
  const PersonRecord before = Person();
  Bytes page;
  AppendSheetPrintout(given, givenName, page);
  EXPECT_EQ(page, dialogue);
  EXPECT_EQ(PersonName(), AsciiText("someone else"));
  EXPECT_EQ(Person().monthlyAllowance, before.monthlyAllowance);
  EXPECT_EQ(Person().fundTotalText, before.fundTotalText);
  EXPECT_EQ(Person().deductionB, before.deductionB);
}

TEST_F(TaxSheetScreen, FailedWriteEndsTheRunWithItsErrorNumber) {
  struct Case {
    int after;  // channel writes that succeed first
    std::size_t received;
  } cases[] = {{0, 0}, {1, 3}};
  for (const Case& c : cases) {
    ScriptedPrinter failing;
    failing.FailWritesWith(EIO, c.after);
    Host().SetPrinter(&failing);
    Host().QueueKey(CtrlP);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Show(), EIO);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(failing.Received().size(), c.received);
  }
}

TEST_F(TaxSheetScreen, FundNoteByEdition) {
  struct Case {
    Edition edition;
    int noteX;  // where the note's text starts, 0: no note
  } cases[] = {{Edition::A, 405}, {Edition::B, 396}, {Edition::C, 0}};
  for (const Case& c : cases) {
    Start(HeadlessOptions{});
    ScriptedPrinter printer;
    Host().SetPrinter(&printer);
    EnterGraphics();
    SetEdition(c.edition);
    Person() = testing::MakePerson(testing::GradeOnePerson);
    PersonName() = AsciiText("A");
    Host().QueueKey(CtrlP);
    ASSERT_EQ(Show(), -1);
    // The band of the name and the note, right of the name: exactly the note's text
    // (lead, the fund total's text, unit) drawn in white at its x, and nothing else.
    HeadlessHost reference;
    InstallHost(&reference);
    InitDisplay();
    ClearScreen();
    SetWhite();
    if (c.noteX != 0)
      DrawText(c.noteX, 48,
               texts::FundNoteLead[EditionIndex(c.edition)] + Person().fundTotalText + texts::FundNoteUnit);
    InstallHost(&Host());
    int differing = 0;
    for (int y = 30; y < 66; ++y)
      for (int x = 200; x < 640; ++x) differing += Pixel(x, y) != reference.Screen().GetPixel(x, y);
    EXPECT_EQ(differing, 0) << EditionLetter(c.edition);
  }
}

}  // namespace
}  // namespace paycalc
