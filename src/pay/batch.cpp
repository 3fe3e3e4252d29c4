/*
 * Computes a tax sheet for each row of a CSV sheet and writes the figures as CSV. After the header
 * is accepted, each record is split by CsvReader, judged by ReadBatchRow and then either written
 * to the output or reported with its line number on the error stream. A refused row does not stop
 * the run, but a bad header, a read failure or an unclosed quote does. The output header and the
 * rows pass through the same edition test, which keeps their columns aligned.
 */
#include "pay/batch.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "font/unicode_text.h"
#include "pay/batch_csv.h"
#include "pay/batch_row.h"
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

// The fund total has no sheet line, so its 0 selects a test of its own instead of being passed on
// as a line number.
bool EditionShows(Edition edition, const OutputColumn& column) {
  return column.line == 0 ? HasFundLines(edition) : SheetShowsLine(edition, column.line);
}

void WriteHeader(std::ostream& out, Edition edition) {
  out << "name";
  for (const OutputColumn& column : OutputColumns)
    if (EditionShows(edition, column)) out << ',' << column.name;
  out << '\n';
}

// The view points into the text's own storage, so the text must outlive it; that is why the row
// writer keeps each amount in a local first.
std::string_view AsciiView(const ShortText& text) {
  return {reinterpret_cast<const char*>(text.codes.data()), text.size()};
}

void WriteSheetRow(std::ostream& out, Edition edition, const BatchRowResult& row) {
  const TaxSheetFigures figures = ComputeTaxSheet(row.person, edition);
  WriteCsvField(out, CodesToUnicode(row.name));
  for (const OutputColumn& column : OutputColumns) {
    if (!EditionShows(edition, column)) continue;
    out << ',';
    const ShortText shown = column.line == 0 ? figures.fundTotalText : ShownAmount(figures, column.line);
    out << AsciiView(shown);
  }
  out << '\n';
}

// Names must match in spelling and order. The size test comes first because the loop indexes both
// lists.
bool IsInputHeader(const std::vector<std::string>& fields) {
  if (fields.size() != BatchInputColumns.size()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i] != BatchInputColumns[i]) return false;
  return true;
}

std::string ExpectedHeader() {
  std::string header;
  for (std::string_view column : BatchInputColumns) {
    if (!header.empty()) header += ',';
    header += column;
  }
  return header;
}

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, Edition edition) {
  CsvReader reader(in);
  std::vector<std::string> fields;
  const CsvReader::Status headerStatus = reader.Next(fields);
  // Asked before the status is used: after a failure the reader sees end of input, and a broken
  // stream would pass for an empty sheet.
  if (reader.ReadFailed()) {
    err << "cannot read the sheet\n";
    return BatchUnreadable;
  }
  if (headerStatus != CsvReader::Status::Record || !IsInputHeader(fields)) {
    err << "line " << (headerStatus == CsvReader::Status::End ? 1 : reader.RecordLine())
        << ": header: expected " << ExpectedHeader() << '\n';
    return BatchUnreadable;
  }
  WriteHeader(out, edition);

  bool refused = false;
  std::array<std::string_view, 10> row{};
  for (;;) {
    const CsvReader::Status status = reader.Next(fields);
    if (reader.ReadFailed()) {
      err << "line " << reader.RecordLine() << ": cannot read the sheet further\n";
      return BatchUnreadable;
    }
    if (status == CsvReader::Status::End) break;
    const long line = reader.RecordLine();
    if (status == CsvReader::Status::UnclosedQuote) {
      err << "line " << line << ": row: a quoted field is not closed\n";
      refused = true;
      // The open quote has swallowed the rest of the input, so no row is left to read.
      break;
    }
    // Must come before the copy below, which reads exactly ten fields.
    if (fields.size() != row.size()) {
      err << "line " << line << ": row: has " << fields.size() << (fields.size() == 1 ? " field" : " fields")
          << ", the header has " << row.size() << '\n';
      refused = true;
      continue;
    }
    // These views point into the strings of `fields` and hold only until the next call of Next
    // clears them.
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = fields[i];
    const BatchRowResult result = ReadBatchRow(row);
    if (!result.accepted) {
      err << "line " << line << ": " << result.column << ": " << result.reason << '\n';
      refused = true;
      continue;
    }
    WriteSheetRow(out, edition, result);
  }
  return refused ? BatchRowsRefused : BatchAllComputed;
}

}  // namespace paycalc
