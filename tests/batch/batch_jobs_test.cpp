// A sheet cut into blocks and computed on several threads writes exactly what it
// writes read whole on one, with the refusals' lines counted from the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_split.h"
#include "batch_run.h"
#include "support/batch_sample.h"

namespace paycalc {
namespace {

BatchRun RunJobs(const std::string& sheet, BatchOptions options, Edition edition = Edition::A) {
  return RunSheet(sheet, edition, options);
}

// The whole sheet as one block on one thread: the reader alone decides.
BatchRun RunWhole(const std::string& sheet, Edition edition = Edition::A) {
  // One byte more than the sheet, so that the sheet never fills the block and an empty sheet still
  // gets a block size of 1.
  return RunJobs(sheet, {.jobs = 1, .blockSize = sheet.size() + 1}, edition);
}

// BatchHeader brings its own LF and `lineEnd` goes after the rows only, so the CRLF and CR sheets
// still have a header that ends in a plain LF.
std::string Sheet(std::initializer_list<std::string_view> rows, std::string_view lineEnd = "\n") {
  std::string sheet(BatchHeader);
  for (std::string_view row : rows) sheet.append(row).append(lineEnd);
  return sheet;
}

std::string SampleRows(int rows, std::uint64_t seed) {
  std::string text;
  for (int i = 0; i < rows; ++i) text += BatchSampleRow(seed) + "\n";
  return text;
}

struct NamedSheet {
  const char* name;
  std::string text;
};

// The sheets hold places that a block edge could break: with blocks of 1 an edge may fall between
// a CR and its LF, inside the byte-order mark, between doubled quotes or inside one Thai
// character.
std::vector<NamedSheet> Sheets() {
  const std::string good = "Somchai,11,43050,5600,2,1,2,1,10000,50000";
  return {
      {"empty file", ""},
      {"header only", std::string(BatchHeader)},
      {"wrong header", "name,grade\n" + good + "\n"},
      {"single row, no line end", std::string(BatchHeader) + good},
      {"quotes with commas and doubled quotes",
       Sheet({"\"Doe, J\",1,6980,,1,,,,0,0", "\"Q \"\"x\"\", y\",1,6980,,1,,,,0,0", "ab\"c,1,6980,,1,,,,0,0",
              "\"ab\"c\"\",1,6980,,1,,,,0,0", good})},
      {"quotes left open at a line end", Sheet({"\"Two\nlines\",1,6980,,1,,,,0,0", "\"CR\rLF\r\n,\",1,6980,,1,,,,0,0",
                                                good, "\"\n\n\n\",1,6980,,1,,,,0,0"})},
      {"CRLF", Sheet({good, "Bad,12,1,,1,,0,,0,0", good}, "\r\n")},
      {"CR only", Sheet({good, "Bad,12,1,,1,,0,,0,0", good}, "\r")},
      {"byte-order mark and blank lines", "\xEF\xBB\xBF\r\n\n" + Sheet({"", good, "\r", good})},
      {"refused rows",
       Sheet({"Bad,12,1,,1,,0,,0,0", good, "0,1,6980,,1,,,,0,0", "Short,1,6980", good, "x,1,6980,,4,,,,0,0"})},
      {"Thai names", Sheet({"สมชาย ใจดี,1,6980,,1,,,,0,0", "นํ้า,1,6980,,1,,,,0,0", "ก่ี,1,6980,,1,,,,0,0"})},
      {"unclosed quote at the end", Sheet({good, "\"Open,1,6980", good})},
      {"a row longer than any block", Sheet({"\"" + std::string(3000, 'x') + "\",1,6980,,1,,,,0,0", good})},
      {"sample rows", std::string(BatchHeader) + SampleRows(400, 3)},
  };
}

// Every sheet is run 84 times (4 counts of jobs, 7 block sizes, 3 result bounds) against one uncut
// run. ASSERT_TRUE prints neither run when they differ, so the trace and the message must name the
// combination.
TEST(BatchJobs, AnyJobsAndBlockSizeWriteWhatTheWholeSheetWrites) {
  for (const NamedSheet& sheet : Sheets()) {
    SCOPED_TRACE(sheet.name);
    const BatchRun whole = RunWhole(sheet.text);
    for (int jobs : {1, 2, 3, 8}) {
      for (std::size_t blockSize : {1, 2, 3, 5, 16, 61, 1000}) {
        // Results bounded to a row, or a few, a block: the rest of each block is
        // computed a part at a time where the blocks are written.
        for (std::size_t resultBytes : {0, 1, 150}) {
          ASSERT_TRUE(RunJobs(sheet.text, {.jobs = jobs, .blockSize = blockSize, .blockResultBytes = resultBytes}) ==
                      whole)
              << jobs << " jobs, blocks of " << blockSize << ", results of " << resultBytes;
        }
      }
    }
  }
}

TEST(BatchJobs, EveryCutOfTheSampleSheetGivesTheSameBytes) {
  // A block edge at every place of a stretch of the sheet, in every edition.
  const std::string sheet = std::string(BatchHeader) + SampleRows(60, 5);
  for (Edition edition : {Edition::A, Edition::C}) {
    const BatchRun whole = RunWhole(sheet, edition);
    for (std::size_t blockSize = 1; blockSize <= 300; ++blockSize)
      ASSERT_TRUE(RunJobs(sheet, {.jobs = 3, .blockSize = blockSize}, edition) == whole) << "blocks of " << blockSize;
  }
}

TEST(BatchJobs, RefusalsAreNumberedFromTheTopOfTheSheet) {
  std::string sheet(BatchHeader);                                 // line 1
  sheet += "\"Open,1\n\"Doe, J\",12,1,,1,,0,,0,0\r\n";            // lines 2-3, refused
  sheet += "\n\r\n";                                              // lines 4-5, blank
  for (int i = 0; i < 200; ++i) sheet += "P,1,6980,,1,,,,0,0\r";  // lines 6-205
  sheet += "Late,1,6980,,4,,,,0,0\n";                             // line 206, refused
  sheet += "Short,1\n";                                           // line 207, refused
  const std::string expected =
      "line 2: row: a quoted field is not closed on its line\n"
      "line 3: grade: not a whole number from 1 to 11 (12)\n"
      "line 206: status: must be 1, 2 or 3 (4)\n"
      "line 207: row: has 2 fields, the header has 10\n";
  for (int jobs : {1, 4}) {
    const BatchRun run = RunJobs(sheet, {.jobs = jobs, .blockSize = 64});
    EXPECT_EQ(run.status, BatchRowsRefused);
    EXPECT_EQ(run.err, expected) << jobs << " jobs";
    EXPECT_EQ(run.summary, "rows computed: 200, rows refused: 4\n") << jobs << " jobs";
  }
}

TEST(BatchJobs, LargeSheetOnManyThreads) {
  const std::string sheet = BatchSampleSheet(20000, 9);
  const BatchRun whole = RunWhole(sheet);
  EXPECT_EQ(whole.status, BatchRowsRefused);
  EXPECT_TRUE(RunJobs(sheet, {.jobs = 7, .blockSize = 4096}) == whole);
  EXPECT_TRUE(RunJobs(sheet, {.jobs = 1, .blockSize = BatchOptions::DefaultBlockSize}) == whole);
}

// Hands out the sheet and then fails, as a disk error would.
class FailingInput : public std::streambuf {
 public:
  FailingInput(const std::string& text, std::size_t failAt) : text_(text), failAt_(failAt) {}

 protected:
  // The call that comes up to failAt_ still hands over the bytes before it, perhaps fewer than
  // asked, and only the next call throws. underflow is not overridden, so reading by single
  // characters would meet the end of the input and not the error.
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    if (at_ >= failAt_) throw std::ios_base::failure("read error");
    const std::size_t count = std::min(static_cast<std::size_t>(n), failAt_ - at_);
    std::copy_n(text_.data() + at_, count, s);
    at_ += count;
    return static_cast<std::streamsize>(count);
  }

 private:
  // A reference, so the text must outlive the buffer.
  const std::string& text_;
  std::size_t failAt_;
  std::size_t at_ = 0;
};

TEST(BatchJobs, AFailedReadStopsWithTheLineItReached) {
  const std::string sheet = Sheet({"A,1,6980,,1,,,,0,0", "B,1,6980,,1,,,,0,0", "C,1,6980,,1,,,,0,0"});
  for (int jobs : {1, 3}) {
    FailingInput input(sheet, std::string_view(BatchHeader).size() + 25);  // into the second row
    std::istream in(&input);
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(in, out, err, Edition::A, {.jobs = jobs, .blockSize = 16}), BatchUnreadable);
    EXPECT_NE(out.str().find("\nA,"), std::string::npos);
    EXPECT_EQ(out.str().find("\nB,"), std::string::npos);
    EXPECT_EQ(err.str(), "line 3: cannot read the sheet further\nrows computed: 1, rows refused: 0\n");
  }
  // With nothing read there is no line to name, and not even the header may be written.
  FailingInput nothing(sheet, 0);
  std::istream in(&nothing);
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch(in, out, err, Edition::A, {.jobs = 2}), BatchUnreadable);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "cannot read the sheet\nrows computed: 0, rows refused: 0\n");
}

// The result is the length of the part made of whole rows, and 0 means that no cut can be made
// yet. In `a\nb` the LF at 1 gives 2, and b waits for the text after it.
TEST(BatchSplit, CutsAfterTheLastLineEnd) {
  const struct {
    std::string_view text;
    std::size_t end;
  } cases[] = {
      {"", 0},        {"a,b", 0},         {"a\nb", 2}, {"a\r\nb\r\n", 6}, {"a\rb", 2}, {"a\r", 0},  // a LF may follow
      {"a\r\r", 2},                        // the first CR has none after it
      {"a\nb\rc", 4}, {"\"a\nb\"\nc", 6},  // a quote does not carry over a line end
  };
  for (const auto& c : cases) EXPECT_EQ(LastRowEnd(c.text), c.end) << c.text;
}

// The result is 0 when the text has fewer certain line ends than asked for. A CR LF counts once,
// so the first row of `a\r\nb\r\n` ends at 3, and an empty line is a row of its own.
TEST(BatchSplit, CutsAfterTheNthLineEnd) {
  const struct {
    std::string_view text;
    std::size_t rows, end;
  } cases[] = {
      {"a\nb\nc\n", 2, 4},  {"a\nb\nc\n", 3, 6}, {"a\nb\n", 3, 0},
      {"a\r\nb\r\n", 1, 3}, {"a\rb\r", 1, 2},    {"a\rb\r", 2, 0},  // the last CR may be followed by a LF
      {"\n\n", 2, 2},       {"abc", 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RowEndAfter(c.text, c.rows), c.end) << c.text << " " << c.rows;
}

TEST(BatchJobs, RowsTooLongAreRefusedAsInTheWholeSheet) {
  // Around the length at which the reader stops keeping a row, and far past it.
  std::string sheet(BatchHeader);
  for (const std::size_t length : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1, std::size_t{3} << 20}) {
    const std::size_t before = sheet.size();
    sheet += "Long,1,";
    // The text before the digits takes 7 bytes and the text after them 11 with the LF, so the row
    // is exactly `length` bytes long, line end included.
    sheet.append(length - 7 - 11, '9');
    sheet += ",,1,,,,0,0\n";
    ASSERT_EQ(sheet.size() - before, length);
    sheet += "After,1,6980,,1,,,,0,0\n";
  }
  // This row is 1048576 bytes with its CR, and that CR is the sheet's last byte, where a LF could
  // still follow.
  sheet.append((1 << 20) - 1, 'x');
  sheet += "\r";
  // Here one block could hold the whole sheet, and the 3 MiB row must still be refused: the limit
  // may not depend on the block size. The three computed rows are those named After.
  const BatchRun whole = RunWhole(sheet);
  EXPECT_NE(whole.err.find("line 6: row: longer than 1048576 bytes\n"), std::string::npos) << whole.err;
  EXPECT_NE(whole.summary.find("rows computed: 3,"), std::string::npos) << whole.err;
  for (std::size_t blockSize : {std::size_t{4096}, std::size_t{65536}})
    EXPECT_TRUE(RunJobs(sheet, {.jobs = 3, .blockSize = blockSize}) == whole) << "blocks of " << blockSize;
}

}  // namespace
}  // namespace paycalc
