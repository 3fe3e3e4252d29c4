// A block's rows read where they lie against the same characters read from a
// stream, and the wide scan of a plain line against the narrow one: every record,
// its line, its fields, what was consumed and the line ends counted must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_csv.h"
#include "batch/batch_line_scan.h"
#include "support/batch_sample.h"

namespace paycalc {
namespace {

struct Step {
  CsvReader::Status status;
  long line;
  std::size_t count;
  std::vector<std::string> fields;
  bool plain;
  std::size_t consumed;
  long linesEnded;
  bool operator==(const Step&) const = default;
};

std::vector<Step> Steps(CsvReader& reader) {
  std::vector<Step> steps;
  for (;;) {
    const CsvReader::Status status = reader.Next();
    Step step{status,
              reader.RecordLine(),
              reader.FieldCount(),
              {},
              reader.PlainRecord(),
              reader.Consumed(),
              reader.LinesEnded()};
    for (const std::string_view field : reader.Fields()) step.fields.emplace_back(field);
    steps.push_back(std::move(step));
    if (status == CsvReader::Status::End) return steps;
  }
}

void ExpectInPlaceReadsAsStream(const std::string& sheet, std::size_t blockSize, bool sheetStart) {
  std::istringstream in(sheet);
  CsvReader streamed(in, blockSize, sheetStart);
  CsvReader inPlace(std::string_view(sheet), sheetStart, blockSize);
  const std::vector<Step> expected = Steps(streamed);
  const std::vector<Step> got = Steps(inPlace);
  ASSERT_EQ(got.size(), expected.size()) << "block " << blockSize;
  for (std::size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(got[i], expected[i]) << "block " << blockSize << ", record " << i;
}

std::string OddSheet() {
  std::string sheet = "\xEF\xBB\xBFname,grade\r\n";
  sheet += ThaiStaffSheet(30, 7);
  sheet += "\"Doe, \"\"J\"\"\",1,6980,,1,,,,0,0\r\n\r\n\n\r";
  sheet += "\"Two\r\nLines\rand\n\",1\n";
  sheet += "a\"b,c\n\"open\nx,y\r\rz\r\n";
  sheet += std::string(70, ',') + "\n";
  sheet += "\"" + std::string(300, 'x') + "\",1\n";
  sheet += "last,line";
  return sheet;
}

TEST(CsvInPlace, ReadsAsTheStreamReadsAtEveryBlockSize) {
  const std::string sheet = OddSheet();
  for (const bool sheetStart : {true, false}) {
    for (std::size_t blockSize = 1; blockSize <= 70; ++blockSize) {
      ExpectInPlaceReadsAsStream(sheet, blockSize, sheetStart);
      if (::testing::Test::HasFatalFailure()) return;
    }
    ExpectInPlaceReadsAsStream(sheet, CsvReader::DefaultBlockSize, sheetStart);
    ExpectInPlaceReadsAsStream("", 4, sheetStart);
    ExpectInPlaceReadsAsStream("\xEF\xBB", 4, sheetStart);  // a part of a mark is text
    ExpectInPlaceReadsAsStream("\n\r\n\r", 4, sheetStart);
  }
}

TEST(CsvInPlace, RecordsAroundTheLongestKeptReadAsTheStreamReadsThem) {
  // Where a record stops being kept depends on how the block grew to hold it: the
  // reader in place must grow the same way.
  const std::size_t most = CsvReader::MaxRecordSize;
  for (const std::size_t size : {most - 2, most - 1, most, most + 1}) {
    for (const std::string_view end : {"", "\n", "\r\n", "\r"}) {
      for (const std::string_view before : {"", "a,b\n", "\n\n"}) {
        for (const std::string_view after : {"", "next,row\n"}) {
          const std::string sheet =
              std::string(before) + std::string(size, 'x') + std::string(end) + std::string(after);
          SCOPED_TRACE(testing::Message() << "record of " << size << ", end " << end.size() << ", before "
                                          << before.size() << ", after " << after.size());
          ExpectInPlaceReadsAsStream(sheet, CsvReader::DefaultBlockSize, false);
          ExpectInPlaceReadsAsStream("\"" + sheet, 64 * 1024 + 3, false);
        }
      }
    }
  }
}

// The narrow scan's answer for the line at the start of `text`, and the wide one's.
void ExpectScansAgree(std::string_view text) {
  std::array<std::string_view, 8 + PlainLineSlack> wideRoom{}, narrowRoom{};
  const PlainLine wide = ScanPlainLine(text.data(), text.data() + text.size(), wideRoom);
  const PlainLine narrow = ScanPlainLineNarrow(text.data(), text.data() + text.size(), narrowRoom);
  ASSERT_EQ(wide.lineFeed, narrow.lineFeed) << "[" << text << "]";
  if (narrow.lineFeed == nullptr) return;
  ASSERT_EQ(wide.fields, narrow.fields) << "[" << text << "]";
  for (std::size_t i = 0; i < std::min<std::size_t>(narrow.fields, 8); ++i) {
    ASSERT_EQ(wideRoom[i], narrowRoom[i]) << "[" << text << "] field " << i;
    // Views into the line itself, not copies.
    ASSERT_EQ(wideRoom[i].data(), narrowRoom[i].data()) << "[" << text << "] field " << i;
  }
}

TEST(PlainLineScan, TheWideScanCutsLinesAsTheNarrowOneDoes) {
  struct Case {
    std::string_view line;
    std::size_t fields;  // 0: not a plain line
  } const cases[] = {
      {"a,b,c\n", 3},
      {"\n", 1},
      {",\n", 2},
      {"a,b\r\n", 2},
      {"a,b\r", 0},     // a CR at the end: a LF may follow
      {"a,b\rc\n", 0},  // a lone CR
      {"a\"b\n", 0},
      {"a,b", 0},  // no line end
      {"x,y,z,w,v,u,t,s,r,q,p\n", 11},
  };
  for (const Case& c : cases) {
    std::array<std::string_view, 8 + PlainLineSlack> room{};
    const PlainLine line = ScanPlainLine(c.line.data(), c.line.data() + c.line.size(), room);
    EXPECT_EQ(line.lineFeed == nullptr ? 0 : line.fields, c.fields) << c.line;
    ExpectScansAgree(c.line);
  }
  // Every place of a comma, a stop and a CR LF on each side of the 16 and 32
  // character steps, lines with more fields than are kept, and a line cut off by
  // the end of what was read.
  for (std::size_t length = 0; length <= 100; ++length) {
    for (const std::string_view stop : {"\n", "\r\n", "\r", "\"", "\rx"}) {
      for (const std::size_t every : {1, 2, 3, 7, 16, 1000}) {
        std::string line(length, 'a');
        for (std::size_t i = 0; i < length; i += every) line[i] = ',';
        const std::string text = line + std::string(stop) + "b,c\n";
        ExpectScansAgree(text);
        ExpectScansAgree(std::string_view(text).substr(0, length + 1));
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
  // Generated lines of commas, stops and Thai text.
  std::uint64_t state = 5;
  const std::string_view pieces[] = {",", ",", "a", "ก", "\n", "\r", "\"", " ", "12.50"};
  for (int n = 0; n < 4000; ++n) {
    std::string text;
    const int count = 1 + static_cast<int>(state >> 59);
    for (int i = 0; i < count * 3; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      text += pieces[(state >> 33) % std::size(pieces)];
    }
    ExpectScansAgree(text);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace paycalc
