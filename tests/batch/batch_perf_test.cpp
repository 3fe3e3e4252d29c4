// Batch runs read and write in blocks and keep one row's storage from row to row;
// none of that may show in what they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_csv.h"
#include "batch_run.h"
#include "support/batch_sample.h"

namespace paycalc {
namespace {

// Hands out the sheet at most `step` characters per read, so that every place in
// it comes to lie on a block's edge for some step.
class TrickleInput : public std::streambuf {
 public:
  TrickleInput(const std::string& text, std::size_t step) : text_(text), step_(step) {}

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    const std::size_t count = std::min({static_cast<std::size_t>(n), step_, text_.size() - at_});
    std::copy_n(text_.data() + at_, count, s);
    at_ += count;
    return static_cast<std::streamsize>(count);
  }
  int_type underflow() override {
    return at_ < text_.size() ? traits_type::to_int_type(text_[at_]) : traits_type::eof();
  }
  int_type uflow() override { return at_ < text_.size() ? traits_type::to_int_type(text_[at_++]) : traits_type::eof(); }

 private:
  const std::string& text_;
  std::size_t step_;
  std::size_t at_ = 0;
};

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

TEST(BatchPerf, TheSampleSheetGivesTheBytesItGaveRowByRowThroughStreams) {
  // Taken from the batch run as it was before reading and writing went blockwise
  // (20000 sample rows, 13441 of them accepted). A change of the sheet's amounts or
  // words changes these on purpose; nothing else may. (The reports changed when a
  // number too long for its field came to be refused by the rule it breaks.)
  const struct {
    Edition edition;
    std::uint64_t outHash;
    std::size_t outSize;
    std::uint64_t errHash;
    std::size_t errSize;
  } cases[] = {
      {Edition::A, 0xbafbeb6c99f71d31ULL, 1487379, 0x7e757233f77d3fcULL, 376614},
      {Edition::B, 0xbafbeb6c99f71d31ULL, 1487379, 0x7e757233f77d3fcULL, 376614},
      {Edition::C, 0x9b125fd1596676acULL, 1326610, 0x7e757233f77d3fcULL, 376614},
  };
  const std::string sheet = BatchSampleSheet(20000);
  for (const auto& c : cases) {
    const BatchRun run = RunSheet(sheet, c.edition);
    EXPECT_EQ(run.status, BatchRowsRefused);
    EXPECT_EQ(run.out.size(), c.outSize);
    EXPECT_EQ(Fnv1a(run.out), c.outHash);
    EXPECT_EQ(run.err.size(), c.errSize);
    EXPECT_EQ(Fnv1a(run.err), c.errHash);
  }
}

TEST(BatchPerf, AWholeSheetWritesWhatItsRowsWriteOneByOne) {
  // More than a block of input and of output, in every edition.
  std::uint64_t state = 7;
  std::vector<std::string> rows;
  std::string sheet = BatchHeader;
  for (int i = 0; i < 3000; ++i) {
    rows.push_back(BatchSampleRow(state));
    sheet += rows.back() + "\n";
  }
  for (Edition edition : {Edition::A, Edition::C}) {
    BatchRun expected;
    expected.status = BatchAllComputed;
    std::size_t refused = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const BatchRun alone = RunSheet(BatchHeader + rows[i] + "\n", edition);
      if (expected.out.empty()) expected.out = alone.out.substr(0, alone.out.find('\n') + 1);
      expected.out += alone.out.substr(alone.out.find('\n') + 1);
      if (!alone.err.empty()) {
        ASSERT_EQ(alone.err.rfind("line 2: ", 0), 0u) << alone.err;
        expected.err += "line " + std::to_string(i + 2) + alone.err.substr(6);
        expected.status = BatchRowsRefused;
        ++refused;
      }
    }
    expected.summary =
        "rows computed: " + std::to_string(rows.size() - refused) + ", rows refused: " + std::to_string(refused) + "\n";
    EXPECT_TRUE(RunSheet(sheet, edition) == expected);
  }
}

// The reader's hard cases, with sample rows around them: a mark, quotes doubled and
// around line breaks, CR and CRLF line ends, blank lines, a record longer than a
// block, a quote inside a field, a last line without its break.
std::string HardSheet() {
  std::uint64_t state = 11;
  std::string sheet = "\xEF\xBB\xBF" + std::string(BatchHeader);
  for (int i = 0; i < 40; ++i) sheet += BatchSampleRow(state) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
  sheet += "\"Doe, \"\"J\"\"\",1,6980,,1,,,,0,0\r\n\r\n\n\r";
  sheet += "\"Two\r\nLines\rand\n\",1,6980,,1,,,,0,0\n";
  sheet += "\"" + std::string(70000, 'x') + "\",1,6980,,1,,,,0,0\n";
  sheet += "\"ab\"c\"\",1,6980,,1,,,,0,0\r";
  for (int i = 0; i < 40; ++i) sheet += BatchSampleRow(state) + "\n";
  sheet += "Last,11,43050,5600,2,1,2,1,10000,50000";
  return sheet;
}

struct Record {
  CsvReader::Status status;
  long line;
  std::vector<std::string> fields;
  bool operator==(const Record&) const = default;
};

std::vector<Record> ReadAll(std::istream& in, std::size_t blockSize) {
  CsvReader reader(in, blockSize);
  std::vector<Record> records;
  for (;;) {
    const CsvReader::Status status = reader.Next();
    if (status == CsvReader::Status::End) return records;
    const auto fields = reader.Fields();
    records.push_back({status, reader.RecordLine(), std::vector<std::string>(fields.begin(), fields.end())});
  }
}

TEST(BatchPerf, BlockEdgesAnywhereGiveTheSameRecords) {
  const std::string sheet = HardSheet();
  std::istringstream whole(sheet);
  const std::vector<Record> expected = ReadAll(whole, sheet.size());
  ASSERT_EQ(expected.size(), 89u);
  EXPECT_EQ(expected[0].fields.front(), "name");  // the mark is not part of it
  EXPECT_EQ(expected[41].fields.front(), "Doe, \"J\"");
  // A quote open at a line end ends its record there, and the next line is read
  // as it stands.
  const std::vector<Record> split = {
      {CsvReader::Status::UnclosedQuote, 46, {"Two"}},  // after two blank lines and a CR one
      {CsvReader::Status::Record, 47, {"Lines"}},
      {CsvReader::Status::Record, 48, {"and"}},
      {CsvReader::Status::UnclosedQuote, 49, {",1,6980,,1,,,,0,0"}},
  };
  EXPECT_TRUE(std::equal(split.begin(), split.end(), expected.begin() + 42));
  EXPECT_EQ(expected[46].line, 50);
  EXPECT_EQ(expected[46].fields.front().size(), 70000u);
  EXPECT_EQ(expected[47].fields.front(), "abc\"\"");
  EXPECT_EQ(expected.back().fields.size(), 10u);
  for (std::size_t blockSize = 1; blockSize <= 80; ++blockSize) {
    std::istringstream in(sheet);
    ASSERT_TRUE(ReadAll(in, blockSize) == expected) << "blocks of " << blockSize;
  }
}

TEST(BatchPerf, ShortReadsGiveTheSameSheets) {
  const std::string sheet = HardSheet();
  const BatchRun whole = RunSheet(sheet);
  EXPECT_EQ(whole.status, BatchRowsRefused);
  EXPECT_NE(whole.out.find("\nLast,527760,"), std::string::npos);
  EXPECT_NE(whole.err.find(": name: longer than the name field's 25 cells\n"), std::string::npos);
  for (std::size_t step : {1, 7, 4093}) {
    TrickleInput input(sheet, step);
    std::istream in(&input);
    EXPECT_TRUE(RunSheet(in, Edition::A) == whole) << "reads of " << step;
  }
  // An open quote at the end, in blocks of any size.
  const std::string open = std::string(BatchHeader) + "First,1,6980,,1,,,,0,0\n\"Open,1,\"\"6980\n";
  for (std::size_t blockSize : {1, 2, 5, 100}) {
    std::istringstream in(open);
    const std::vector<Record> records = ReadAll(in, blockSize);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].status, CsvReader::Status::UnclosedQuote);
    EXPECT_EQ(records[2].line, 3);
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"Open,1,\"6980"}));
  }
}

}  // namespace
}  // namespace paycalc
