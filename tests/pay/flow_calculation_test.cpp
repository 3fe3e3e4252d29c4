// Menu items 1 and 2 through the keyboard: the confirmation, the tax sheet, the
// last result and the no-result message.
#include "entry_fixture.h"
#include "pay/answer_rules.h"
#include "pay/entry.h"
#include "tax/tax_figures.h"

namespace paycalc::testing {
namespace {

// Grade 11 at 43050, allowance 5600, married to an earning spouse, two children of
// whom one in education, both deductions at their caps: the sheet's worked example.
constexpr const char* GradeEleven =
    "11{Enter}43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}10000{Enter}50000{Enter}";
// Grade 1 at 6980, married to an earning spouse, deduction B 30000 (halved on the sheet).
constexpr const char* SharedDeduction = "1{Enter}6980{Enter}2{Enter}1{Enter}0{Enter}0{Enter}30000{Enter}";

TEST_F(EntryTest, EnterAtTheConfirmationShowsTheSheetInEveryEdition) {
  struct Expected {
    Edition edition;
    Amount monthlyTax;
  };
  for (const Expected& e : {Expected{Edition::A, 3026}, Expected{Edition::B, 3026}, Expected{Edition::C, 3158}}) {
    Restart();
    SetEdition(e.edition);
    // Enter confirms; the second Enter leaves the tax sheet.
    EXPECT_EQ(Calculate(std::string(GradeEleven) + "{Enter}{Enter}"), -1);
    EXPECT_EQ(Person().monthlyTax, e.monthlyTax);
    EXPECT_EQ(Person().deductionB, Amount(25000));  // halved by the sheet
    EXPECT_EQ(Person().deductionBEntered, Amount(50000));
    EXPECT_EQ(Pixel(615, 95), 11);  // the sheet's title bar
    EXPECT_EQ(Host().Tones().size(), 0u);
  }
}

TEST_F(EntryTest, ConfirmationIgnoresOtherKeysSilently) {
  EXPECT_EQ(Calculate(std::string(SharedDeduction) + "a{Space}{F1}{Up}5"), 0);
  Shot("entry-confirmation");
  EXPECT_EQ(Host().Tones().size(), 0u);
  EXPECT_EQ(Person().monthlyPay, Amount(6980));  // still waiting at the confirmation
  EXPECT_NE(Pixel(615, 95), 11);
}

TEST_F(EntryTest, EscAtTheConfirmationStartsAgainFromAnEmptyRecord) {
  EXPECT_EQ(Calculate(std::string(SharedDeduction) + "{Esc}"), 0);
  EXPECT_EQ(AskedBaseline(), LayoutOf(EntryField::Grade).baseline);
  EXPECT_EQ(Person().monthlyPay, Amount(0));
  EXPECT_TRUE(Person().payText.empty());
  EXPECT_EQ(Person().spouseCode, 0);
  Restart();
  EXPECT_EQ(Calculate(std::string(SharedDeduction) + "{Esc}" + GradeEleven + "{Enter}{Enter}"), -1);
  EXPECT_EQ(Person().grade, 11);
  EXPECT_EQ(Person().monthlyTax, Amount(3026));
}

TEST_F(EntryTest, LastResultBeforeAnyPersonShowsTheNoResultMessage) {
  EXPECT_EQ(LastResult("{Esc}{Space}a{F1}"), 0);  // only Enter leaves it
  Shot("no-result-message");
  EXPECT_EQ(AlertBeeps(), 1);
  EXPECT_EQ(Pixel(200, 240), 13);  // the window's interior
  EXPECT_EQ(Pixel(185, 145), 14);  // the message bar
  Restart();
  EXPECT_EQ(LastResult("{Enter}"), -1);
}

TEST_F(EntryTest, LastResultShowsThePersonWithDeductionBAsEntered) {
  ASSERT_EQ(Calculate(std::string(SharedDeduction) + "{Enter}{Enter}"), -1);
  EXPECT_EQ(Person().deductionB, Amount(15000));
  for (int showing = 0; showing < 2; ++showing) {
    ClearScreen();  // as the main screen does between the menu's choices
    EXPECT_EQ(LastResult("{Enter}"), -1);
    // Halved once from the amount entered, not again from the last showing.
    EXPECT_EQ(Person().deductionB, Amount(15000));
  }
  EXPECT_EQ(AlertBeeps(), 0);
  EXPECT_EQ(Pixel(615, 95), 11);
  EXPECT_NE(Pixel(150, 355), 14);  // the shorter form panel: no prompt bar under it
}

TEST_F(EntryTest, LastResultAfterACancelledGradeHasNothingToShow) {
  ASSERT_EQ(Calculate(std::string(SharedDeduction) + "{Enter}{Enter}"), -1);
  ASSERT_EQ(Calculate("0{Enter}"), -1);
  EXPECT_EQ(LastResult("{Enter}"), -1);
  EXPECT_EQ(AlertBeeps(), 1);
  EXPECT_EQ(Pixel(200, 240), 13);
}

TEST_F(EntryTest, APersonPaidZeroReachesTheSheetButNotTheLastResult) {
  ASSERT_EQ(Calculate("1{Enter}00{Enter}1{Enter}0{Enter}0{Enter}{Enter}{Enter}"), -1);
  EXPECT_EQ(Person().payText.Text(), AsciiText("00"));
  EXPECT_EQ(Pixel(615, 95), 11);
  EXPECT_EQ(LastResult("{Enter}"), -1);
  EXPECT_EQ(AlertBeeps(), 1);
}

}  // namespace
}  // namespace paycalc::testing
