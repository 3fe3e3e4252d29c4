// Writing workbooks: what is written reads back as the same rows, figures as numbers
// with their decimals, and the file is there whole or not at all.
#include "platform/spreadsheet/workbook_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/spreadsheet/workbook_reader.h"
#include "support/scratch_folder.h"
#include "support/workbook_fixture.h"

namespace paycalc {
namespace {

// Lists hidden names too, so a temporary file left behind by the writer would show up in the
// comparison.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // A directory is listed in no particular order; sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// The flag is true for the columns that hold figures. Each row in WriteSample has one value for
// each of these columns, in this order.
const WorkbookColumn Columns[] = {{"name", false, 36}, {"yearly_tax", true, 14}, {"deduction_a", true, 14}};

// Leaves the workbook uncommitted, so that the caller can either commit it or drop it. The values
// include quotes, markup characters, an empty figure and a negative one.
void WriteSample(WorkbookWriter& writer) {
  writer.BeginSheet("sheets", Columns);
  const std::string_view rows[][3] = {
      {"สมชาย ใจดี", "36313.20", "10000.00"},
      {"Doe, \"J\"", "0", "-12.5"},
      {"<&> น้ำใจ", "", "7"},
  };
  for (const auto& row : rows) writer.Row(row);
  const WorkbookColumn refusals[] = {{"row", true, 6}, {"reason", false, 60}};
  writer.BeginSheet("refused", refusals);
  const std::string_view refused[] = {"3", "grade: not a whole number from 1 to 11 (12)"};
  writer.Row(refused);
}

TEST(WorkbookWriter, ReadsBackAsTheRowsWritten) {
  struct Case {
    WorkbookKind kind;
    const char* file;
  };
  // Both kinds keep a figure's decimal text as its number cell's value.
  const char* sheets =
      "name,yearly_tax,deduction_a\nสมชาย ใจดี,36313.20,10000.00\n\"Doe, \"\"J\"\"\",0,-12.5\n<&> น้ำใจ,,7\n";
  const Case cases[] = {{WorkbookKind::Xlsx, "s.xlsx"}, {WorkbookKind::Ods, "s.ods"}};
  for (const Case& c : cases) {
    testing::ScratchFolder folder("workbook-writer");
    const std::string path = folder.Path(c.file);
    auto created = WorkbookWriter::Create(path, c.kind);
    ASSERT_TRUE(created) << created.error().message;
    // Takes the writer out of the result, so that the reset below really destroys it.
    auto writer = std::move(*created);
    WriteSample(*writer);
    // Until the workbook is whole it has only a hidden name.
    EXPECT_FALSE(std::filesystem::exists(path));
    const Outcome committed = writer->Commit();
    ASSERT_TRUE(committed) << committed.error().message;
    // Destroyed before the folder is listed, so anything it still removes at its end is gone by
    // then and the finished file must stand alone.
    writer.reset();
    EXPECT_EQ(Names(folder.Folder()), std::vector<std::string>{c.file});
    // No sheet name reads the first sheet begun.
    EXPECT_EQ(testing::SheetTextOf(path, c.kind, ""), sheets) << c.file;
    EXPECT_EQ(testing::SheetTextOf(path, c.kind, "refused"),
              "row,reason\n3,grade: not a whole number from 1 to 11 (12)\n");
  }
}

TEST(WorkbookWriter, AWorkbookNotCommittedLeavesNothingAndAnOldFileAsItWas) {
  for (const WorkbookKind kind : {WorkbookKind::Xlsx, WorkbookKind::Ods}) {
    testing::ScratchFolder folder("workbook-abandoned");
    const std::string path = folder.Path("s.book");
    testing::WriteBytes(path, {'o', 'l', 'd'});
    auto created = WorkbookWriter::Create(path, kind);
    ASSERT_TRUE(created) << created.error().message;
    auto writer = std::move(*created);
    WriteSample(*writer);
    // Destroying the writer without Commit is what abandons the workbook.
    writer.reset();
    EXPECT_EQ(Names(folder.Folder()), std::vector<std::string>{"s.book"});
    EXPECT_EQ(testing::ReadFileText(path), "old");
  }
}

// The error must come from Create, before any row is written, with the system's own number and
// wording.
TEST(WorkbookWriter, AFolderThatIsNotThereIsSaid) {
  const auto created = WorkbookWriter::Create("/nonexistent-folder/s.xlsx", WorkbookKind::Xlsx);
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().number, ENOENT);
  EXPECT_EQ(created.error().message, "No such file or directory");
}

// Gives the number of digits after the point, closing zeros counted: 36313.20 has 2. Text that is
// not a plain decimal gives -1, and so does a whole number of 16 digits; a double is sure to keep
// only 15.
TEST(FigureDecimals, PlainDecimalsOnly) {
  const std::pair<const char*, int> cases[] = {
      {"0", 0},    {"43050", 0},  {"36313.20", 2},          {"-12.5", 1}, {"", -1}, {"1.", -1}, {".5", -1},
      {"1e5", -1}, {"1,000", -1}, {"1234567890123456", -1}, {"--1", -1}};
  for (const auto& [text, decimals] : cases) EXPECT_EQ(FigureDecimals(text), decimals) << text;
}

}  // namespace
}  // namespace paycalc
