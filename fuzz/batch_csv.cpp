// Random sheets through the batch run: it must never crash, always give one of its
// three statuses, never write a result line without its header, keep every report
// line short and free of control bytes, end its reports with the summary, and
// write the same bytes when the sheet is cut into small blocks computed on several
// threads. The reader in place, as the run reads its blocks, must give the records
// a stream of the same characters gives.
#include "batch/batch_csv.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "batch/batch.h"

// The longest report: for each of the ten fields (a row names every field that is
// wrong), a field quoted at 40 characters, each at most a control written as two
// escapes, after the line number and the longest reason.
constexpr std::size_t MaxReportLine = 10 * 512;

namespace {

struct Written {
  int status;
  std::string out;
  std::string err;
};

Written Run(const std::string& sheet, paycalc::Edition edition, const paycalc::BatchOptions& options) {
  std::istringstream in(sheet);
  std::ostringstream out, err;
  const int status = paycalc::RunBatch(in, out, err, edition, options);
  return {status, out.str(), err.str()};
}

// Every record, its line and fields, and what was consumed, read from a stream
// and in place alike.
void ExpectSameRecords(const std::string& sheet, std::size_t blockSize, bool sheetStart) {
  std::istringstream in(sheet);
  paycalc::CsvReader streamed(in, blockSize, sheetStart);
  paycalc::CsvReader inPlace(std::string_view(sheet), sheetStart, blockSize);
  for (;;) {
    const paycalc::CsvReader::Status status = streamed.Next();
    if (inPlace.Next() != status || inPlace.RecordLine() != streamed.RecordLine() ||
        inPlace.FieldCount() != streamed.FieldCount() || inPlace.Consumed() != streamed.Consumed() ||
        inPlace.LinesEnded() != streamed.LinesEnded() || inPlace.PlainRecord() != streamed.PlainRecord())
      std::abort();
    const auto a = streamed.Fields();
    const auto b = inPlace.Fields();
    if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) std::abort();
    if (status == paycalc::CsvReader::Status::End) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the edition and whether the header is given, so that most
  // inputs reach the rows; the second the blocks and threads of the cut run.
  const auto edition = static_cast<paycalc::Edition>(data[0] % 3);
  std::string sheet;
  if (data[0] & 0x80) sheet = "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n";
  sheet.append(reinterpret_cast<const char*>(data + 2), size - 2);
  ExpectSameRecords(sheet, 1u + data[1] % 70u, (data[1] & 0x80) != 0);
  const Written whole = Run(sheet, edition, {.jobs = 1, .blockSize = sheet.size() + 1});
  if (whole.status < 0 || whole.status > 2) std::abort();
  if (whole.status == paycalc::BatchUnreadable && !whole.out.empty()) std::abort();
  const std::string& reports = whole.err;
  if (reports.empty() || reports.back() != '\n') std::abort();
  const std::size_t last = reports.rfind('\n', reports.size() - 2);
  if (reports.compare(last == std::string::npos ? 0 : last + 1, 15, "rows computed: ") != 0) std::abort();
  std::size_t lineLength = 0;
  for (const char c : reports) {
    lineLength = c == '\n' ? 0 : lineLength + 1;
    if (lineLength > MaxReportLine || (static_cast<unsigned char>(c) < 0x20 && c != '\n')) std::abort();
  }
  const Written cut = Run(sheet, edition, {.jobs = 1 + data[1] % 3, .blockSize = 1u + data[1] / 3u % 40u});
  if (cut.status != whole.status || cut.out != whole.out || cut.err != whole.err) std::abort();
  return 0;
}
