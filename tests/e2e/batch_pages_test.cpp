// A staff list's printed pages from --batch, against the dialogue's printouts of the
// same persons typed in through key scripts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace paycalc::e2e {
namespace {

constexpr const char* Header =
    "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n";

// A row of the staff list and the keys that type the same person into the
// dialogue, from the main menu to the tax sheet.
struct StaffMember {
  // No line end here, as StaffSheet adds it. A field left blank is a question the key script does
  // not answer: Anna Lee's row has no allowance, spouse, dependants or higher_rate, and her keys
  // go from pay 6980 straight to status 1 and then to the two deductions.
  const char* row;
  // Starts at the main menu and stops on the tax sheet; DialoguePrintout puts the keys before and
  // after it. A change to a value in row has to be made here too, or the batch page and the
  // dialogue's page no longer show the same person.
  const char* keys;
};
const StaffMember Staff[] = {
    {"สมชาย ใจดี,11,43050,5600,2,1,2,1,10000,50000",
     "l,=kp{Space}.0fu{Enter}{Enter}11{Enter}43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}10000{Enter}"
     "50000{Enter}{Enter}"},
    {"Anna Lee,1,6980,,1,,,,0,0", "`Anna{Space}Lee{Enter}{Enter}1{Enter}6980{Enter}1{Enter}0{Enter}0{Enter}{Enter}"},
    {"วิไล ศรีสุข,5,12160,,3,,1,0,2500,12000",
     ";bw]{Space}Liul6-{Enter}{Enter}5{Enter}12160{Enter}3{Enter}1{Enter}0{Enter}2500{Enter}12000{Enter}{Enter}"},
};
// A row the batch refuses (not a pay of grade 1's ladder).
constexpr const char* RefusedRow = "Nobody,1,4150,,1,,,,0,0";

std::string StaffSheet(bool withRefusedRow) {
  std::string sheet = Header;
  for (std::size_t i = 0; i < std::size(Staff); ++i) {
    sheet += Staff[i].row + std::string("\n");
    if (withRefusedRow && i == 0) sheet += RefusedRow + std::string("\n");
  }
  return sheet;
}

std::string Program(char edition) { return std::string("paycalc_") + edition; }

// The page the dialogue prints for one person: typed in, Ctrl-P on the tax sheet.
std::string DialoguePrintout(char edition, const StaffMember& member, const std::string& dir) {
  // The leading Space and Enter bring the program to the main menu, where the member's own keys
  // take over.
  WriteText(dir + "/k", std::string("{Space}{Enter}") + member.keys + "{Ctrl-P}");
  // Without this, a run that printed nothing would hand back the page of the person before.
  std::filesystem::remove(dir + "/one.prn");
  const ProgramResult r =
      RunProgramFile(Program(edition), {"--headless", "--keys", "k", "--printer", "file:one.prn"}, dir);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning a
  // string cannot do.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return ReadText(dir + "/one.prn");
}

// How many pages the PDF has, as its page tree counts them.
int PdfPageCount(const std::string& pdf) {
  // A plain text search, so it depends on the page objects standing uncompressed in the file with
  // one space between the two names.
  int pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    // "/Type /Page" is also the start of "/Type /Pages", the tree's own node. Comparing 12
    // characters tells them apart: one tree node and three pages give four hits and a count of 3.
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  }
  return pages;
}

// The names in dir, but for the .stdout and .stderr each run leaves.
std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  // The directory iterator promises no order, so two listings can be compared only once sorted.
  std::sort(names.begin(), names.end());
  return names;
}

// The parameter is the edition letter, from which Program makes the name of the program to run.
// Each test starts from a fresh folder with both sheets in it.
class BatchPagesRun : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    // A folder per test: ctest runs them side by side.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterized test's name ends in "/" and an index, and the slash would make a subfolder.
    // The name is cut there and the edition letter added, so the three editions do not share a
    // folder.
    dir_ = FreshFolder("batch-pages-" + test.substr(0, test.find('/')) + "-" + GetParam());
    std::filesystem::copy_file(std::string(PAYCALC_APP_DIR) + "/LOGO.PIC", dir_ + "/LOGO.PIC");
    WriteText(dir_ + "/staff.csv", StaffSheet(false));
    WriteText(dir_ + "/staff-refused.csv", StaffSheet(true));
  }
  ProgramResult Batch(const std::string& sheet, std::vector<std::string> args, const RunLimits& limits = {}) {
    // Goes in front, so that a test passes just the options that follow the sheet. The vector is a
    // copy, and the caller's list stays as it was.
    args.insert(args.begin(), {"--batch", sheet});
    return RunProgramLimited(Program(GetParam()), args, dir_, limits);
  }
  std::string dir_;
};

TEST_P(BatchPagesRun, PrinterJobIsTheDialoguesPrintoutsOneAfterAnother) {
  std::string printouts;
  // Joined in the order of Staff, since the job must hold the same pages in the order of the
  // sheet's rows.
  for (const StaffMember& member : Staff) printouts += DialoguePrintout(GetParam(), member, dir_);
  // Two empty strings would compare equal below and prove nothing.
  ASSERT_FALSE(printouts.empty());
  const ProgramResult r =
      Batch("staff-refused.csv", {"--out", "out.csv", "--pages", "printer", "--printer", "file:ALL.prn"});
  EXPECT_EQ(r.exitCode, 1) << "the refused row is reported as before: " << r.err;
  EXPECT_NE(r.err.find("line 3: pay:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("3 pages written to file:ALL.prn"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << "no progress line where standard error is not a terminal";
  const std::string job = ReadText(dir_ + "/ALL.prn");
  EXPECT_EQ(job.size(), printouts.size());
  // The comparison sits inside EXPECT_TRUE so that a failure does not dump hundreds of kilobytes
  // of printer data; the size check above gives a first hint instead.
  EXPECT_TRUE(job == printouts) << "the job differs from the dialogue's pages";
  EXPECT_EQ(ReadText(dir_ + "/out.csv").substr(0, 5), "name,") << "the sheets are written too";
}

TEST_P(BatchPagesRun, PdfHasAPagePerComputedRowAndARefusedRowShiftsNothing) {
  const ProgramResult whole = Batch("staff.csv", {"--out", "out.csv", "--pages", "staff.pdf"});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  // Differs from the first run in the sheet and in the number of jobs, so the equality below also
  // shows that pages and rows keep their order with two jobs.
  const ProgramResult refused =
      Batch("staff-refused.csv", {"--out", "out2.csv", "--pages", "staff2.pdf", "--jobs", "2"});
  ASSERT_EQ(refused.exitCode, 1) << refused.err;
  const std::string pdf = ReadText(dir_ + "/staff.pdf");
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(PdfPageCount(pdf), 3);
  // Byte for byte, so the PDF must hold nothing that changes from run to run, such as a creation
  // time or its own file name.
  EXPECT_TRUE(ReadText(dir_ + "/staff2.pdf") == pdf) << "the refused row left out, the same pages";
  EXPECT_EQ(ReadText(dir_ + "/out2.csv"), ReadText(dir_ + "/out.csv"));
}

// The fields of one CSV line without quotes (the sheets here quote nothing).
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Each page's text layer gives its person's name (Thai marks in place) and yearly
// tax as the sheets write them, page after page in the list's order.
TEST_P(BatchPagesRun, PdfTextGivesEachPagesNameAndYearlyTax) {
  const ProgramResult r = Batch("staff-refused.csv", {"--out", "out.csv", "--pages", "staff.pdf", "--jobs", "2"});
  ASSERT_EQ(r.exitCode, 1) << r.err;
  const ProgramResult text = RunInFolder({"/usr/bin/pdftotext", "staff.pdf", "staff.txt"}, dir_, {});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  const std::string all = ReadText(dir_ + "/staff.txt");
  std::vector<std::string> pages(1);
  for (const char c : all) {
    if (c == '\f') {
      pages.emplace_back();
    } else {
      pages.back() += c;
    }
  }
  const std::string sheets = ReadText(dir_ + "/out.csv");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < sheets.size();) {
    const std::size_t end = sheets.find('\n', at);
    lines.push_back(sheets.substr(at, end - at));
    at = end == std::string::npos ? sheets.size() : end + 1;
  }
  ASSERT_EQ(lines.size(), std::size(Staff) + 1) << sheets;
  const std::vector<std::string> header = CsvFields(lines[0]);
  const auto taxColumn = std::find(header.begin(), header.end(), "yearly_tax") - header.begin();
  ASSERT_LT(static_cast<std::size_t>(taxColumn), header.size());
  ASSERT_GE(pages.size(), std::size(Staff));
  // Only the text layer's letters: printable ASCII and Thai between the line ends, no
  // letter a reader made up from the dots (their glyphs' names are b0 to b255).
  for (std::size_t at = 0; at < all.size(); ++at) {
    const auto byte = static_cast<unsigned char>(all[at]);
    const bool plain = (byte >= 0x20 && byte < 0x7F) || byte == '\n' || byte == '\f';
    const bool thai =
        byte == 0xE0 && at + 2 < all.size() &&
        (static_cast<unsigned char>(all[at + 1]) == 0xB8 || static_cast<unsigned char>(all[at + 1]) == 0xB9);
    ASSERT_TRUE(plain || thai) << "a stray byte " << static_cast<int>(byte) << " at " << at << " of:\n" << all;
    if (thai) at += 2;
  }
  for (std::size_t person = 0; person < std::size(Staff); ++person) {
    const std::vector<std::string> row = CsvFields(lines[person + 1]);
    const std::string& name = row[0];
    const std::string& tax = row[static_cast<std::size_t>(taxColumn)];
    EXPECT_EQ(name, CsvFields(Staff[person].row)[0]);
    EXPECT_NE(pages[person].find(name), std::string::npos) << "page " << person + 1 << " lacks " << name;
    EXPECT_NE(pages[person].find(tax), std::string::npos) << "page " << person + 1 << " lacks the tax " << tax;
  }
}

TEST_P(BatchPagesRun, FailingDestinationEndsWithItsErrorAndLeavesNoHalfWrittenPdf) {
  std::string before = "an older staff.pdf";
  WriteText(dir_ + "/staff.pdf", before);
  // Taken after staff.pdf is written, so the older file belongs to what must still be there.
  const std::vector<std::string> entries = FolderEntries(dir_);
  RunLimits small;
  small.fileSizeBytes = 12000;  // a page or two of the PDF, less than one printer page
  const ProgramResult pdf = Batch("staff.csv", {"--pages", "staff.pdf"}, small);
  // The exit code is the error number of the failed write.
  EXPECT_EQ(pdf.exitCode, EFBIG) << pdf.err;
  EXPECT_NE(pdf.err.find("staff.pdf"), std::string::npos) << pdf.err;
  EXPECT_EQ(ReadText(dir_ + "/staff.pdf"), before) << "the file of that name is left as it was";
  EXPECT_EQ(FolderEntries(dir_), entries) << "no temporary file is left behind";

  // Killed half-way through a long list: nothing of the PDF is left.
  std::string longList = Header;
  for (int i = 0; i < 2000; ++i) longList += Staff[i % std::size(Staff)].row + std::string("\n");
  WriteText(dir_ + "/long.csv", longList);
  RunLimits short_;
  short_.timeoutMs = 300;
  const ProgramResult killed = Batch("long.csv", {"--pages", "long.pdf", "--jobs", "1"}, short_);
  // The runner gives -1 for a run it had to stop. Should a machine finish the 2000 rows within 300
  // ms, this fails and the list has to grow.
  EXPECT_EQ(killed.exitCode, -1) << "the list took less than the time: " << killed.err;
  std::vector<std::string> withList = entries;
  // The earlier listing does not know the long sheet, so it is added and sorted into place.
  withList.push_back("long.csv");
  std::sort(withList.begin(), withList.end());
  EXPECT_EQ(FolderEntries(dir_), withList) << "a killed run leaves no file";

  // /dev/full opens normally and refuses each write with ENOSPC, so the error comes with the first
  // page and not when the printer is opened.
  const ProgramResult full = Batch("staff.csv", {"--pages", "printer", "--printer", "file:/dev/full"});
  EXPECT_EQ(full.exitCode, ENOSPC) << full.err;
  EXPECT_NE(full.err.find("cannot write page 1 to file:/dev/full"), std::string::npos) << full.err;

  RunLimits onePage;
  onePage.fileSizeBytes = 150000;  // the first printer page (about 99 KB), not the second
  // Two pages need about 198 KB, so the limit of 150000 bytes is met inside the second one, and
  // the message must name page 2.
  const ProgramResult midJob = Batch("staff.csv", {"--pages", "printer", "--printer", "file:ALL.prn"}, onePage);
  EXPECT_EQ(midJob.exitCode, EFBIG) << midJob.err;
  EXPECT_NE(midJob.err.find("cannot write page 2"), std::string::npos) << midJob.err;
}

// What a program writes to standard error when that is a terminal (a pseudo-terminal
// here), standard output going nowhere.
std::string ErrOnTerminal(const std::vector<std::string>& args, const std::string& dir) {
  int terminal = -1, side = -1;
  // The text returned here holds none of the wanted messages, so the caller's checks fail and show
  // it.
  if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) return "openpty failed";
  std::vector<std::string> argv = {std::string(PAYCALC_APP_DIR) + "/paycalc_a"};
  argv.insert(argv.end(), args.begin(), args.end());
  // The pointers lead into the strings of argv, which must not change from here on. The list ends
  // with a null pointer, as execv requires.
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  // putenv keeps the pointer it is given and makes no copy, so the string needs a variable that
  // lives until execv.
  std::string config = NoSettingsConfig();
  const pid_t pid = fork();
  if (pid == 0) {
    const int none = open("/dev/null", O_RDWR);
    dup2(none, 0);
    dup2(none, 1);
    dup2(side, 2);
    close(terminal);
    if (chdir(dir.c_str()) != 0) _exit(127);
    putenv(config.data());
    execv(pointers[0], pointers.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and stream buffers the
    // child shares with the test program.
    _exit(127);
  }
  // While the parent held this end open, the read below would never see the end of the output.
  close(side);
  std::string text;
  char buffer[4096];
  // Read until the program's side is closed (EIO), then collect its end.
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  return text;
}

TEST(BatchPagesProgress, OneLineOnATerminalWipedBeforeTheReports) {
  const std::string dir = FreshFolder("batch-pages-terminal");
  WriteText(dir + "/staff.csv", StaffSheet(true));
  const std::string err = ErrOnTerminal({"--batch", "staff.csv", "--out", "out.csv", "--pages", "staff.pdf"}, dir);
  // The terminal ends each line with CR LF.
  EXPECT_NE(err.find("line 3: pay: "), std::string::npos) << err;
  // Three persons and one refused row make 4 rows done. The carriage return lets each state of the
  // line overwrite the one before.
  EXPECT_NE(err.find("\r4 rows done, 1 refused, 3 pages written"), std::string::npos) << err;
  // Carriage return and ESC [K go back to the line's start and erase it, so no rest of the
  // progress text stays behind the summary.
  EXPECT_NE(err.find("\r\x1b[Krows computed: 3, rows refused: 1\r\n"), std::string::npos)
      << "wiped before the summary: " << err;
  EXPECT_NE(err.find("3 pages written to staff.pdf"), std::string::npos) << err;
}

TEST(BatchPagesPrinter, WithoutPrinterTheSettingsFilesPrinter) {
  const std::string dir = FreshFolder("batch-pages-settings");
  WriteText(dir + "/staff.csv", StaffSheet(false));
  std::filesystem::create_directories(dir + "/config/paycalc");
  WriteText(dir + "/config/paycalc/paycalc.conf", "printer = file:" + dir + "/office.prn\n");
  const std::string program = std::string(PAYCALC_APP_DIR) + "/paycalc_a";
  const ProgramResult r =
      RunInFolder({program, "--batch", "staff.csv", "--pages", "printer"}, dir, {"XDG_CONFIG_HOME=" + dir + "/config"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The same settings file as before, so the option alone can account for the other destination.
  const ProgramResult given =
      RunInFolder({program, "--batch", "staff.csv", "--pages", "printer", "--printer", "file:given.prn"}, dir,
                  {"XDG_CONFIG_HOME=" + dir + "/config"});
  ASSERT_EQ(given.exitCode, 0) << given.err;
  // Also keeps the comparison below from passing on two empty files.
  EXPECT_FALSE(ReadText(dir + "/office.prn").empty());
  EXPECT_TRUE(ReadText(dir + "/given.prn") == ReadText(dir + "/office.prn")) << "--printer wins over the file";
}

// Runs each test of the fixture once per edition.
INSTANTIATE_TEST_SUITE_P(Editions, BatchPagesRun, ::testing::Values('a', 'b', 'c'));

}  // namespace
}  // namespace paycalc::e2e
