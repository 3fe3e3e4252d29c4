// Random keys through every screen of every edition: the program must not crash or
// write past any text's capacity (this suite also runs under the sanitizers), and
// must still end normally through the exit question afterwards.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/amount_format.h"
#include "common/edition.h"
#include "display/display.h"
#include "pay/ladder.h"
#include "pay/person_record.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "support/headless_fixture.h"

namespace paycalc {
namespace {

// Keys a user might press anywhere, weighted towards what the screens act on.
std::string RandomKey(std::mt19937& random) {
  static const std::vector<std::pair<int, std::vector<std::string>>> Groups = {
      {40, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {14, {"{Enter}"}},
      {8, {"{Backspace}"}},
      {5, {"{Esc}"}},
      {5, {"{Space}"}},
      {10, {"a", "k", "d", "Q", "u", "j", "h", "'", ";", "[", "-", ".", "/", "="}},
      {5, {"{Left}", "{Right}", "{Up}", "{Down}", "{KP4}", "{KP6}"}},
      {3, {"{F1}", "{F2}", "{F10}"}},
      {3, {"{Ctrl-P}", "{Ctrl-A}"}},
      {3, {"{Alt-Q}", "{Alt-X}", "{Alt-Z}"}},
      {2, {"`"}},
      {2, {"{Tab}", "{Home}", "{Del}"}},
  };
  int total = 0;
  for (const auto& group : Groups) total += group.first;
  int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
  for (const auto& [weight, keys] : Groups) {
    if (pick < weight) return keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
    pick -= weight;
  }
  return "{Enter}";
}

// The answer that the field the form is asking for accepts, judged from what the
// record holds so far ("" when every field is answered).
std::string AcceptedAnswer() {
  const PersonRecord& p = Person();
  const int status = p.statusText.Text().empty() ? 0 : p.statusText.Text()[0] - '0';
  if (p.grade < 1 || p.grade > 11) return "0";
  if (p.payText.Text().empty()) {
    const ShortText lowestRung = FormatAmount(LadderRungs(p.grade)[0], 0, 0);
    return std::string(lowestRung.view().begin(), lowestRung.view().end());
  }
  if (p.grade > 5 && p.allowanceText.Text().empty()) return "0";
  if (status == 0) return "1";
  if (status == 2 && p.spouseText.Text().empty()) return "1";
  if (status != 1 && p.dependantsText.Text().empty()) return "0";
  if (p.deductionAText.Text().empty()) return "0";
  if (p.deductionBText.Text().empty()) return "0";
  return "";
}

class Soak : public testing::HeadlessTest, public ::testing::WithParamInterface<Edition> {
 public:
  // The main menu waits with its clock running in the header (colour 0 on grey).
  bool MainMenuShown() {
    for (int y = 12; y <= 26; ++y)
      for (int x = 262; x <= 420; ++x)
        if (Pixel(x, y) == 0 && Pixel(x, 6) == 7) return true;
    return false;
  }
  bool ExitQuestionShown() { return Pixel(320, 125) == 14 && Pixel(320, 200) == 6 && Pixel(170, 113) == 7; }

  void CheckCapacities() {
    ASSERT_LE(PersonName().size(), PersonNameCapacity);
    ASSERT_LE(StatusText().size(), 135u);
    ASSERT_GE(MenuItem(), 1);
    ASSERT_LE(MenuItem(), 3);
  }
};

TEST_P(Soak, TenThousandRandomKeysThenTheExitQuestion) {
  SetEdition(GetParam());
  Host().AddFile("LOGO.PIC", std::vector<std::uint8_t>(9008, 0x55));
  std::mt19937 random(20011119u + static_cast<unsigned>(EditionIndex(GetParam())));
  std::string script = "{Space}";
  for (int i = 0; i < 10000; ++i) script += RandomKey(random) + "{snap check}";
  script += "{snap leave}";
  Host().QueueScript(script);

  int rounds = 0;
  int checks = 0;
  Host().OnSnap([&](const std::string& name) {
    CheckCapacities();
    if (name == "check") {
      // The random keys wander through every screen but must not end the run: the
      // exit question is always answered with Enter (back to the menu).
      ++checks;
      if (ExitQuestionShown()) Host().PressNow(KeyStroke{13, 28});
      return;
    }
    // Find the way out: answer what is asked until the menu, then Esc twice.
    if (++rounds == 400) Shot(std::string("soak-lost-") + EditionLetter(GetParam()));
    ASSERT_LT(rounds, 400) << "the program did not find its way back to the menu";
    std::string keys;
    if (ExitQuestionShown() || MainMenuShown()) {
      keys = "{Esc}";
    } else {
      for (int i = 0; i < 140; ++i) keys += "{Backspace}";
      keys += AcceptedAnswer() + "{Enter}";
    }
    Host().QueueScript(keys + "{snap leave}");
  });
  const int ended = RunUntilEnd([] { RunProgram(""); });
  EXPECT_EQ(checks, 10000) << "the run ended before the random keys were used up";
  EXPECT_EQ(ended, -1) << "the run did not end through the exit question";
  CheckCapacities();
}

INSTANTIATE_TEST_SUITE_P(Editions, Soak, ::testing::Values(Edition::A, Edition::B, Edition::C),
                         [](const auto& info) { return std::string(1, EditionLetter(info.param)); });

}  // namespace
}  // namespace paycalc
