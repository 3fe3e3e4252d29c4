#include "batch/batch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font/unicode_text.h"
#include "batch/batch_csv.h"
#include "batch/batch_row.h"
#include "tax/tax_figures.h"

namespace paycalc {
namespace {

// The output columns: the name, then the sheet's lines in order, then the fund total
// that the printout's note quotes. Line 2 and the fund total are not in edition C.
struct OutputColumn {
  std::string_view name;
  int line;  // 1..13, or 0 for the fund total
};
constexpr std::array<OutputColumn, 14> OutputColumns{{
    {"yearly_pay", 1},
    {"income_after_fund", 2},
    {"yearly_allowance", 3},
    {"total_income", 4},
    {"expense_deduction", 5},
    {"income_after_expenses", 6},
    {"family_allowance", 7},
    {"deduction_a", 8},
    {"deduction_b", 9},
    {"taxable_income", 10},
    {"yearly_tax", 11},
    {"monthly_tax", 12},
    {"net_monthly_pay", 13},
    {"fund_total", 0},
}};

bool EditionShows(Edition edition, const OutputColumn& column) {
  return column.line == 0 ? HasFundLines(edition) : SheetShowsLine(edition, column.line);
}

// Text gathered in memory and handed to the stream a block at a time: a stream call
// per field cost a quarter of the run, and standard error writes each call at once.
class BlockWriter {
 public:
  explicit BlockWriter(std::ostream& out) : out_(out) { text_.reserve(FlushAt + 1024); }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;
  ~BlockWriter() { Flush(); }

  std::string& Text() { return text_; }
  // Ends a line; the block goes out once it is full.
  void EndLine() {
    text_ += '\n';
    if (text_.size() >= FlushAt) Flush();
  }
  void Flush() {
    if (!text_.empty()) out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  static constexpr std::size_t FlushAt = 64 * 1024;
  std::ostream& out_;
  std::string text_;
};

void AppendNumber(std::string& out, long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// The columns of the edition, looked up once for the whole sheet.
std::vector<OutputColumn> ShownColumns(Edition edition) {
  std::vector<OutputColumn> shown;
  for (const OutputColumn& column : OutputColumns)
    if (EditionShows(edition, column)) shown.push_back(column);
  return shown;
}

void WriteHeader(BlockWriter& out, std::span<const OutputColumn> columns) {
  out.Text() += "name";
  for (const OutputColumn& column : columns) {
    out.Text() += ',';
    out.Text() += column.name;
  }
  out.EndLine();
}

void AppendCodes(std::string& out, const ShortText& text) {
  out.append(reinterpret_cast<const char*>(text.codes.data()), text.size());
}

// The name as UTF-8; a name of plain ASCII is its own UTF-8.
void AppendName(std::string& out, const ShortText& name) {
  const auto codes = name.view();
  if (std::all_of(codes.begin(), codes.end(), IsPlainAsciiCode)) {
    std::string_view text(reinterpret_cast<const char*>(codes.data()), codes.size());
    AppendCsvField(out, text);
  } else {
    AppendCsvField(out, CodesToUnicode(name));
  }
}

void WriteSheetRow(BlockWriter& out, Edition edition, std::span<const OutputColumn> columns,
                   const BatchRowResult& row) {
  const TaxSheetFigures figures = ComputeTaxSheet(row.person, edition);
  std::string& text = out.Text();
  AppendName(text, row.name);
  for (const OutputColumn& column : columns) {
    text += ',';
    if (column.line == 0) {
      AppendCodes(text, figures.fundTotalText);
    } else {
      char amount[FormattedAmountCapacity];
      text.append(amount, ShownAmountTo(amount, figures, column.line));
    }
  }
  out.EndLine();
}

// Starts the report of a refused row: "line N: ".
std::string& Report(BlockWriter& err, long line) {
  std::string& text = err.Text();
  text += "line ";
  AppendNumber(text, line);
  text += ": ";
  return text;
}

bool IsInputHeader(std::span<const std::string_view> fields) {
  return std::ranges::equal(fields, BatchInputColumns);
}

std::string ExpectedHeader() {
  std::string header;
  for (std::string_view column : BatchInputColumns) {
    if (!header.empty()) header += ',';
    header += column;
  }
  return header;
}

// The last line of every run's reports: what became of the rows.
void ReportCounts(BlockWriter& err, long computed, long refused) {
  std::string& text = err.Text();
  text += "rows computed: ";
  AppendNumber(text, computed);
  text += ", rows refused: ";
  AppendNumber(text, refused);
  err.EndLine();
}

// The sheet after its header, counting the rows computed and refused.
int RunRows(CsvReader& reader, BlockWriter& sheets, BlockWriter& reports, Edition edition, long& computed,
            long& refused) {
  const CsvReader::Status headerStatus = reader.Next();
  if (reader.ReadFailed()) {
    reports.Text() += "cannot read the sheet";
    reports.EndLine();
    return BatchUnreadable;
  }
  if (headerStatus != CsvReader::Status::Record || !IsInputHeader(reader.Fields())) {
    Report(reports, headerStatus == CsvReader::Status::End ? 1 : reader.RecordLine()) +=
        "header: expected " + ExpectedHeader();
    reports.EndLine();
    return BatchUnreadable;
  }
  const std::vector<OutputColumn> columns = ShownColumns(edition);
  WriteHeader(sheets, columns);

  std::array<std::string_view, 10> row{};
  BatchRowResult result;
  for (;;) {
    const CsvReader::Status status = reader.Next();
    if (reader.ReadFailed()) {
      Report(reports, reader.RecordLine()) += "cannot read the sheet further";
      reports.EndLine();
      return BatchUnreadable;
    }
    if (status == CsvReader::Status::End) break;
    const long line = reader.RecordLine();
    if (status == CsvReader::Status::UnclosedQuote) {
      Report(reports, line) += "row: a quoted field is not closed on its line";
      reports.EndLine();
      ++refused;
      continue;
    }
    if (status == CsvReader::Status::TooLong) {
      std::string& text = Report(reports, line);
      text += "row: longer than ";
      AppendNumber(text, static_cast<long>(CsvReader::MaxRecordSize));
      text += " bytes";
      reports.EndLine();
      ++refused;
      continue;
    }
    const std::span<const std::string_view> fields = reader.Fields();
    if (fields.size() != row.size()) {
      std::string& text = Report(reports, line);
      text += "row: has ";
      AppendNumber(text, static_cast<long>(fields.size()));
      text += fields.size() == 1 ? " field" : " fields";
      text += ", the header has ";
      AppendNumber(text, static_cast<long>(row.size()));
      reports.EndLine();
      ++refused;
      continue;
    }
    std::ranges::copy(fields, row.begin());
    ReadBatchRow(row, result);
    if (!result.accepted) {
      std::string& text = Report(reports, line);
      text += result.column;
      text += ": ";
      text += result.reason;
      reports.EndLine();
      ++refused;
      continue;
    }
    WriteSheetRow(sheets, edition, columns, result);
    ++computed;
  }
  return refused != 0 ? BatchRowsRefused : BatchAllComputed;
}

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, Edition edition) {
  CsvReader reader(in);
  BlockWriter sheets(out);
  BlockWriter reports(err);
  long computed = 0, refused = 0;
  const int status = RunRows(reader, sheets, reports, edition, computed, refused);
  ReportCounts(reports, computed, refused);
  return status;
}

}  // namespace paycalc
