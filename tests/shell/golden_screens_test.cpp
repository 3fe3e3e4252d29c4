// Every modal screen of every edition, and the printed page, against its approved
// picture in tests/golden/ (see support/golden.h for approving new ones). The other
// tests probe what each screen must show; these guard every other pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/edition.h"
#include "print/escp_page.h"
#include "shell/program.h"
#include "support/golden.h"
#include "support/headless_fixture.h"
#include "support/printer_scripted.h"

namespace paycalc {
namespace {

std::vector<std::uint8_t> BuiltLogo() {
  std::ifstream file(std::string(PAYCALC_BINARY_DIR) + "/LOGO.PIC", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// A whole session, with a snapshot at each screen that waits for keys: the start-up
// picture during the tune, the menu, the help page, the no-result message, the name
// entry and its confirmation, the form asking the grade, the ladder view beside the
// pay field, the confirmation, the tax sheet, the menu after printing and the exit
// question.
constexpr const char* Session =
    "{snap startup}{Space}{snap menu}{F1}{snap help}{Enter}"
    "{Right}{Enter}{snap no_result}{Enter}{Left}{Enter}"
    "{snap name_entry}kdyow{Enter}{snap name_confirm}{Enter}{snap form_grade}11{Enter}{snap ladder}"
    "43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}10000{Enter}50000{Enter}{snap confirmation}"
    "{Enter}{snap tax_sheet}{Ctrl-P}{snap after_print}{Esc}{snap exit_question}";

class GoldenScreens : public testing::HeadlessTest, public ::testing::WithParamInterface<Edition> {
 public:
  std::string Prefix() const { return std::string(1, EditionLetter(GetParam())) + "-"; }

  // Runs the program on the script, comparing each snapshot as it is taken.
  void RunComparing(const std::string& script, std::vector<std::uint8_t> logo) {
    SetEdition(GetParam());
    Host().SetPrinter(&printer_);
    Host().AddFile("LOGO.PIC", std::move(logo));
    Host().OnSnap([this](const std::string& name) {
      snaps_.push_back(name);
      EXPECT_TRUE(testing::ScreenMatchesGolden(Prefix() + name, Fb(), Host().MonochromeAdapter()));
    });
    Host().QueueScript(script);
    RunUntilEnd([] { EndProgram(RunProgram("")); });
  }

  ScriptedPrinter printer_;
  std::vector<std::string> snaps_;
};

TEST_P(GoldenScreens, WholeSessionAndItsPrintedPage) {
  RunComparing(Session, BuiltLogo());
  EXPECT_EQ(snaps_.size(), 12u) << "the session did not reach every screen";
  EscpInterpreter paper;
  paper.Feed(printer_.Received());
  const std::vector<EscpPage> pages = paper.TakeEjected();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(testing::MatchesGolden(Prefix() + "printed_page", testing::PagePicture(pages[0])));
}

TEST_P(GoldenScreens, DamagedPicture) {
  RunComparing("{snap damaged_picture}", std::vector<std::uint8_t>(100, 0));
  EXPECT_EQ(snaps_.size(), 1u);
}

TEST_P(GoldenScreens, MonochromeMenuAndHelp) {
  HeadlessOptions mono;
  mono.mono = true;
  Start(mono);
  RunComparing("{Space}{snap mono_menu}{F1}{snap mono_help}", BuiltLogo());
  EXPECT_EQ(snaps_.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Editions, GoldenScreens, ::testing::Values(Edition::A, Edition::B, Edition::C),
                         [](const auto& info) { return std::string(1, EditionLetter(info.param)); });

}  // namespace
}  // namespace paycalc
