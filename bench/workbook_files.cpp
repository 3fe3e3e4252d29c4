// Workbooks read and written at 100,000 and 1,000,000 rows: the Thai office's staff
// list (bench_batch_rows's "thai" list) as an .xlsx and an .ods, read as the batch
// reads a list (the sheet's text only, and a whole batch run from it), and the
// sheets of that list written as a workbook.
//
//   bench_workbook_files [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <istream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "support/batch_sample.h"
#include "support/workbook_fixture.h"

namespace paycalc {
namespace {

// A folder of the run's own for the workbooks, removed at the end.
class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "paycalc-bench-workbook-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : ".";
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

Folder& Files() {
  static Folder folder;
  return folder;
}

const char* Extension(WorkbookKind kind) { return kind == WorkbookKind::Xlsx ? ".xlsx" : ".ods"; }

// The list of `rows` rows as a workbook, as a spreadsheet saves it (texts of an .xlsx
// in its shared strings), made once.
const std::string& ListWorkbook(WorkbookKind kind, long rows) {
  static std::map<std::pair<int, long>, std::string> made;
  std::string& path = made[{static_cast<int>(kind), rows}];
  if (path.empty()) {
    path = Files().Path("list-" + std::to_string(rows) + Extension(kind));
    const auto records = testing::CsvRecords(ThaiStaffSheet(rows));
    testing::WriteBytes(path, kind == WorkbookKind::Xlsx ? testing::XlsxOfRows(records) : testing::OdsOfRows(records));
  }
  return path;
}

// Takes what is written and keeps none of it.
class NullSink : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void ReadSheetText(benchmark::State& state, WorkbookKind kind) {
  const long rows = state.range(0);
  const std::string& path = ListWorkbook(kind, rows);
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    auto opened = OpenWorkbookSheet(path, kind, "");
    if (!opened) {
      state.SkipWithError(opened.error().message.c_str());
      break;
    }
    const auto text = std::move(*opened);
    while (text->sgetn(buffer.data(), static_cast<std::streamsize>(buffer.size())) > 0) {
    }
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void RunBatchFromWorkbook(benchmark::State& state, WorkbookKind kind) {
  const long rows = state.range(0);
  const std::string& path = ListWorkbook(kind, rows);
  for (auto _ : state) {
    auto opened = OpenWorkbookSheet(path, kind, "");
    if (!opened) {
      state.SkipWithError(opened.error().message.c_str());
      break;
    }
    const auto text = std::move(*opened);
    std::istream in(text.get());
    NullSink sink;
    std::ostream out(&sink), err(&sink);
    BatchOptions options;
    options.jobs = static_cast<int>(state.range(1));
    benchmark::DoNotOptimize(RunBatch(in, out, err, Edition::A, options));
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

// The sheets of the list, as --out writes them: a name and fourteen figures a row.
void WriteSheets(benchmark::State& state, WorkbookKind kind) {
  const long rows = state.range(0);
  std::istringstream list(ThaiStaffSheet(rows));
  std::ostringstream sheets, reports;
  RunBatch(list, sheets, reports, Edition::A);
  const auto records = testing::CsvRecords(sheets.str());
  std::vector<WorkbookColumn> columns;
  for (const std::string& heading : records[0]) columns.push_back({heading, heading != "name", 14});
  const std::string path = Files().Path(std::string("sheets") + Extension(kind));
  std::vector<std::string_view> fields;
  for (auto _ : state) {
    auto created = WorkbookWriter::Create(path, kind);
    if (!created) {
      state.SkipWithError(created.error().message.c_str());
      return;
    }
    auto& writer = *created;
    writer->BeginSheet("sheets", columns);
    for (std::size_t r = 1; r < records.size(); ++r) {
      fields.assign(records[r].begin(), records[r].end());
      writer->Row(fields);
    }
    if (const Outcome committed = writer->Commit(); !committed) state.SkipWithError(committed.error().message.c_str());
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(records.size() - 1), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

BENCHMARK_CAPTURE(ReadSheetText, xlsx, WorkbookKind::Xlsx)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSheetText, ods, WorkbookKind::Ods)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunBatchFromWorkbook, xlsx, WorkbookKind::Xlsx)
    ->Args({100000, 1})
    ->Args({100000, 8})
    ->Args({1000000, 8})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunBatchFromWorkbook, ods, WorkbookKind::Ods)
    ->Args({100000, 1})
    ->Args({100000, 8})
    ->Args({1000000, 8})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteSheets, xlsx, WorkbookKind::Xlsx)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteSheets, ods, WorkbookKind::Ods)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paycalc

BENCHMARK_MAIN();
