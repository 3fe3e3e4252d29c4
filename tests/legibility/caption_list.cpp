// Every fixed Thai text the program shows, with its name, cells and meaning:
//   caption_list               one caption a line: SECTION \t NAME \t CELLS \t THAI \t ENGLISH
//   caption_list --uncovered   reads UTF-8 caption pieces, one a line, and prints each
//                              one whose codes appear in no listed caption (exit 1 if any)
//
// The list feeds the legibility measurement and docs/captions.md. The second form
// keeps it complete: every Caption<"..."> piece written in the sources must be found
// inside some caption listed here.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "font/program_text.h"
#include "font/unicode_text.h"
#include "pay/entry_texts.h"
#include "pay/pay_texts.h"
#include "shell/help_texts.h"
#include "shell/main_texts.h"
#include "shell/name_texts.h"
#include "tax/print_texts.h"
#include "tax/sheet_texts.h"

namespace paycalc {
namespace {

// Holds one hand-kept table of captions and serves it in two ways, chosen in main by the first
// argument. PrintList turns each row's codes back into UTF-8 and writes it with its cell count.
// PrintUncovered goes the other way: it converts each input line to codes and looks for them
// inside the rows' texts. Both read the table through Captions(), so a row added there reaches the
// printed list and the check together.
struct ListedCaption {
  // The three string views own nothing. They may point only at storage that lives as long as the
  // table, as the string literals and the constants below do.
  std::string_view section;
  // Follows the C++ name, but an index that picks an edition is written as a letter:
  // VersionCaption[B] stands for VersionCaption[1].
  std::string_view name;
  // Kept as program codes, the form in which Contains compares; only PrintList converts it to
  // UTF-8.
  ShortText text;
  // Printed as it stands and not compared with anything. A tab or line break in it would upset the
  // one-row-per-line, five-column output. Remarks in parentheses tell what the program adds around
  // the caption, since the Thai text alone may be half a phrase.
  std::string_view english;
};

// These headings are printed in the first column of each row. Rows share the constant instead of
// repeating the words, so a heading changes in one place and stays the same for its whole group.
constexpr std::string_view Main = "Start-up, the main screen and the exit question";
constexpr std::string_view Calendar = "The clock's date";
constexpr std::string_view Help = "The help page";
constexpr std::string_view Name = "The name entry";
constexpr std::string_view Entry = "The data entry: prompts, hints and messages";
constexpr std::string_view Form = "The pay-step ladder and the person's form";
constexpr std::string_view Sheet = "The tax sheet";
constexpr std::string_view Print = "The tax sheet's keys, the printout and the printer prompts";

using namespace texts;

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid and PrintUncovered can ask for it again for each line at no cost of rebuilding.
const std::vector<ListedCaption>& Captions() {
  // Row order is output order. Array elements are listed one by one, so a caption array that grows
  // needs a new row here by hand. StatusTexts takes the edition first and the menu item second:
  // StatusTexts[A][2] is StatusTexts[0][2]. Each edition keeps its own row even where the English
  // is the same, because the Thai texts are separate elements.
  static const std::vector<ListedCaption> list = {
      {Main, "DamagedPictureLine1", DamagedPictureLine1, "The start-up picture file is damaged"},
      {Main, "DamagedPictureLine2", DamagedPictureLine2, "Please copy the file LOGO.PIC again"},
      {Main, "DamagedPictureHint", DamagedPictureHint, "-End the program"},
      {Main, "ExitQuestion", ExitQuestion, "Do you want to end the work now?"},
      {Main, "ExitEnterHint", ExitEnterHint, "-Back to the main menu"},
      {Main, "ExitEscHint", ExitEscHint, "-Leave the program"},
      {Main, "ShortCaption", ShortCaption, "Pay system"},
      {Main, "VersionCaption[A]", VersionCaption[0], "Pay system [19/11/2001 ed. A.] (ฉ.ก. = ฉบับ ก, edition A)"},
      {Main, "VersionCaption[B]", VersionCaption[1], "Pay system [19/11/2001]"},
      {Main, "VersionCaption[C]", VersionCaption[2], "Pay system [19/11/2001]"},
      {Main, "Title", Title, "Pay and tax calculation"},
      {Main, "MenuItemCaptions[0]", MenuItemCaptions[0], "New person"},
      {Main, "MenuItemCaptions[1]", MenuItemCaptions[1], "Last result"},
      {Main, "MenuItemCaptions[2]", MenuItemCaptions[2], "End the work"},
      {Main, "StatusTexts[A][0]", StatusTexts[0][0],
       "Work out the pay and income tax of a new person from the pay-rate table"},
      {Main, "StatusTexts[B][0]", StatusTexts[1][0],
       "Work out the pay and yearly income tax of a new person (3% fund savings deducted)"},
      {Main, "StatusTexts[C][0]", StatusTexts[2][0],
       "Work out the pay and income tax of a new person (loan interest at most 50,000 baht)"},
      {Main, "StatusTexts[A][1]", StatusTexts[0][1], "Show the last person's tax result, ready to print"},
      {Main, "StatusTexts[B][1]", StatusTexts[1][1], "Show the last person's tax result, ready to print"},
      {Main, "StatusTexts[C][1]", StatusTexts[2][1], "Show the last person's tax result, ready to print"},
      {Main, "StatusTexts[A][2]", StatusTexts[0][2], "End the work and leave the pay program"},
      {Main, "StatusTexts[B][2]", StatusTexts[1][2], "End the work and leave the pay program"},
      {Main, "StatusTexts[C][2]", StatusTexts[2][2], "End the work and leave the pay program"},

      {Calendar, "MonthNames[0]", MonthNames[0], "January"},
      {Calendar, "MonthNames[1]", MonthNames[1], "February"},
      {Calendar, "MonthNames[2]", MonthNames[2], "March"},
      {Calendar, "MonthNames[3]", MonthNames[3], "April"},
      {Calendar, "MonthNames[4]", MonthNames[4], "May"},
      {Calendar, "MonthNames[5]", MonthNames[5], "June"},
      {Calendar, "MonthNames[6]", MonthNames[6], "July"},
      {Calendar, "MonthNames[7]", MonthNames[7], "August"},
      {Calendar, "MonthNames[8]", MonthNames[8], "September"},
      {Calendar, "MonthNames[9]", MonthNames[9], "October"},
      {Calendar, "MonthNames[10]", MonthNames[10], "November"},
      {Calendar, "MonthNames[11]", MonthNames[11], "December"},
      {Calendar, "WeekdayNames[0]", WeekdayNames[0], "Sunday"},
      {Calendar, "WeekdayNames[1]", WeekdayNames[1], "Monday"},
      {Calendar, "WeekdayNames[2]", WeekdayNames[2], "Tuesday"},
      {Calendar, "WeekdayNames[3]", WeekdayNames[3], "Wednesday"},
      {Calendar, "WeekdayNames[4]", WeekdayNames[4], "Thursday"},
      {Calendar, "WeekdayNames[5]", WeekdayNames[5], "Friday"},
      {Calendar, "WeekdayNames[6]", WeekdayNames[6], "Saturday"},

      {Help, "HelpTitle", HelpTitle, "How to use the program"},
      {Help, "HelpEnterHint", HelpEnterHint, "-Back to the main menu"},
      {Help, "HelpLines[0]", HelpLines[0],
       "1. New person: type the taxpayer's name, then the pay grade 1-11 and the present monthly pay"},
      {Help, "HelpLines[1]", HelpLines[1], "which must match a rate in that grade's pay table (see the table shown)"},
      {Help, "HelpLines[2]", HelpLines[2], "marital status: enter 1 = single, 2 = married, 3 = widowed"},
      {Help, "HelpLines[3]", HelpLines[3],
       "spouse's income (asked only of the married): enter 1 = has income, 2 = no income"},
      {Help, "HelpLines[4]", HelpLines[4],
       "at most 3 children in all, and no more children in education than children in all"},
      {Help, "HelpLines[5]", HelpLines[5],
       "life insurance deducts at most 10,000 baht, home loan interest at most 50,000 baht"},
      {Help, "HelpLines[6]", HelpLines[6],
       "if the spouse has income, half the interest is deducted, at most 25,000 baht"},
      {Help, "HelpLines[7]", HelpLines[7], "2. Last result: show the last person's tax sheet again"},
      {Help, "HelpLines[8]", HelpLines[8], "on the tax sheet, press Ctrl-P to print it on the printer"},
      {Help, "HelpLines[9]", HelpLines[9], "before printing, switch the printer on and load the paper"},
      {Help, "HelpLines[10]", HelpLines[10], "press Enter to go back to the main menu"},
      {Help, "HelpLines[11]", HelpLines[11],
       "3. End the work: leave the program; press Esc to confirm or Enter to go back to the main menu"},

      {Name, "NamePrompt", NamePrompt, "Please enter the taxpayer's first and last name"},
      {Name, "NameLabel", NameLabel, "Name-surname"},
      {Name, "NameEntryHint", NameEntryHint,
       "Type the taxpayer's name and press Enter, or answer 0 to cancel the calculation"},
      {Name, "NameConfirmHint", NameConfirmHint,
       "If the name is right press Enter to confirm it; Space-correct the name"},
      {Name, "NameEditHint", NameEditHint, "Space-type a new name over the one shown, Enter-keep the name as it was"},

      {Entry, "GradePrompt", GradePrompt, "Enter the pay grade 1-11, cancel=0"},
      {Entry, "EntryPrompt", EntryPrompt, "Fill in every field"},
      {Entry, "ConfirmPrompt", ConfirmPrompt, "Enter-compute the tax, Esc-fill in again"},
      {Entry, "GradeRangeMessage", GradeRangeMessage, "The grade must be a number 1-11"},
      {Entry, "PayNotOnLadderMessage", PayNotOnLadderMessage, "The pay matches no rate in the table"},
      {Entry, "NotANumberMessage", NotANumberMessage, "The number is wrong"},
      {Entry, "TooManyHigherRateMessage", TooManyHigherRateMessage, "More children in education than children"},
      {Entry, "TooManyDependantsMessage", TooManyDependantsMessage, "At most 3 children count for the allowance"},
      {Entry, "StatusHint", StatusHint, "1=single, 2=married, 3=widowed"},
      {Entry, "SpouseHint", SpouseHint, "1=has, 2=has not (income)"},
      {Entry, "NoResultMessage", NoResultMessage, "No tax result to show yet"},
      {Entry, "NoResultEnterHint", NoResultEnterHint, "-Back to the main menu"},

      {Form, "LadderViewCaption", LadderViewCaption, "Pay scale, grade (the grade follows)"},
      {Form, "FieldCaptions[0]", FieldCaptions[0], "Pay grade"},
      {Form, "FieldCaptions[1]", FieldCaptions[1], "Present monthly pay"},
      {Form, "FieldCaptions[2]", FieldCaptions[2], "Position allowance"},
      {Form, "FieldCaptions[3]", FieldCaptions[3], "Marital status"},
      {Form, "FieldCaptions[4]", FieldCaptions[4], "Spouse's income"},
      {Form, "FieldCaptions[5]", FieldCaptions[5], "Number of children"},
      {Form, "FieldCaptions[6]", FieldCaptions[6], "Children in education"},
      {Form, "FieldCaptions[7]", FieldCaptions[7], "Life insurance premium"},
      {Form, "FieldCaptions[8]", FieldCaptions[8], "Home loan interest"},
      {Form, "MoneyUnit", MoneyUnit, "Baht"},
      {Form, "HeadCountUnit", HeadCountUnit, "Persons"},
      {Form, "StatusCaptions[0]", StatusCaptions[0], "Single"},
      {Form, "StatusCaptions[1]", StatusCaptions[1], "Married"},
      {Form, "StatusCaptions[2]", StatusCaptions[2], "Widowed"},
      {Form, "SpouseCaptions[0]", SpouseCaptions[0], "Has income"},
      {Form, "SpouseCaptions[1]", SpouseCaptions[1], "No income"},

      {Sheet, "SheetTitle", SheetTitle, "Annual personal income tax calculation"},
      {Sheet, "YearlyPayCaption", YearlyPayCaption, "Monthly pay ( (line 1; the pays and x3+ x6+ x3) follow)"},
      {Sheet, "FundLineCaptions[A]", FundLineCaptions[0], "Less savings fund 3% (= (line 2, edition A)"},
      {Sheet, "FundLineCaptions[B]", FundLineCaptions[1], "Less fund 3% (= (line 2, edition B)"},
      {Sheet, "FundLineTail", FundLineTail, ") remaining"},
      {Sheet, "YearlyAllowanceCaption", YearlyAllowanceCaption, "Position allowance ( (line 3; x12) follows)"},
      {Sheet, "TotalIncomeCaption", TotalIncomeCaption, "Total income of the year"},
      {Sheet, "ExpenseCaption", ExpenseCaption, "Less expenses: 40% (at most 60000)"},
      {Sheet, "AfterExpensesCaption", AfterExpensesCaption, "Income left after expenses"},
      {Sheet, "FamilyAllowanceCaption", FamilyAllowanceCaption, "Less allowances (self, spouse, children)"},
      {Sheet, "DeductionACaption", DeductionACaption, "Less life insurance (at most 10000 baht)"},
      {Sheet, "DeductionBCaption", DeductionBCaption, "Less interest on a loan to buy or build a home"},
      {Sheet, "TaxableIncomeCaption", TaxableIncomeCaption, "Net income of the year"},
      {Sheet, "YearlyTaxCaption", YearlyTaxCaption, "Yearly income tax"},
      {Sheet, "MonthlyTaxCaption", MonthlyTaxCaption, "Tax withheld per month"},
      {Sheet, "NetPayCaption", NetPayCaption, "Net monthly pay after tax"},

      {Print, "TaxKeyHint", TaxKeyHint, "Ctrl-P=print, Enter=back to the menu"},
      {Print, "FundNoteLead[A]", FundNoteLead[0], "* Fund savings in all (the total and unit follow)"},
      {Print, "FundNoteLead[B]", FundNoteLead[1], "* Savings, pension fund (กบข.) in all"},
      {Print, "FundNoteUnit", FundNoteUnit, "Baht (after the fund total)"},
      {Print, "PrinterNotReadyPrompt", PrinterNotReadyPrompt,
       "The printer is not ready. Please switch it on, then press Enter to try again or Esc to cancel"},
      {Print, "PrinterPaperOutPrompt", PrinterPaperOutPrompt,
       "The printer is out of paper. Load paper, then press Enter to try again or Esc to cancel"},
  };
  return list;
}

void PrintList() {
  // The third column counts screen cells, not codes or bytes. A letter carrying SARA II and MAI EK
  // is two codes, since the two marks share one code, yet it fills a single cell.
  for (const ListedCaption& c : Captions())
    std::cout << c.section << '\t' << c.name << '\t' << Cells(c.text) << '\t' << CodesToUnicode(c.text) << '\t'
              << c.english << '\n';
}

// Tells whether the piece's codes stand in the caption as one unbroken run. Working on codes
// differs from searching the UTF-8 text: a piece ending in SARA II is not found where the caption
// has SARA II with MAI EK, because that pair is a single code of its own. Cell borders play no
// part, so a piece ending in a bare letter does match where the caption puts a separate mark on
// that letter.
bool Contains(const ShortText& caption, const ShortText& piece) {
  // Each view is taken once and named, so that the begin and end passed to the search belong to
  // the same object.
  const auto whole = caption.view(), part = piece.view();
  // The search answers with the end of the caption when nothing matches. An empty piece matches at
  // the start, so any caption that is not empty itself holds it.
  return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

// Pieces that no listed caption holds; a piece that cannot be coded counts as not held.
int PrintUncovered(std::istream& in) {
  int uncovered = 0;
  std::string line;
  // The line break is removed, but blanks stay and count as part of the piece. A last line without
  // a break is still read, and input with no lines gives the result 0.
  while (std::getline(in, line)) {
    // At run time a text that cannot be coded comes back as a fault value, where Caption would
    // stop the compile, so one bad line does not end the run. The result's exact flag is not
    // looked at: a piece with a zero width space, which the converter leaves out, is judged by its
    // remaining codes.
    const detail::CaptionResult piece = detail::ConvertCaption(line);
    // The fault is tested first, so the text of a refused piece is never searched for. The piece
    // must lie within a single caption; one that begins in one row and ends in the next is not
    // held.
    const bool held =
        piece.fault == detail::CaptionFault::None &&
        std::ranges::any_of(Captions(), [&](const ListedCaption& c) { return Contains(c.text, piece.text); });
    if (!held) {
      // The line is printed as it was read, not converted back from codes, so it can be found in
      // the sources by a plain text search. A piece that occurs twice in the input is printed
      // twice.
      std::cout << line << '\n';
      ++uncovered;
    }
  }
  // The count is reduced to 0 or 1 because main returns this value as the exit status. Many
  // systems keep only its low eight bits, where a count of 256 would read as success.
  return uncovered == 0 ? 0 : 1;
}

}  // namespace
}  // namespace paycalc

int main(int argc, char** argv) {
  // Without an argument the mode is empty, which selects the list; an argument that is itself
  // empty does the same. Arguments after the first are ignored.
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode.empty()) {
    paycalc::PrintList();
    // A stream that fails stays failed and drops later output, so one test after the last row also
    // covers a write that failed midway.
    return std::cout.good() ? 0 : 1;
  }
  if (mode == "--uncovered") return paycalc::PrintUncovered(std::cin);
  std::cerr << "usage: caption_list [--uncovered]\n";
  // A status of its own, so that a calling script can tell a mistyped option from uncovered
  // pieces, which give 1.
  return 2;
}
