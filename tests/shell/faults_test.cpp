// Whole runs meeting faults: the window closed in any screen, and a printer write
// that fails in the middle of a page.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/edition.h"
#include "platform/printer/printer_pages.h"
#include "shell/program.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

// Keys from start-up to a grade-11 person's tax sheet.
constexpr const char* ToTaxSheet =
    "{Space}{Enter}abc{Enter}{Enter}11{Enter}43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}"
    "10000{Enter}50000{Enter}{Enter}";

// Fixture for runs of the whole program in edition A, with a LOGO.PIC of 9008 zero bytes among the
// host's files.
class WholeRun : public testing::HeadlessTest {
 public:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetEdition(Edition::A);
    Host().AddFile("LOGO.PIC", std::vector<std::uint8_t>(9008, 0));
  }
  int Run(const std::string& keys) {
    Host().QueueScript(keys);
    // What RunProgram returns goes through EndProgram, so a normal finish and an early end both
    // come back as an exit code.
    return RunUntilEnd([] { EndProgram(RunProgram("")); });
  }
};

// One case of ClosedWindow: keys lead from start-up to the screen, and name becomes part of the
// test's name, so it must be unique and free of spaces.
struct Screen {
  const char* name;
  const char* keys;
};

class ClosedWindow : public WholeRun, public ::testing::WithParamInterface<Screen> {};

TEST_P(ClosedWindow, EndsTheProgramWithCodeZero) {
  // With empty keys the close comes first, during the start-up tune. The trailing 1 and Enter are
  // bait: they must still be queued when the run ends.
  EXPECT_EQ(Run(std::string(GetParam().keys) + "{close}1{Enter}"), 0) << GetParam().name;
  EXPECT_FALSE(Host().ScriptDone()) << "the keys after the close must never be typed";
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, ClosedWindow,
    ::testing::Values(Screen{"StartUpTune", ""}, Screen{"MainMenu", "{Space}"}, Screen{"ExitQuestion", "{Space}{Esc}"},
                      Screen{"Help", "{Space}{F1}"}, Screen{"NameEntry", "{Space}{Enter}ab"},
                      Screen{"NameConfirmation", "{Space}{Enter}ab{Enter}"},
                      Screen{"Grade", "{Space}{Enter}ab{Enter}{Enter}1"},
                      Screen{"PayWithLadder", "{Space}{Enter}ab{Enter}{Enter}11{Enter}"},
                      Screen{"TimedMessage", "{Space}{Enter}ab{Enter}{Enter}12{Enter}{wait 1000}"},
                      Screen{"Confirmation", "{Space}{Enter}{Enter}3{Enter}7380{Enter}1{Enter}0{Enter}0{Enter}"},
                      Screen{"TaxSheet", ToTaxSheet}, Screen{"NoResult", "{Space}{Right}{Enter}"}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer behind which a channel write fails from a given one on, as a full disk
// or an unplugged cable would.
class FailingPrinter final : public PrinterPort {
 public:
  // Holds inner by reference, so inner must outlive this object.
  FailingPrinter(PrinterPort& inner, int failFrom) : inner_(inner), failFrom_(failFrom) {}
  std::uint8_t Status() override { return inner_.Status(); }
  std::uint8_t Initialise() override { return inner_.Initialise(); }
  void PrintBytes(const std::uint8_t* bytes, std::size_t count) override { inner_.PrintBytes(bytes, count); }
  int Write(const std::uint8_t* bytes, std::size_t count) override {
    // The count goes up before the comparison: with failFrom 5, writes 1 to 4 reach inner_, while
    // the fifth and later ones return ENOSPC without passing on a byte.
    if (++writes_ >= failFrom_) return ENOSPC;
    return inner_.Write(bytes, count);
  }

 private:
  PrinterPort& inner_;
  int failFrom_;
  int writes_ = 0;
};

TEST_F(WholeRun, AWriteFailingInTheSecondPageEndsWithItsErrorNumberAndKeepsTheFirst) {
  const std::filesystem::path dir = std::filesystem::path(PAYCALC_BINARY_DIR) / "fault-pages";
  // Clears pages left by an earlier run, which could otherwise satisfy the file checks below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  PdfPagePrinter pages((dir / "page").string());
  FailingPrinter printer(pages, 5);  // a page is three channel writes: the fifth is in page 2
  Host().SetPrinter(&printer);
  ::testing::internal::CaptureStderr();
  // The first Ctrl-P prints page 1 with writes 1 to 3; the second fails at write 5. The two Esc
  // keys at the end must stay unread.
  const int code = Run(std::string(ToTaxSheet) + "{Ctrl-P}{Right}{Enter}{Ctrl-P}{Esc}{Esc}");
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, ENOSPC);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
  // The page cut off midway must not be listed as written.
  ASSERT_EQ(pages.PagesWritten().size(), 1u);
  std::ifstream pdf(pages.PagesWritten()[0] + ".pdf", std::ios::binary);
  std::stringstream text;
  text << pdf.rdbuf();
  EXPECT_NE(text.str().rfind("%%EOF"), std::string::npos) << "the first page is not a whole PDF";
  EXPECT_TRUE(std::filesystem::exists(pages.PagesWritten()[0] + ".png"));
  EXPECT_FALSE(Host().ScriptDone()) << "the run went on after the failed write";
}

}  // namespace
}  // namespace paycalc
