// The entry of the person's data through the keyboard: what reaches the record, what
// is asked and skipped, the beeps, the timed messages and what they leave behind.
#include <vector>

#include "entry_fixture.h"
#include "pay/answer_rules.h"
#include "pay/entry.h"

namespace paycalc::testing {
namespace {

constexpr int AlertMs = 100;
constexpr int MessageMs = 20000;

TEST_F(EntryTest, GradeZeroCancelsAndAsksNothingElse) {
  EXPECT_EQ(Calculate("0{Enter}"), -1);
  EXPECT_TRUE(Person().gradeText.empty());
  EXPECT_EQ(Person().grade, 0);
  EXPECT_EQ(Host().Tones().size(), 0u);
  EXPECT_TRUE(Host().ScriptDone());
  EXPECT_NE(Pixel(400, 160), 15);  // no ladder view (its title bar is white)
}

TEST_F(EntryTest, EmptyAnswersAreAskedAgainWithoutASound) {
  Calculate("{Enter}{Enter}1{Enter}{Enter}7260{Enter}");
  EXPECT_EQ(Person().grade, 1);
  EXPECT_EQ(Person().monthlyPay, Amount(7260));
  EXPECT_EQ(Host().Tones().size(), 0u);
  EXPECT_EQ(AskedBaseline(), LayoutOf(EntryField::FamilyStatus).baseline);
}

TEST_F(EntryTest, RefusedGradesBeepShowTheMessageAndLeaveNoTrace) {
  const std::vector<std::uint8_t> clean = ShownAfter("1{Enter}");
  for (const char* grade : {"00", "12", "-1", "1."}) {
    Restart();
    Calculate(std::string(grade) + "{Enter}1{Enter}");
    EXPECT_EQ(Person().grade, 1) << grade;
    EXPECT_EQ(AlertBeeps(), 1) << grade;
    EXPECT_EQ(Host().NowMs(), AlertMs + MessageMs) << grade;
    // The message's rectangle is restored and the refused grade drawn over.
    EXPECT_TRUE(Shown() == clean) << grade;
  }
}

TEST_F(EntryTest, TimedMessagesStandOnTheirPanels) {
  struct Probe {
    const char* script;
    int inX, inY;    // inside the panel: interior 11
    int outX, outY;  // beside it: not the message
  };
  const std::vector<Probe> probes = {
      {"12{Enter}", 595, 122, 316, 122},                                    // grade range, saved from x 310
      {"1{Enter}4150{Enter}", 595, 122, 316, 122},                          // pay not on the ladder
      {"1{Enter}-5{Enter}", 512, 122, 560, 122},                            // not a number: the narrow panel
      {"1{Enter}7260{Enter}3{Enter}4{Enter}", 580, 248, 604, 248},          // too many dependants
      {"1{Enter}7260{Enter}3{Enter}2{Enter}3{Enter}", 590, 278, 610, 278},  // too many higher-rate
  };
  for (const Probe& p : probes) {
    Restart(5000);  // stops during the message's wait
    EXPECT_EQ(Calculate(p.script), 0) << p.script;
    EXPECT_EQ(Pixel(p.inX, p.inY), 11) << p.script;
    Shot("entry-message-" + std::to_string(&p - probes.data()));
    EXPECT_NE(Pixel(p.outX, p.outY), 11) << p.script;
  }
}

TEST_F(EntryTest, KeysTypedDuringAMessageWaitForTheNextField) {
  // The whole answer is already waiting while the message stands.
  Calculate("12{Enter}{burst}1{Enter}{end}");
  EXPECT_EQ(Person().grade, 1);
}

TEST_F(EntryTest, EditionCWaitsTwentyMillisecondsLonger) {
  SetEdition(Edition::C);
  EXPECT_EQ(TimedMessageMs(), 20020);
  Calculate("12{Enter}1{Enter}");
  EXPECT_EQ(Host().NowMs(), AlertMs + 20020);
  SetEdition(Edition::B);
  EXPECT_EQ(TimedMessageMs(), 20000);
}

TEST_F(EntryTest, PayOfGradeOne) {
  struct Case {
    const char* pay;
    Amount stored;
    int alertBeeps;
  };
  const std::vector<Case> cases = {
      {"7260", 7260, 0}, {"07260", 7260, 0}, {"00", 0, 0},    {"0.0", 0, 0},  {"0", 7260, 1},
      {"4150", 7260, 1}, {"7380", 7260, 1},  {"-5", 7260, 1}, {".", 7260, 1},
  };
  for (const Case& c : cases) {
    Restart();
    // A refused pay is followed by 7260.
    Calculate(std::string("1{Enter}") + c.pay + "{Enter}" + (c.alertBeeps ? "7260{Enter}" : ""));
    EXPECT_EQ(Person().monthlyPay, c.stored) << c.pay;
    EXPECT_EQ(Person().payText.Text(), AsciiText(c.alertBeeps ? "7260" : c.pay)) << c.pay;
    EXPECT_EQ(AlertBeeps(), c.alertBeeps) << c.pay;
    EXPECT_EQ(Host().NowMs(), c.alertBeeps * (AlertMs + MessageMs)) << c.pay;
    EXPECT_EQ(AskedBaseline(), LayoutOf(EntryField::FamilyStatus).baseline) << c.pay;
  }
}

TEST_F(EntryTest, LadderViewStaysUntilThePayIsAcceptedAndIsThenRestored) {
  const std::vector<std::uint8_t> accepted = ShownAfter("1{Enter}7260{Enter}");
  Restart();
  Calculate("1{Enter}4150{Enter}");
  EXPECT_EQ(Pixel(400, 160), 15);  // still the ladder view's title bar
  Restart();
  Calculate("1{Enter}4150{Enter}7260{Enter}");
  EXPECT_TRUE(Shown() == accepted);
  EXPECT_NE(Pixel(400, 160), 15);
}

TEST_F(EntryTest, AllowanceIsAskedAboveGradeFiveOnly) {
  Calculate("5{Enter}9040{Enter}");
  EXPECT_EQ(AskedBaseline(), LayoutOf(EntryField::FamilyStatus).baseline);
  EXPECT_TRUE(Person().allowanceText.empty());
  Restart();
  Calculate("6{Enter}11120{Enter}");
  EXPECT_EQ(AskedBaseline(), LayoutOf(EntryField::Allowance).baseline);
  Restart();
  Calculate("6{Enter}11120{Enter}-5{Enter}.{Enter}250.5{Enter}");
  EXPECT_EQ(AlertBeeps(), 2);
  EXPECT_EQ(Person().monthlyAllowance, Amount::Decimal(2505, 1));
  EXPECT_EQ(Person().allowanceText.Text(), AsciiText("250.5"));
}

TEST_F(EntryTest, FamilyStatusPaths) {
  struct Path {
    const char* answers;  // after grade 1 and pay 6980
    std::int16_t status, spouse;
    const char* spouseText;
    const char* dependantsText;
    const char* higherRateText;
  };
  const std::vector<Path> paths = {
      {"1{Enter}100{Enter}200{Enter}", 1, 0, "", "", ""},
      {"2{Enter}1{Enter}2{Enter}1{Enter}100{Enter}200{Enter}", 2, 1, "1", "2", "1"},
      {"2{Enter}2{Enter}0{Enter}100{Enter}200{Enter}", 2, 2, "2", "0", ""},
      {"3{Enter}3{Enter}3{Enter}100{Enter}200{Enter}", 3, 0, "", "3", "3"},
  };
  for (const Path& p : paths) {
    Restart();
    // The script ends at the confirmation, which waits for Enter or Esc.
    EXPECT_EQ(Calculate(std::string("1{Enter}6980{Enter}") + p.answers), 0) << p.answers;
    EXPECT_EQ(Person().familyStatus, p.status) << p.answers;
    EXPECT_EQ(Person().spouseCode, p.spouse) << p.answers;
    EXPECT_EQ(Person().spouseText.Text(), AsciiText(p.spouseText)) << p.answers;
    EXPECT_EQ(Person().dependantsText.Text(), AsciiText(p.dependantsText)) << p.answers;
    EXPECT_EQ(Person().higherRateText.Text(), AsciiText(p.higherRateText)) << p.answers;
    EXPECT_EQ(Person().deductionA, Amount(100)) << p.answers;
    EXPECT_EQ(Person().deductionB, Amount(200)) << p.answers;
    EXPECT_EQ(Person().deductionBEntered, Amount(200)) << p.answers;
    EXPECT_EQ(Host().Tones().size(), 0u) << p.answers;
  }
}

TEST_F(EntryTest, WrongChoiceDigitsOnlyBeep) {
  Calculate("1{Enter}6980{Enter}0{Enter}4{Enter}2{Enter}3{Enter}2{Enter}");
  EXPECT_EQ(Person().familyStatus, 2);
  EXPECT_EQ(Person().spouseCode, 2);
  EXPECT_EQ(AlertBeeps(), 3);
  EXPECT_EQ(Host().NowMs(), 3 * AlertMs);  // no message waits
  EXPECT_EQ(AskedBaseline(), LayoutOf(EntryField::Dependants).baseline);
}

TEST_F(EntryTest, ChoiceHintsAreRestoredAndTheCaptionReplacesTheDigit) {
  Calculate("1{Enter}6980{Enter}");
  EXPECT_EQ(Pixel(400, 188), 0);  // the hint window's black interior
  Restart();
  Calculate("1{Enter}6980{Enter}3{Enter}");
  // Beside the form nothing is left of the hint: the empty screen shows blue.
  const std::vector<std::uint8_t> after = Shown();
  const int w = Fb().Width();
  for (int y = 149; y <= 199; ++y)
    for (int x = 301; x <= 474; ++x) ASSERT_EQ(after[static_cast<std::size_t>(y * w + x)], 1) << x << "," << y;
  // In the form the status caption (four cells, wider than the digit) stands in
  // colour 14 where the digit was typed.
  bool captionDrawn = false;
  for (int x = 150; x < 200; ++x)
    for (int y = 165; y < 185; ++y) captionDrawn |= Pixel(x, y) == 14;
  EXPECT_TRUE(captionDrawn);
}

TEST_F(EntryTest, DependantCounts) {
  // 4 is too many; 0 skips the higher-rate count.
  Calculate("1{Enter}6980{Enter}3{Enter}4{Enter}0{Enter}");
  EXPECT_EQ(AlertBeeps(), 1);
  EXPECT_EQ(Person().dependants, Amount(0));
  EXPECT_EQ(AskedBaseline(), LayoutOf(EntryField::DeductionA).baseline);
  Restart();
  Calculate("1{Enter}6980{Enter}3{Enter}-{Enter}.{Enter}2{Enter}3{Enter}2{Enter}");
  EXPECT_EQ(AlertBeeps(), 3);
  EXPECT_EQ(Host().NowMs(), 3 * (AlertMs + MessageMs));
  EXPECT_EQ(Person().dependants, Amount(2));
  EXPECT_EQ(Person().higherRateDependants, Amount(2));
}

TEST_F(EntryTest, DeductionsAreCappedSilentlyAndKeepTheirTypedText) {
  Calculate("1{Enter}6980{Enter}1{Enter}-5{Enter}15000{Enter}.{Enter}60000{Enter}");
  EXPECT_EQ(AlertBeeps(), 2);  // only the -5 and the lone point
  EXPECT_EQ(Person().deductionA, Amount(10000));
  EXPECT_EQ(Person().deductionAText.Text(), AsciiText("15000"));
  EXPECT_EQ(Person().deductionB, Amount(50000));
  EXPECT_EQ(Person().deductionBEntered, Amount(50000));
  EXPECT_EQ(Person().deductionBText.Text(), AsciiText("60000"));
}

TEST_F(EntryTest, ScreenSavesHoldTheLargestRectangle) {
  EXPECT_EQ(ScreenSaveA().size(), Framebuffer::ImageSize(0, 0, 320, 300));
  EXPECT_GE(ScreenSaveB().size(), Framebuffer::ImageSize(320, 140, 612, 325));
  ReleaseScreenSaves();
  EXPECT_TRUE(ScreenSaveA().empty());
  EXPECT_TRUE(ScreenSaveB().empty());
}

}  // namespace
}  // namespace paycalc::testing
