// A staff list as offices keep it: the same list given as a UTF-8 CSV, a cp874 CSV,
// an .xlsx, an .ods or on standard input gives byte for byte the same sheets and
// reports; the sheets written as a workbook read back the same, by the program's
// reader and by LibreOffice.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "support/batch_sample.h"
#include "support/workbook_fixture.h"

namespace paycalc::e2e {
namespace {

using paycalc::testing::CsvOfRecords;
using paycalc::testing::CsvRecords;
using paycalc::testing::SheetTextOf;

std::string Program(char edition) { return std::string(PAYCALC_APP_DIR) + "/paycalc_" + edition; }

// The Thai office's list, as CSV records (each a line of its own), with a few rows
// of faults a spreadsheet can hold.
paycalc::testing::SheetCells OfficeList() {
  auto rows = CsvRecords(ThaiStaffSheet(600, 7));
  rows.push_back({"สมศรี มีสุข", "12", "1", "", "1", "", "0", "", "0", "0"});
  rows.push_back({"วิไล", "1", "6980", "", "1", "", "", "", "0", "0", "extra"});
  rows.push_back({"Doe, \"J\"", "1", "6980", "", "1", "", "", "", "0", "0"});
  // A sheet's row is as wide as its header: a CSV row of fewer fields has no workbook form.
  for (auto& row : rows) {
    if (row.size() < 10) row.resize(10);
  }
  return rows;
}

TEST(WorkbookLists, EveryFormOfTheListGivesTheSameSheetsAndReports) {
  const std::string dir = FreshFolder("workbook-lists-same");
  const auto rows = OfficeList();
  const std::string csv = CsvOfRecords(rows);
  WriteText(dir + "/list.csv", csv);
  WriteText(dir + "/list-874.csv", paycalc::testing::Cp874Of(csv));
  paycalc::testing::WriteBytes(dir + "/list.xlsx", paycalc::testing::XlsxOfRows(rows));
  paycalc::testing::WriteBytes(dir + "/list.ods", paycalc::testing::OdsOfRows(rows));
  for (const char edition : {'a', 'c'}) {
    const ProgramResult expected = RunProgramFile("paycalc_" + std::string(1, edition), {"--batch", "list.csv"}, dir);
    ASSERT_EQ(expected.exitCode, 1) << expected.err;
    ASSERT_NE(expected.err.find("line 602: grade:"), std::string::npos) << expected.err;
    struct Form {
      std::vector<std::string> args;
      std::string said;  // said before the reports
    };
    const Form forms[] = {
        {{"--batch", "list.xlsx"}, ""},
        {{"--batch", "list.ods"}, ""},
        {{"--batch", "list.xlsx", "--jobs", "1"}, ""},
        {{"--batch", "list-874.csv"},
         "paycalc_" + std::string(1, edition) +
             ": list-874.csv is not UTF-8 but is the Thai Windows code page: read as cp874\n"},
        {{"--batch", "list-874.csv", "--encoding", "cp874"}, ""},
    };
    for (const Form& form : forms) {
      const ProgramResult r = RunProgramFile("paycalc_" + std::string(1, edition), form.args, dir);
      EXPECT_EQ(r.exitCode, expected.exitCode) << form.args[1];
      EXPECT_EQ(r.out, expected.out) << form.args[1];
      EXPECT_EQ(r.err, form.said + expected.err) << form.args[1];
    }
    // Standard input a file, and a pipe: a workbook is told by its first bytes.
    const std::string program = Program(edition);
    const std::string commands[] = {
        program + " --batch - < list.csv",
        program + " --batch - < list.xlsx",
        program + " --batch - --jobs 2 < list.ods",
        "cat list.ods | " + program + " --batch - --sheet Staff",
        "cat list.xlsx | " + program + " --batch /dev/stdin",
    };
    for (const std::string& shell : commands) {
      const ProgramResult piped = RunInFolder({"/bin/sh", "-c", shell}, dir, {NoSettingsConfig()});
      EXPECT_EQ(piped.exitCode, expected.exitCode) << shell;
      EXPECT_TRUE(piped.out == expected.out) << shell;
      EXPECT_EQ(piped.err, expected.err) << shell;
    }
  }
}

// A workbook through a pipe that cannot be read: one line naming standard input and
// why, the exit status of an unreadable list, and memory within a batch run's; a
// workbook's name that is no file gets the system's reason.
TEST(WorkbookLists, AWorkbookThatCannotBeReadGetsOneLine) {
  const std::string dir = FreshFolder("workbook-lists-piped-faults");
  std::string large(33u << 20, '\0');
  large.replace(0, 4, "PK\x03\x04", 4);
  WriteText(dir + "/large.xlsx", large);
  paycalc::testing::WriteBytes(dir + "/notes.zip", paycalc::testing::BuildZip({{"notes.txt", "nothing of a sheet"}}));
  paycalc::testing::WriteBytes(dir + "/cut.ods", [] {
    auto bytes = paycalc::testing::OdsOfRows({{"name", "grade"}, {"Anna", "1"}});
    bytes.resize(bytes.size() / 2);
    return bytes;
  }());
  const struct {
    const char* command;
    const char* reason;
  } cases[] = {
      {"cat large.xlsx | ", "a workbook through a pipe is read only up to 32 MB: give its file name instead"},
      {"exec < large.xlsx; exec ", "a workbook through a pipe is read only up to 32 MB: give its file name instead"},
      {"cat notes.zip | ", "a zip archive, but not a workbook (neither xl/workbook.xml nor content.xml in it)"},
      {"cat cut.ods | ", "not a workbook (not a zip archive, or a damaged one)"},
  };
  for (const auto& c : cases) {
    const std::string shell = c.command + Program('a') + " --batch - --out sheets.csv";
    const ProgramResult r = RunInFolder({"/bin/sh", "-c", shell}, dir, {NoSettingsConfig()});
    EXPECT_EQ(r.exitCode, 2) << shell;
    EXPECT_EQ(r.err, "paycalc_a: cannot read the sheet standard input: " + std::string(c.reason) + "\n") << shell;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir + "/sheets.csv")) << shell;
#if !defined(__SANITIZE_ADDRESS__)
    // The program itself (exec'd by the shell) holds the piped bytes.
    if (std::string(c.command).starts_with("exec")) {
      EXPECT_LT(r.peakMemoryKb, 64L << 10) << shell;
    }
#endif
  }
  std::filesystem::create_directory(dir + "/folder.ods");
  for (const auto& [name, reason] :
       {std::pair{"absent.xlsx", "No such file or directory"}, std::pair{"folder.ods", "Is a directory"}}) {
    const ProgramResult r = RunProgramFile("paycalc_a", {"--batch", name}, dir);
    EXPECT_EQ(r.exitCode, 2) << name;
    EXPECT_EQ(r.err, "paycalc_a: cannot read the sheet " + std::string(name) + ": " + reason + "\n");
  }
}

bool HaveLibreOffice() { return std::filesystem::exists("/usr/bin/soffice"); }

// The first sheet of a workbook as LibreOffice saves it as CSV (UTF-8, figures as shown).
std::string LibreOfficeCsv(const std::string& dir, const std::string& file) {
  const ProgramResult r = RunInFolder(
      {"/usr/bin/soffice", "--headless", "-env:UserInstallation=file://" + dir + "/lo-profile", "--convert-to",
       "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", dir + "/lo", dir + "/" + file},
      dir, {"HOME=" + dir}, 120000);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return ReadText(dir + "/lo/" + std::filesystem::path(file).stem().string() + ".csv");
}

TEST(WorkbookLists, SheetsWrittenAsAWorkbookReadBackTheSame) {
  const std::string dir = FreshFolder("workbook-lists-out");
  const auto rows = OfficeList();
  WriteText(dir + "/list.csv", CsvOfRecords(rows));
  const ProgramResult csv = RunProgramFile("paycalc_a", {"--batch", "list.csv", "--out", "sheets.csv"}, dir);
  ASSERT_EQ(csv.exitCode, 1);
  const std::string sheets = ReadText(dir + "/sheets.csv");
  // The refused rows' sheet: each report's row and reason.
  std::string refused = "row,reason\n";
  for (std::size_t at = 0; (at = csv.err.find("line ", at)) != std::string::npos;) {
    const std::size_t colon = csv.err.find(": ", at);
    const std::size_t end = csv.err.find('\n', at);
    std::vector<std::string> record{csv.err.substr(at + 5, colon - at - 5), csv.err.substr(colon + 2, end - colon - 2)};
    refused += CsvOfRecords({record});
    at = end;
  }

  for (const std::string file : {"sheets.xlsx", "sheets.ods"}) {
    const WorkbookKind kind = file.ends_with(".xlsx") ? WorkbookKind::Xlsx : WorkbookKind::Ods;
    const ProgramResult r = RunProgramFile("paycalc_a", {"--batch", "list.csv", "--out", file}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, csv.err) << file;
    EXPECT_EQ(r.out, "");
    // By the program's own reader: each figure's decimal text is its cell's value.
    EXPECT_EQ(SheetTextOf(dir + "/" + file, kind, ""), sheets) << file;
    EXPECT_EQ(SheetTextOf(dir + "/" + file, kind, "refused"), refused);
    // By LibreOffice: the figures as the sheet shows them, with their decimals.
    if (HaveLibreOffice()) {
      std::string converted = LibreOfficeCsv(dir, file);
      if (!converted.empty() && converted.back() != '\n') converted += '\n';
      EXPECT_EQ(converted, sheets) << file;
    }
  }
  if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: read back by the reader only";
}

}  // namespace
}  // namespace paycalc::e2e

namespace paycalc::e2e {
namespace {

TEST(WorkbookLists, TheTemplateIsAListItsExampleRowComputedFrom) {
  const std::string dir = FreshFolder("workbook-lists-template");
  for (const std::string file : {"staff.csv", "staff.xlsx", "staff.ods"}) {
    const ProgramResult made = RunProgramFile("paycalc_a", {"--batch-template", file}, dir);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    const ProgramResult run = RunProgramFile("paycalc_a", {"--batch", file}, dir);
    EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err;
    EXPECT_EQ(run.err, "rows computed: 1, rows refused: 0\n") << file;
    EXPECT_NE(run.out.find("\nสมชาย ใจดี,527760,"), std::string::npos) << file;
  }
  const ProgramResult missing = RunProgramFile("paycalc_a", {"--batch-template", "no/such/folder.xlsx"}, dir);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "paycalc_a: cannot write no/such/folder.xlsx: No such file or directory\n");
}

}  // namespace
}  // namespace paycalc::e2e
