// The writer's quoting of a field: what a spreadsheet would read differently is
// quoted, everything else is written as it is.
#include "batch/batch_csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace paycalc {
namespace {

TEST(CsvField, IsQuotedExactlyWhenAReaderWouldTakeItOtherwise) {
  struct Case {
    std::string field;
    std::string written;
  } const cases[] = {
      {"", ""},
      {"Somchai Jaidee", "Somchai Jaidee"},  // a blank inside is kept as it is
      {"สมชาย ใจดี", "สมชาย ใจดี"},
      {"Doe, Jo", "\"Doe, Jo\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {" leading", "\" leading\""},  // readers that trim would lose the blanks at either end
      {"trailing ", "\"trailing \""},
      {" ", "\" \""},
  };
  for (const Case& c : cases) {
    std::string out = "x,";
    AppendCsvField(out, c.field);
    EXPECT_EQ(out, "x," + c.written) << "field [" << c.field << "]";
    // And it reads back as the one field it was (a sheet's record is one line, so
    // a line break in a field is for other readers).
    if (c.field.find_first_of("\r\n") != std::string::npos) continue;
    std::istringstream in(out + "\n");
    CsvReader reader(in);
    ASSERT_EQ(reader.Next(), CsvReader::Status::Record) << c.written;
    ASSERT_EQ(reader.Fields().size(), 2u) << c.written;
    EXPECT_EQ(reader.Fields()[1], c.field) << c.written;
  }
}

TEST(CsvField, PlainTextIsWrittenAsTheGeneralWriterWritesIt) {
  // Texts without a comma, quote or line break, as a plain record's fields are: the
  // short way must quote and mark them exactly as the general one does.
  for (const std::string_view text : {"", "Somchai", "สมชาย ใจดี", " leading", "trailing ", " ", "  both  ", "=1+2",
                                      "+x", "-y", "@z", "\tz", "= 1 ", " =1", "a=b", "'quoted'", "x\ty"}) {
    std::string general = "x,", plain = "x,";
    AppendCsvText(general, text);
    AppendPlainCsvText(plain, text);
    EXPECT_EQ(plain, general) << "text [" << text << "]";
  }
}

}  // namespace
}  // namespace paycalc
