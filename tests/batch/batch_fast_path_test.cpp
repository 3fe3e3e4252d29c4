// The short ways a batch row is read against the exact ones they stand in for: a
// plain record cut at its commas against the general reader, and a name decided
// without its codes against the converter's decision, on the sample sheets and on
// names at each of the name field's limits, and figures taken as they stand against
// those trimmed, freed of separators or refused.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_csv.h"
#include "batch/batch_row.h"
#include "support/batch_sample.h"

namespace paycalc {
namespace {

struct ReadRecord {
  CsvReader::Status status;
  long line;
  std::size_t count;
  std::vector<std::string> fields;
  bool operator==(const ReadRecord&) const = default;
};

std::vector<ReadRecord> ReadAll(const std::string& sheet, std::size_t blockSize) {
  std::istringstream in(sheet);
  CsvReader reader(in, blockSize);
  std::vector<ReadRecord> records;
  for (;;) {
    const CsvReader::Status status = reader.Next();
    ReadRecord record{status, reader.RecordLine(), reader.FieldCount(), {}};
    for (std::string_view field : reader.Fields()) record.fields.emplace_back(field);
    records.push_back(record);
    if (status == CsvReader::Status::End) return records;
  }
}

// Each field in quotes: the same fields, but every record goes the general way.
std::string Quoted(const std::string& sheet) {
  std::string out;
  bool open = false;
  for (const char c : sheet) {
    const bool ends = c == ',' || c == '\n' || c == '\r';
    if (!open && !ends) out += '"', open = true;
    if (open && ends) out += '"', open = false;
    if (c == '"') out += '"';
    out += c;
  }
  if (open) out += '"';
  return out;
}

// The lines without a quote in quotes, the others as they are: every line then goes
// the general way, and reads as the plain line would.
std::string QuotedWithoutQuotes(const std::string& sheet) {
  std::string out;
  std::string line;
  const auto flush = [&] {
    out += line.find('"') == std::string::npos ? Quoted(line) : line;
    line.clear();
  };
  for (const char c : sheet) {
    if (c == '\n' || c == '\r') {
      flush();
      out += c;
    } else {
      line += c;
    }
  }
  flush();
  return out;
}

std::string WithLineEnds(const std::string& sheet, std::string_view end) {
  std::string out;
  for (const char c : sheet) c == '\n' ? out.append(end) : out.append(1, c);
  return out;
}

TEST(BatchFastPath, PlainRecordsReadAsTheGeneralReaderReadsThem) {
  // Plain lines with empty fields, blank lines, more fields than are kept, a last
  // line without its end, and lines the short way must leave alone (a quote, a lone
  // CR).
  std::string manyFields;
  for (int i = 0; i < 40; ++i) manyFields += "z,";
  const std::string plain =
      ThaiStaffSheet(300, 3) + "a,,b\n\n,\n,,,\nx\n\n\n" + manyFields + "\n" + std::string(40, ',') + "\nlast,line";
  for (const std::string_view end : {"\n", "\r\n", "\r"}) {
    const std::string sheet = WithLineEnds(plain, end);
    for (const std::size_t blockSize : {std::size_t{7}, std::size_t{100}, CsvReader::DefaultBlockSize}) {
      SCOPED_TRACE(testing::Message() << "block " << blockSize << ", line end " << end.size());
      const std::vector<ReadRecord> fast = ReadAll(sheet, blockSize);
      const std::vector<ReadRecord> general = ReadAll(Quoted(sheet), blockSize);
      ASSERT_EQ(fast.size(), general.size());
      for (std::size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], general[i]) << "record " << i;
    }
  }
}

TEST(BatchFastPath, LinesOfEveryLengthAroundTheScanStepReadAsTheGeneralReaderReadsThem) {
  // The short way looks at sixteen characters at a time: a line of each length from
  // 1 to 40 puts its commas, its CR LF, a lone CR and a quote on every side of a
  // step's edge, and the line after it (quoted, or plain) starts inside the step.
  std::string sheet;
  for (std::size_t length = 1; length <= 40; ++length) {
    std::string line(length, 'a');
    for (std::size_t i = 2; i < length; i += 3) line[i] = ',';
    sheet += line + "\r\n" + line + "\n\"q\",x\n" + line + "\rb,c\n" + line + "\n";
    if (length > 2) sheet += line.substr(0, length / 2) + "\"" + line.substr(length / 2) + "\n";
    sheet += line + "\r\r\n" + line + ",\n";
  }
  for (const std::size_t blockSize : {std::size_t{5}, std::size_t{17}, std::size_t{64}, CsvReader::DefaultBlockSize}) {
    SCOPED_TRACE(testing::Message() << "block " << blockSize);
    const std::vector<ReadRecord> fast = ReadAll(sheet, blockSize);
    const std::vector<ReadRecord> general = ReadAll(QuotedWithoutQuotes(sheet), blockSize);
    ASSERT_EQ(fast.size(), general.size());
    for (std::size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], general[i]) << "record " << i;
  }
}

// With and without the codes, a row must be decided alike; where the short way
// says the name is as typed, the converter must say so too.
void ExpectSameDecision(const std::array<std::string_view, 10>& fields) {
  BatchRowResult exact, fast;
  ReadBatchRow(fields, exact, true);
  ReadBatchRow(fields, fast, false);
  ASSERT_EQ(fast.accepted, exact.accepted) << fields[0];
  ASSERT_EQ(fast.column, exact.column) << fields[0];
  ASSERT_EQ(fast.reason, exact.reason) << fields[0];
  if (!exact.accepted) return;
  if (fast.nameAsTyped) {
    ASSERT_TRUE(exact.nameAsTyped) << fields[0];
  } else {
    ASSERT_EQ(fast.name, exact.name) << fields[0];
  }
}

TEST(BatchFastPath, NamesOfTheSampleSheetsAreDecidedAsTheConverterDecides) {
  for (const std::string& sheet : {ThaiStaffSheet(3000, 5), BatchSampleSheet(3000, 5)}) {
    std::istringstream in(sheet);
    CsvReader reader(in);
    ASSERT_EQ(reader.Next(), CsvReader::Status::Record);  // the header
    long rows = 0;
    while (reader.Next() == CsvReader::Status::Record) {
      const auto fields = reader.Fields();
      if (fields.size() != 10) continue;
      std::array<std::string_view, 10> row{};
      std::copy(fields.begin(), fields.end(), row.begin());
      ExpectSameDecision(row);
      if (::testing::Test::HasFatalFailure()) return;
      ++rows;
    }
    EXPECT_GT(rows, 2000);
  }
}

TEST(BatchFastPath, NamesAtTheFieldsLimitsAreDecidedAsTheConverterDecides) {
  const auto repeated = [](std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
  };
  const std::string thai25 = repeated("ก", 25);
  const std::vector<std::string> names = {
      "",
      "0",
      "00",
      " 0",
      std::string(25, 'x'),
      std::string(26, 'x'),
      std::string(35, 'x'),
      std::string(36, 'x'),
      thai25,
      thai25 + "ก",
      thai25 + "่",                 // a mark takes no cell: still 25
      "ที่" + std::string(24, 'x'),  // 235 counts as one code
      "น้ำ",
      "นำ้",
      "่ก",
      "ำก",  // SARA AM first
      "เก็บ",
      "ะกะ",
      "ก\xE2\x80\x8Bข",
      "a\\b",
      // Past the counts of the uncounted way: 26 characters, and more codes than
      // cells; kept but cut (the codes are needed); too wide by codes alone; more
      // codes than the converter takes, also after a letter no text begins with;
      // over the byte limit.
      thai25 + "x",
      repeated("ที่", 13),
      repeated("กุ่", 12),
      repeated("กุ่", 45),
      repeated("กุ่", 46),
      repeated("ก", 161),
      "ะ" + repeated("ก", 170),
      "ะ" + thai25,
      "ะ",
      "ๆก",
      repeated("ก", 180),
      repeated("ก", 180) + "x",
      std::string(541, 'x'),
  };
  for (const std::string& name : names) {
    const std::array<std::string_view, 10> row{name, "1", "4100", "", "1", "", "", "", "0", "0"};
    ExpectSameDecision(row);
  }
}

// The quick steps for the nine figures against the long way: the same decision, the
// same reasons in the same order, and the same record, text by text and amount by
// amount. Each way keeps one result from row to row, as a batch does, so that a text
// or amount left from the row before shows.
class QuickAndLongWay {
 public:
  void Expect(const std::array<std::string_view, 10>& fields) {
    ReadBatchRow(fields, quick_, false);
    detail::ReadBatchRowTheLongWay(fields, long_, false);
    const std::string row = Joined(fields);
    ASSERT_EQ(quick_.accepted, long_.accepted) << row;
    ASSERT_EQ(quick_.column, long_.column) << row;
    ASSERT_EQ(quick_.reason, long_.reason) << row;
    const PersonRecord& q = quick_.person;
    const PersonRecord& l = long_.person;
    const std::array<std::pair<const ShortText&, const ShortText&>, 9> texts{{
        {q.gradeText, l.gradeText},
        {q.payText, l.payText},
        {q.allowanceText, l.allowanceText},
        {q.statusText, l.statusText},
        {q.spouseText, l.spouseText},
        {q.dependantsText, l.dependantsText},
        {q.higherRateText, l.higherRateText},
        {q.deductionAText, l.deductionAText},
        {q.deductionBText, l.deductionBText},
    }};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(texts[i].first, texts[i].second) << row << ": text of " << BatchInputColumns[i + 1];
    }
    ASSERT_EQ(q.grade, l.grade) << row;
    ASSERT_EQ(q.familyStatus, l.familyStatus) << row;
    ASSERT_EQ(q.spouseCode, l.spouseCode) << row;
    const std::array<std::pair<Amount, Amount>, 7> amounts{{
        {q.monthlyPay, l.monthlyPay},
        {q.monthlyAllowance, l.monthlyAllowance},
        {q.dependants, l.dependants},
        {q.higherRateDependants, l.higherRateDependants},
        {q.deductionA, l.deductionA},
        {q.deductionB, l.deductionB},
        {q.deductionBEntered, l.deductionBEntered},
    }};
    for (std::size_t i = 0; i < amounts.size(); ++i) {
      ASSERT_TRUE(amounts[i].first == amounts[i].second) << row << ": amount " << i;
    }
    accepted_ += quick_.accepted ? 1 : 0;
    ++rows_;
  }
  long accepted() const { return accepted_; }
  long rows() const { return rows_; }

 private:
  static std::string Joined(const std::array<std::string_view, 10>& fields) {
    std::string row;
    for (const std::string_view f : fields) (row += f) += '|';
    return row;
  }
  BatchRowResult quick_, long_;
  long accepted_ = 0, rows_ = 0;
};

// Each column's figures: the plain ones on both sides of the field's width, the
// grade's range, the ladder and the caps, and the ones the quick steps must leave
// alone (blanks, separators, signs, a lone point, the cancel and skip answers, a
// figure longer than the field, letters).
const std::array<std::vector<std::string_view>, 10> FieldCases{{
    {"N", "0", "ก"},
    {"1", "5",  "6",  "11", "01", "0",   "00", "12", "99", "-1", "1.", "1.0",
     ".", " 6", "6 ", "",   "x",  "011", "6,", ":",  ";",  "1:", "/"},
    {"4100",   "5620",    "11120", "12720", "29690", "57190", "4101",  "0", "00",    "0.0",    "0.",  "4100.",
     "4100.0", "4100.00", "4,100", " 4100", "-4100", "",      "4100x", ".", "99999", "100000", "7260"},
    {"", "0", "7", "99999", "100000", "9.5", ".5", "5.", "1,234", "-0", " 7", "x", "0.00", "00000", ".", "1:", "/5"},
    {"1", "2", "3", "0", "4", "", "11", " 2", "2.", "-1", "x", ":", "/"},
    {"", "1", "2", "0", "3", " 1", "0.0", "11", "1."},
    {"", "0", "1", "2", "3", "4", "00", " 2", ".", "-0", "1.", "9", "/", ":"},
    {"", "0", "1", "2", "3", "4", " 1", "00", "1.", "."},
    {"", "0", "5", "10000", "10000.01", "9999.999", "123456789", "1234567890", "1,234.50", "-5", ".", "7.", "0.0000001",
     "999999999", "000000000", ".12345678", "12345678."},
    {"", "0", "50000", "50000.5", "49999.99", "123456789", "1234567890", "1,234,567", " 8", "8 ", "-0", "1.2.3",
     "0000000001"},
}};

TEST(BatchFastPath, FiguresTakenTheQuickWayAreTakenAsTheLongWayTakesThem) {
  QuickAndLongWay ways;
  // Every case of a column with the others plain and accepted, then the rows of the
  // sample sheets, then random rows of the cases.
  const std::array<std::string_view, 10> plain{"N", "6", "12720", "500", "2", "1", "2", "1", "5000", "600"};
  for (std::size_t column = 0; column < FieldCases.size(); ++column) {
    for (const std::string_view field : FieldCases[column]) {
      std::array<std::string_view, 10> row = plain;
      row[column] = field;
      ways.Expect(row);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  for (const std::string& sheet : {ThaiStaffSheet(2000, 7), BatchSampleSheet(2000, 7)}) {
    std::istringstream in(sheet);
    CsvReader reader(in);
    ASSERT_EQ(reader.Next(), CsvReader::Status::Record);  // the header
    while (reader.Next() == CsvReader::Status::Record) {
      const auto fields = reader.Fields();
      if (fields.size() != 10) continue;
      std::array<std::string_view, 10> row{};
      std::copy(fields.begin(), fields.end(), row.begin());
      ways.Expect(row);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  std::uint64_t state = 28;
  for (int i = 0; i < 60000; ++i) {
    std::array<std::string_view, 10> row{};
    for (std::size_t column = 0; column < row.size(); ++column) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const std::vector<std::string_view>& cases = FieldCases[column];
      // Half the time the plain answer, so that rows get far enough to be accepted.
      row[column] = (state >> 63) != 0 ? plain[column] : cases[(state >> 33) % cases.size()];
    }
    ways.Expect(row);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // Both kinds of row were met in numbers.
  EXPECT_GT(ways.accepted(), ways.rows() / 20);
  EXPECT_GT(ways.rows() - ways.accepted(), ways.rows() / 4);
}

// A figure of digits, '-' and '.' that fits its entry field is taken as it stands;
// anything else goes through the trimming, the separators and the shape checks. Each
// case is read into the same result after a row with longer texts, so that a text
// kept from the row before shows.
TEST(BatchFastPath, FiguresAtTheEntryFieldsLimitsAreTakenAsTheyStandOrAsTheFormTakesThem) {
  struct Case {
    std::string_view allowance, deductionA;
    std::string_view allowanceText, deductionAText;  // as stored, when accepted
    std::string_view reason;                         // empty: accepted
  };
  const std::vector<Case> cases = {
      {"99999", "123456789", "99999", "123456789", ""},
      {"7", "5", "7", "5", ""},
      {" 99999", "123456789\t", "99999", "123456789", ""},
      {"9.5", "1,234.50", "9.5", "1234.50", ""},
      {"-0", "00", "-0", "00", ""},
      {"100000", "0", "", "", "more than the 5 figures the form takes (100000)"},
      {"1", "1234567890", "", "", "more than the 9 figures the form takes (1234567890)"},
      {"1", "12345678x", "", "", "holds a character other than digits, '-' and '.' (12345678x)"},
      {"", "0", "", "", "empty, but the form asks for it"},
      {"1", "-5", "", "", "not a number, or negative (-5)"},
  };
  const std::array<std::string_view, 10> longer{"N", "6", "11120", "12345", "1", "", "", "", "987654321", "0"};
  BatchRowResult result;
  for (const Case& c : cases) {
    const std::string_view deductionA = c.deductionA;
    ReadBatchRow(longer, result, false);
    ASSERT_TRUE(result.accepted) << result.reason;
    ReadBatchRow({"N", "6", "11120", c.allowance, "1", "", "", "", deductionA, "0"}, result, false);
    EXPECT_EQ(result.accepted, c.reason.empty()) << c.allowance << " " << deductionA;
    if (!c.reason.empty()) {
      EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
      continue;
    }
    EXPECT_EQ(result.person.allowanceText.Text(), AsciiText(c.allowanceText)) << c.allowance;
    EXPECT_EQ(result.person.deductionAText.Text(), AsciiText(c.deductionAText)) << deductionA;
  }
  // The amounts themselves: the deduction at its cap, the allowance as typed.
  ReadBatchRow({"N", "6", "11120", "99999", "1", "", "", "", "123456789", "0"}, result, false);
  EXPECT_EQ(result.person.monthlyAllowance, Amount(99999));
  EXPECT_EQ(result.person.deductionA, Amount(DeductionACap));
}

}  // namespace
}  // namespace paycalc
