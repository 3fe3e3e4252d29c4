// Batch sheets: the sheet's amounts for accepted rows, one line per refused row, and
// the exit statuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_row.h"
#include "batch_run.h"

namespace paycalc {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BatchSheet, WorkedExamplesOfTheSheetInEveryEdition) {
  const std::string sheet = std::string(BatchHeader) +
                            "Somchai,1,6980,,1,,,,0,0\n"
                            "Malee,11,43050,5600,2,1,2,1,10000,50000\n";
  const BatchRun a = RunSheet(sheet, Edition::A);
  EXPECT_EQ(a.status, BatchAllComputed);
  EXPECT_EQ(a.err, "");
  EXPECT_EQ(Lines(a.out),
            (std::vector<std::string>{
                "name,yearly_pay,income_after_fund,yearly_allowance,total_income,expense_deduction,"
                "income_after_expenses,family_allowance,deduction_a,deduction_b,taxable_income,yearly_tax,"
                "monthly_tax,net_monthly_pay,fund_total",
                "Somchai,85440,82884,0,82884,33153.60,49730.40,30000,0.00,0.00,19730.40,0.00,0,6980,2556",
                "Malee,527760,511932,67200,579132,60000.00,519132.00,46000,10000.00,25000.00,438132.00,"
                "36313.20,3026,45624,15828",
            }));

  const BatchRun b = RunSheet(sheet, Edition::B);
  EXPECT_EQ(b.out, a.out);  // B differs from A in wording only

  const BatchRun c = RunSheet(sheet, Edition::C);
  EXPECT_EQ(c.status, BatchAllComputed);
  EXPECT_EQ(Lines(c.out),
            (std::vector<std::string>{
                "name,yearly_pay,yearly_allowance,total_income,expense_deduction,income_after_expenses,"
                "family_allowance,deduction_a,deduction_b,taxable_income,yearly_tax,monthly_tax,net_monthly_pay",
                "Somchai,85440,0,85440,34176.00,51264.00,30000,0.00,0.00,21264.00,0.00,0,6980",
                "Malee,527760,67200,594960,60000.00,534960.00,46000,10000.00,25000.00,453960.00,37896.00,3158,"
                "45492",
            }));
}

TEST(BatchSheet, AmountsAreTheShownOnesAfterCapsAndHalving) {
  // Deductions typed above their caps are capped; with spouse code 1, deduction B
  // 30000 shows halved; an allowance with decimals counts twelve times as typed.
  const BatchRun run = RunSheet(std::string(BatchHeader) + "A,6,11120,100.5,2,1,0,,15000,30000\n");
  ASSERT_EQ(run.status, BatchAllComputed) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  std::vector<std::string> cells;
  std::istringstream row(lines[1]);
  for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
  ASSERT_EQ(cells.size(), 15u);
  EXPECT_EQ(cells[3], "1206");      // yearly allowance
  EXPECT_EQ(cells[8], "10000.00");  // deduction A, capped
  EXPECT_EQ(cells[9], "15000.00");  // deduction B, halved
}

struct Refused {
  const char* row;
  const char* report;  // after "line 2: "
};

TEST(BatchSheet, EveryRefusalIsReportedWithItsColumn) {
  const std::vector<Refused> cases = {
      {"0,1,6980,,1,,,,0,0", "name: 0 is the cancel answer"},
      {"\xff,1,6980,,1,,,,0,0", "name: not valid UTF-8"},
      {"\xe2\x82\xac,1,6980,,1,,,,0,0", "name: holds a character the keyboard layout cannot type"},
      {"abcdefghijklmnopqrstuvwxyz,1,6980,,1,,,,0,0", "name: longer than the name field's 25 cells"},
      {"N,0,6980,,1,,,,0,0", "grade: 0 is the cancel answer"},
      {"N,00,6980,,1,,,,0,0", "grade: not a whole number from 1 to 11 (00)"},
      {"N,12,6980,,1,,,,0,0", "grade: not a whole number from 1 to 11 (12)"},
      {"N,-1,6980,,1,,,,0,0", "grade: not a whole number from 1 to 11 (-1)"},
      {"N,1.,6980,,1,,,,0,0", "grade: not a whole number from 1 to 11 (1.)"},
      {"N,,6980,,1,,,,0,0", "grade: empty, but the form asks for it"},
      {"N,100,6980,,1,,,,0,0", "grade: not a whole number from 1 to 11 (100)"},
      {"N,1,0,,1,,,,0,0", "pay: not a pay on grade 1's ladder (0)"},
      {"N,1,4150,,1,,,,0,0", "pay: not a pay on grade 1's ladder (4150)"},
      {"N,1,7380,,1,,,,0,0", "pay: not a pay on grade 1's ladder (7380)"},
      {"N,1,-5,,1,,,,0,0", "pay: not a number, or negative (-5)"},
      {"N,1,.,,1,,,,0,0", "pay: not a number, or negative (.)"},
      {"N,1,069800,,1,,,,0,0", "pay: not a pay on grade 1's ladder (069800)"},
      {"N,1,6980x0,,1,,,,0,0", "pay: holds a character other than digits, '-' and '.' (6980x0)"},
      {"N,1,6 980,,1,,,,0,0", "pay: holds a character other than digits, '-' and '.' (6 980)"},
      {"N,5,9040,100,1,,,,0,0", "allowance: must be empty: the form asks for it only above grade 5 (100)"},
      {"N,6,11120,,1,,,,0,0", "allowance: empty, but the form asks for it"},
      {"N,6,11120,-5,1,,,,0,0", "allowance: not a number, or negative (-5)"},
      {"N,1,6980,,4,,,,0,0", "status: must be 1, 2 or 3 (4)"},
      {"N,1,6980,,0,,,,0,0", "status: must be 1, 2 or 3 (0)"},
      {"N,1,6980,,2,3,0,,0,0", "spouse: must be 1 or 2 (3)"},
      {"N,1,6980,,3,1,0,,0,0", "spouse: must be empty: the form asks for it only for family status 2 (1)"},
      {"N,1,6980,,1,,1,,0,0", "dependants: must be empty: the form does not ask for it for family status 1 (1)"},
      {"N,1,6980,,3,,4,,0,0", "dependants: more than 3 dependants (4)"},
      {"N,1,6980,,3,,-,,0,0", "dependants: not a number, or negative (-)"},
      {"N,1,6980,,3,,2,3,0,0", "higher_rate: more higher-rate dependants than dependants (3)"},
      {"N,1,6980,,3,,0,1,0,0",
       "higher_rate: must be empty: the form does not ask for it when the dependants are 0 (1)"},
      {"N,1,6980,,3,,2,,0,0", "higher_rate: empty, but the form asks for it"},
      {"N,1,6980,,1,,,,-5,0", "deduction_a: not a number, or negative (-5)"},
      {"N,1,6980,,1,,,,1234567890,0", "deduction_a: more than the 9 figures the form takes (1234567890)"},
      {"N,1,6980,,1,,,,\"1,2345,000\",0", "deduction_a: holds a character other than digits, '-' and '.' (1,2345,000)"},
      {"N,1,6980,,1,,,,0,.", "deduction_b: not a number, or negative (.)"},
      {"N,1,6980,,1,,,,0,", "deduction_b: empty, but the form asks for it"},
      {"N,1,6980,,1,,,,0", "row: has 9 fields, the header has 10"},
  };
  for (const Refused& c : cases) {
    const BatchRun run = RunSheet(std::string(BatchHeader) + c.row + "\n");
    EXPECT_EQ(run.status, BatchRowsRefused) << c.row;
    EXPECT_EQ(run.err, std::string("line 2: ") + c.report + "\n") << c.row;
    EXPECT_EQ(Lines(run.out).size(), 1u) << c.row;  // the header only
  }
}

// A row with several faults names each of them once, in field order; a field whose
// check needs a refused answer (the pay without a grade) is judged only by its shape.
TEST(BatchSheet, EveryFaultOfARowIsNamedOnceInFieldOrder) {
  const std::vector<Refused> cases = {
      {"N,12,6980,,4,,,,-5,x",
       "grade: not a whole number from 1 to 11 (12); status: must be 1, 2 or 3 (4); deduction_a: not a number, or "
       "negative (-5); deduction_b: holds a character other than digits, '-' and '.' (x)"},
      {"0,1,4150,100,1,2,1,1,0,0",
       "name: 0 is the cancel answer; pay: not a pay on grade 1's ladder (4150); allowance: must be empty: the form "
       "asks for it only above grade 5 (100); spouse: must be empty: the form asks for it only for family status 2 "
       "(2); dependants: must be empty: the form does not ask for it for family status 1 (1); higher_rate: must be "
       "empty: the form does not ask for it for family status 1 (1)"},
      // Without a grade the pay is judged by its shape only; without a status the
      // spouse and dependants are not judged at all.
      {"N,,6980x,,,1,9,9,0,0",
       "grade: empty, but the form asks for it; pay: holds a character other than digits, '-' and '.' (6980x); "
       "status: empty, but the form asks for it"},
      {"N,1,6980,,3,,4,5,,",
       "dependants: more than 3 dependants (4); deduction_a: empty, but the form asks for it; "
       "deduction_b: empty, but the form asks for it"},
  };
  for (const Refused& c : cases) {
    const BatchRun run = RunSheet(std::string(BatchHeader) + c.row + "\n");
    EXPECT_EQ(run.status, BatchRowsRefused) << c.row;
    EXPECT_EQ(run.err, std::string("line 2: ") + c.report + "\n") << c.row;
  }
}

// What a spreadsheet writes for a row the form takes: blanks around the figures, a
// zero where the form does not ask, thousands separators in a quoted amount. Each
// gives the sheet of the plain row.
TEST(BatchSheet, FieldsAsSpreadsheetsWriteThemGiveThePlainRowsSheet) {
  const std::pair<const char*, const char*> cases[] = {
      {"N,11,43050,5600,2,1,2,1,10000,50000", "N, 11 ,\" 43050 \",5600 ,\t2,1, 2,1 , 10000,50000 "},
      {"N,11,43050,5600,2,1,2,1,10000,50000", "N,11,\"43,050\",\"5,600\",2,1,2,1,\"10,000\",\"50,000.00\""},
      {"N,5,12160,,3,,1,0,2500,12000", "N,5,12160,0,3,0,1,0,2500,12000"},
      {"N,5,12160,,3,,0,,2500,12000", "N,5,12160,0.00,3,00,0,0,\"2,500\",12000"},
      {"N,1,6980,,1,,,,0,0", "N,1,6980,0,1,0,0,0,0,0"},
      {"N,1,6980,,1,,,,0,0", "N,1,6980, , 1 , , , ,0,0"},
  };
  for (const auto& [plain, written] : cases) {
    const BatchRun want = RunSheet(std::string(BatchHeader) + plain + "\n");
    const BatchRun got = RunSheet(std::string(BatchHeader) + written + "\n");
    EXPECT_EQ(got.status, BatchAllComputed) << written << ": " << got.err;
    EXPECT_EQ(got.out, want.out) << written;
  }
}

TEST(BatchSheet, RefusedRowsAreSkippedAndTheRestComputed) {
  const BatchRun run = RunSheet(std::string(BatchHeader) +
                                "First,1,6980,,1,,,,0,0\n"
                                "Second,1,4150,,1,,,,0,0\n"
                                "\n"
                                "Third,1,7260,,1,,,,0,0\n");
  EXPECT_EQ(run.status, BatchRowsRefused);
  EXPECT_EQ(run.err, "line 3: pay: not a pay on grade 1's ladder (4150)\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 6), "First,");
  EXPECT_EQ(lines[2].substr(0, 6), "Third,");
}

TEST(BatchSheet, AcceptsWhatDialogueAccepts) {
  // Pay 07260 and 00, grade 05, status 3 with no dependants: all as the form takes them.
  const BatchRun run = RunSheet(std::string(BatchHeader) +
                                "P,1,07260,,1,,,,0,0\n"
                                "Q,05,00,,3,,0,,0,0\n"
                                "R,1,0.0,,2,2,3,3,9999,49999\n");
  EXPECT_EQ(run.status, BatchAllComputed) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 4u);
}

TEST(BatchSheet, QuotesCrlfAndByteOrderMark) {
  const std::string sheet = "\xEF\xBB\xBF" +
                            std::string(BatchHeader).replace(std::string(BatchHeader).size() - 1, 1, "\r\n") +
                            "\"Doe, \"\"J\"\"\",\"1\",6980,,1,,,,0,0\r\n"
                            "After,1,x,,1,,,,0,0\r\n";
  const BatchRun run = RunSheet(sheet);
  EXPECT_EQ(run.status, BatchRowsRefused);
  EXPECT_EQ(run.err, "line 3: pay: holds a character other than digits, '-' and '.' (x)\n");
  EXPECT_EQ(run.summary, "rows computed: 1, rows refused: 1\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 12), "\"Doe, \"\"J\"\"\"");
}

TEST(BatchSheet, ThaiNamesComeOutAsTheyWereTypedAndCutTo35Codes) {
  const std::string thai = "สมชาย ใจดี";
  const BatchRun run = RunSheet(std::string(BatchHeader) + thai + ",1,6980,,1,,,,0,0\n");
  ASSERT_EQ(run.status, BatchAllComputed) << run.err;
  EXPECT_EQ(Lines(run.out)[1].substr(0, thai.size() + 1), thai + ",");
  // 25 cells with a mark on most of them: more than 35 codes, of which 35 are kept.
  std::string marked;
  for (int i = 0; i < 20; ++i) marked += "กิ";
  const BatchRun cut = RunSheet(std::string(BatchHeader) + marked + ",1,6980,,1,,,,0,0\n");
  ASSERT_EQ(cut.status, BatchAllComputed) << cut.err;
  std::string kept;
  for (int i = 0; i < 17; ++i) kept += "กิ";
  kept += "ก";
  EXPECT_EQ(Lines(cut.out)[1].substr(0, kept.size() + 1), kept + ",");
}

TEST(BatchSheet, UnreadableSheetsExitWithTwo) {
  const std::vector<std::string> sheets = {
      "",
      "name,grade,pay\n",
      "Name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n",
      "Somchai,1,6980,,1,,,,0,0\n",
  };
  for (const std::string& sheet : sheets) {
    const BatchRun run = RunSheet(sheet);
    EXPECT_EQ(run.status, BatchUnreadable) << sheet;
    EXPECT_EQ(run.out, "") << sheet;
    EXPECT_NE(run.err.find("header: expected name,grade,pay,"), std::string::npos) << run.err;
  }
  std::istringstream broken;
  broken.setstate(std::ios::badbit);
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch(broken, out, err, Edition::A), BatchUnreadable);
}

// No field holds a line break: a quote open at the end of a line refuses that line
// alone, and the rows after it are read as ever.
TEST(BatchSheet, AnUnclosedQuoteRefusesOnlyItsLine) {
  const BatchRun run = RunSheet(std::string(BatchHeader) +
                                "First,1,6980,,1,,,,0,0\n"
                                "\"Open,1,6980,,1,,,,0,0\r\n"
                                "Next,1,6980,,1,,,,0,0\n"
                                "\"End");
  EXPECT_EQ(run.status, BatchRowsRefused);
  EXPECT_EQ(run.err,
            "line 3: row: a quoted field is not closed on its line\n"
            "line 5: row: a quoted field is not closed on its line\n");
  EXPECT_EQ(run.summary, "rows computed: 2, rows refused: 2\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(0, 5), "Next,");
}

TEST(BatchSheet, RefusalsQuoteFortyCharactersWithControlsAndStrayBytesEscaped) {
  std::string thai;
  for (int i = 0; i < 41; ++i) thai += "ก";
  const struct {
    std::string field;
    std::string quoted;
  } cases[] = {
      {"x", "x"},
      {std::string(40, '7'), std::string(40, '7')},
      {std::string(41, '7'), std::string(40, '7') + "..."},
      {std::string("1\0"
                   "2",
                   3),
       "1\\x002"},
      {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},                                               // a C1 control, well-formed UTF-8
      {"\xFF\xE0\x80\xED\xA0\x80", "\\xFF\\xE0\\x80\\xED\\xA0\\x80"},  // stray, overlong, surrogate
      {thai, thai.substr(0, 40 * 3) + "..."},
      {std::string(39, '7') + "\t\t", std::string(39, '7') + "\\x09..."},
      {"ab" + thai, "ab" + thai.substr(0, 38 * 3) + "..."},  // ASCII, then characters of three bytes
  };
  for (const auto& c : cases) {
    std::string out;
    AppendFieldQuote(out, c.field);
    EXPECT_EQ(out, c.quoted) << c.field;
  }
}

// A 10 MB field and NUL bytes: one short line each, and the rows after them are
// computed; a line longer than the reader keeps is refused without being kept.
TEST(BatchSheet, HostileFieldsGiveShortReportsAndTheSheetGoesOn) {
  const std::string huge(10 * 1024 * 1024, '9');
  const BatchRun run = RunSheet(std::string(BatchHeader) + "Big,1," + std::string(900 * 1024, '9') + ",,1,,,,0,0\n" +
                                "Nul,1,69" + std::string(1, '\0') + "80,,1,,,,0,0\n" + "Huge,1," + huge +
                                ",,1,,,,0,0\n"
                                "After,1,6980,,1,,,,0,0\n");
  EXPECT_EQ(run.status, BatchRowsRefused);
  EXPECT_EQ(run.err, "line 2: pay: not a pay on grade 1's ladder (" + std::string(40, '9') +
                         "...)\n"
                         "line 3: pay: holds a character other than digits, '-' and '.' (69\\x0080)\n"
                         "line 4: row: longer than 1048576 bytes\n");
  EXPECT_EQ(run.summary, "rows computed: 1, rows refused: 3\n");
  EXPECT_NE(run.out.find("\nAfter,"), std::string::npos);
  // Blank lines are no record, however many there are.
  const BatchRun blank = RunSheet(std::string(BatchHeader) + std::string(3 << 20, '\n') + "Bad,1,x,,1,,,,0,0\n");
  EXPECT_EQ(blank.err, "line " + std::to_string(2 + (3 << 20)) +
                           ": pay: holds a character other than digits, "
                           "'-' and '.' (x)\n");
}

// A name a spreadsheet would run as a formula is written with a leading apostrophe,
// inside the quotes when it needs them; elsewhere in the name the signs are text.
TEST(BatchSheet, NamesThatReadAsFormulasGetAnApostrophe) {
  const struct {
    const char* name;     // as in the sheet
    const char* written;  // the first field of the output row
  } cases[] = {
      {"=1+2", "'=1+2"},
      {"+66 81", "'+66 81"},
      {"-5", "'-5"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\"=HYPERLINK(\"\"x\"\")\"", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"\"=a, b\"", "\"'=a, b\""},
      {"a=b", "a=b"},
      {"Somchai-J", "Somchai-J"},
      {"'quoted", "'quoted"},
  };
  for (const auto& c : cases) {
    const BatchRun run = RunSheet(std::string(BatchHeader) + c.name + ",1,6980,,1,,,,0,0\n");
    ASSERT_EQ(run.status, BatchAllComputed) << c.name << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[1].substr(0, lines[1].find(",85440,")), c.written) << c.name;
  }
}

// A quote inside a field that does not begin with one refuses its row: it is how
// the rest of a quoted field broken over two lines reads, and that half is no
// person. A field that begins with a quote keeps what follows its closing quote.
TEST(BatchSheet, AQuoteInsideAnUnquotedFieldRefusesItsRow) {
  const BatchRun run = RunSheet(std::string(BatchHeader) +
                                "\"Som\n"
                                "chai\",1,6980,,1,,,,0,0\n"
                                "Mid\"dle,1,6980,,1,,,,0,0\n"
                                "Pay,1,69\"80,,1,,,,0,0\n"
                                "\"Kept\"s,1,6980,,1,,,,0,0\n");
  EXPECT_EQ(run.status, BatchRowsRefused);
  EXPECT_EQ(run.err,
            "line 2: row: a quoted field is not closed on its line\n"
            "line 3: row: a quote inside a field that does not begin with one\n"
            "line 4: row: a quote inside a field that does not begin with one\n"
            "line 5: row: a quote inside a field that does not begin with one\n");
  EXPECT_EQ(run.summary, "rows computed: 1, rows refused: 4\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 6), "Kepts,");
}

// A line of a million commas is a row of a million and one fields: counted, said,
// and not kept field by field.
TEST(BatchSheet, ARowOfAMillionCommasIsCountedNotKept) {
  const BatchRun run = RunSheet(std::string(BatchHeader) + std::string(1000000, ',') + "\n" +
                                std::string(1000000, ',') + "\nAfter,1,6980,,1,,,,0,0\n");
  EXPECT_EQ(run.status, BatchRowsRefused);
  EXPECT_EQ(run.err,
            "line 2: row: has 1000001 fields, the header has 10\n"
            "line 3: row: has 1000001 fields, the header has 10\n");
  EXPECT_NE(run.out.find("\nAfter,"), std::string::npos);
  std::string wide = BatchHeader;
  wide.insert(wide.size() - 1, std::string(40, ','));
  const BatchRun header = RunSheet(wide + "A,1,6980,,1,,,,0,0\n");
  EXPECT_EQ(header.status, BatchUnreadable);
}

TEST(BatchSheet, HundredThousandRows) {
  std::string sheet = BatchHeader;
  sheet.reserve(100000 * 48);
  for (int i = 0; i < 100000; ++i) {
    sheet += "Person " + std::to_string(i) + (i % 2 ? ",11,43050,5600,2,1,2,1,10000,50000\n" : ",1,6980,,1,,,,0,0\n");
  }
  const BatchRun run = RunSheet(sheet);
  EXPECT_EQ(run.status, BatchAllComputed);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 100001u);
  EXPECT_EQ(lines[100000],
            "Person 99999,527760,511932,67200,579132,60000.00,519132.00,46000,10000.00,25000.00,"
            "438132.00,36313.20,3026,45624,15828");
}

}  // namespace
}  // namespace paycalc
