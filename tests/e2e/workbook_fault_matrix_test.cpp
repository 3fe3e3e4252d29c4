// Hostile and broken workbooks given to --batch, and workbooks that cannot be
// written, in every edition, each under the fault matrix's time and memory limits:
// one line, exit status 2 (a workbook that cannot be written: its error number), and
// nothing left behind.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/fault_limits.h"
#include "e2e/program_run.h"
#include "support/batch_sample.h"
#include "support/workbook_fixture.h"

namespace paycalc::e2e {
namespace {

namespace fs = std::filesystem;
using paycalc::testing::BuildZip;
using paycalc::testing::OdsWithContentXml;
using paycalc::testing::XlsxWithSheetXml;

// A case that hangs is stopped here; how fast a workbook is read is measured in
// bench/, and a busy machine takes what it takes.
constexpr int TimeLimitMs = 60000;

std::string Sheet(const std::string& rows) {
  return "<?xml version=\"1.0\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}
std::string Content(const std::string& table) {
  return "<?xml version=\"1.0\"?><office:document-content xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\">"
         "<office:body><office:spreadsheet><table:table table:name=\"S\">" +
         table + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

// The member's stated size (and flags) changed in both its headers.
std::vector<std::uint8_t> Restated(std::vector<std::uint8_t> zip, std::uint32_t size, std::uint8_t flags) {
  for (std::size_t at = 0; at + 46 < zip.size(); ++at) {
    if (zip[at] != 'P' || zip[at + 1] != 'K') continue;
    const bool local = zip[at + 2] == 3 && zip[at + 3] == 4;
    const bool central = zip[at + 2] == 1 && zip[at + 3] == 2;
    if (!local && !central) continue;
    const std::size_t sizeAt = at + (local ? 22 : 24);
    if (size != 0) {
      for (int i = 0; i < 4; ++i) zip[sizeAt + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    zip[at + (local ? 6 : 8)] |= flags;
  }
  return zip;
}

const std::string Billion =
    "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
    "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
    "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
    "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;</t></is></c></row>"
    "</sheetData></worksheet>";

struct WorkbookFault {
  const char* name;
  std::function<std::vector<std::uint8_t>()> make;  // the file in.xlsx / in.ods
  const char* file;
  const char* says;
  std::vector<std::string> extraArgs{};
  unsigned long fileSizeLimit = 0;
  int exitCode = 2;
};

// 64 MiB of blanks in a table: packed about a thousand times.
std::string Blanks() { return std::string(64 << 20, ' '); }

// The cases make their files when they run: a test process that held them all would
// be as large in each program it starts (a forked child counts its parent's pages).
std::vector<WorkbookFault> Faults() {
  return {
      {"NotAZip", [] { return std::vector<std::uint8_t>(5000, 'x'); }, "in.xlsx", "not a zip archive"},
      {"CutShort",
       [] {
         auto bytes = paycalc::testing::XlsxOfRows(paycalc::testing::CsvRecords(ThaiStaffSheet(200)));
         bytes.resize(bytes.size() * 2 / 3);
         return bytes;
       },
       "in.xlsx", "not a zip archive"},
      {"Encrypted", [] { return Restated(OdsWithContentXml(Content("")), 0, 1); }, "in.ods", "encrypted"},
      {"InflatesPastItsSize",
       [] {
         return Restated(BuildZip({{"content.xml", Content(Blanks())}}), 4096, 0);
       },
       "in.ods", "inflates past its stated size"},
      {"ZipBomb", [] { return OdsWithContentXml(Content(Blanks())); }, "in.ods", "zip bomb"},
      {"EntityBomb", [] { return XlsxWithSheetXml(Billion); }, "in.xlsx", "document type declaration"},
      {"ExternalEntity",
       [] {
         return XlsxWithSheetXml(
             "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]>"
             "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&x;</t></is></c></row>"
             "</sheetData></worksheet>");
       },
       "in.xlsx", "document type declaration"},
      {"AbsurdSharedStrings",
       [] {
         std::string strings = "<sst count=\"2147483647\">";
         const std::string text(4000, 'x');
         while (strings.size() < (40u << 20)) strings += "<si><t>" + text + "</t></si>";
         return BuildZip({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"r1\"/></sheets></workbook>"},
                          {"xl/_rels/workbook.xml.rels",
                           "<Relationships><Relationship Id=\"r1\" Target=\"s.xml\"/></Relationships>"},
                          {"xl/s.xml", Sheet("")},
                          {"xl/sharedStrings.xml", strings + "</sst>", true}});
       },
       "in.xlsx", "shared strings are more than"},
      {"MillionColumns",
       [] {
         return OdsWithContentXml(
             Content("<table:table-row><table:table-cell table:number-columns-repeated="
                     "\"1000000\" office:value-type=\"float\" office:value=\"7\"/>"
                     "</table:table-row>"));
       },
       "in.ods", "right of column 16384"},
      {"AbsurdSheetSize",
       [] {
         return OdsWithContentXml(
             Content("<table:table-row table:number-rows-repeated=\"1000000000000\">"
                     "<table:table-cell office:value-type=\"float\" office:value=\"7\"/>"
                     "</table:table-row>"));
       },
       "in.ods", "repeated past row 1048576"},
      {"NoSuchSheet",
       [] { return XlsxWithSheetXml(Sheet("")); },
       "in.xlsx",
       "no sheet named \"Pay\"",
       {"--sheet", "Pay"}},
      {"OutOnAFullDisk",
       [] { return paycalc::testing::XlsxOfRows(paycalc::testing::CsvRecords(ThaiStaffSheet(3000))); },
       "in.xlsx",
       "cannot write the sheets to out.ods: File too large",
       {"--out", "out.ods"},
       64 * 1024,
       EFBIG},
  };
}

void PrintTo(const WorkbookFault& c, std::ostream* os) { *os << c.name; }

using Param = std::tuple<WorkbookFault, char>;
class WorkbookFaultMatrix : public ::testing::TestWithParam<Param> {};

TEST_P(WorkbookFaultMatrix, OneLineAndItsExitStatusWithinTimeAndMemory) {
  const auto& [c, edition] = GetParam();
  const std::string dir = FreshFolder(std::string("workbook-matrix-") + c.name + "-" + edition);
  paycalc::testing::WriteBytes(dir + "/" + c.file, c.make());
  // The program starts as a copy of this process: what the case's file took is given
  // back first, or it would count as the program's memory.
  malloc_trim(0);
  std::vector<std::string> args{"--batch", c.file};
  args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
  RunLimits limits;
  limits.timeoutMs = TimeLimitMs;
  limits.addressSpaceBytes = MemoryLimited ? AddressSpaceCapBytes : 0;
  limits.fileSizeBytes = c.fileSizeLimit;
  const ProgramResult r = RunProgramLimited(std::string("paycalc_") + edition, args, dir, limits);
  const bool writing = c.fileSizeLimit != 0;
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_LT(r.elapsedMs, TimeLimitMs);
  if (MemoryLimited) {
    EXPECT_LT(r.peakMemoryKb * 1024L, MemoryLimitBytes);
  }
  // Writing: the rows' reports come first, then the summary, then the one line.
  const std::size_t last = r.err.size() < 2 ? 0 : r.err.rfind('\n', r.err.size() - 2) + 1;
  if (!writing) {
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_NE(r.err.find(c.says, last), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Names(dir), std::vector<std::string>{c.file});
}

INSTANTIATE_TEST_SUITE_P(EveryCaseInEveryEdition, WorkbookFaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(Faults()), ::testing::Values('a', 'b', 'c')),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  static_cast<char>(std::toupper(std::get<1>(info.param)));
                         });

}  // namespace
}  // namespace paycalc::e2e
