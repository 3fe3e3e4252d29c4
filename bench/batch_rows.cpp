// Rows per second of the batch sheets: a generated staff list read from memory, the
// sheets and refusals written into in-memory sinks. "thai" is the Thai office's
// list (every name Thai, a fifth refused), "mixed" the older sample (ASCII, quoted
// and a tenth short Thai names, a third refused).
//
//   bench_batch_rows                         the measurements, one thread and several
//   bench_batch_rows --write-sheet=big.csv [--rows=N] [--names=thai|mixed]
//                                            writes a sheet (1M Thai rows by default)
//                                            for timing the program on files
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <streambuf>
#include <string>
#include <utility>

#include "batch/batch.h"
#include "support/batch_sample.h"

namespace paycalc {
namespace {

// The sheet read in place, as a file's buffer would give it (an istringstream would
// copy it first).
class MemoryInput : public std::streambuf {
 public:
  explicit MemoryInput(const std::string& text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

// Takes what is written into a string of at most about a megabyte that is emptied
// when full, so the sink costs about what a file's buffer would and holds no more
// memory for a million rows than for a thousand.
class CountingSink : public std::streambuf {
 public:
  std::size_t Written() const { return written_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (text_.size() > Limit) text_.clear();
    text_.append(s, static_cast<std::size_t>(n));
    written_ += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char ch = static_cast<char>(c);
    xsputn(&ch, 1);
    return c;
  }

 private:
  static constexpr std::size_t Limit = 1 << 20;
  std::string text_;
  std::size_t written_ = 0;
};

enum Names : long { Mixed = 0, Thai = 1 };

const std::string& SampleSheet(long rows, long names) {
  static std::map<std::pair<long, long>, std::string> sheets;
  auto [it, added] = sheets.try_emplace({rows, names});
  if (added) it->second = names == Thai ? ThaiStaffSheet(rows) : BatchSampleSheet(rows);
  return it->second;
}

void BM_BatchRows(benchmark::State& state) {
  const long rows = state.range(0);
  const auto edition = static_cast<Edition>(state.range(1));
  const std::string& sheet = SampleSheet(rows, state.range(2));
  BatchOptions options;
  options.jobs = static_cast<int>(state.range(3));
  CountingSink outSink, errSink;
  std::ostream out(&outSink), err(&errSink);
  for (auto _ : state) {
    MemoryInput input(sheet);
    std::istream in(&input);
    benchmark::DoNotOptimize(RunBatch(in, out, err, edition, options));
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * runs, benchmark::Counter::kIsRate);
  state.counters["out_bytes"] = static_cast<double>(outSink.Written()) / runs;
  state.SetBytesProcessed(static_cast<std::int64_t>(sheet.size()) * state.iterations());
}
BENCHMARK(BM_BatchRows)
    ->ArgNames({"rows", "edition", "thai", "jobs"})
    ->Args({100000, 0, Thai, 1})
    ->Args({1000000, 0, Thai, 1})
    ->Args({1000000, 2, Thai, 1})
    ->Args({1000000, 0, Mixed, 1})
    ->Args({1000000, 0, Thai, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// --write-sheet=PATH [--rows=N]: writes the sample sheet and ends.
bool WriteSheetOption(int argc, char** argv, int& status) {
  const char* path = nullptr;
  long rows = 1000000;
  bool thai = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--write-sheet=", 14) == 0) path = argv[i] + 14;
    if (std::strncmp(argv[i], "--rows=", 7) == 0) rows = std::atol(argv[i] + 7);
    if (std::strcmp(argv[i], "--names=mixed") == 0) thai = false;
  }
  if (path == nullptr) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const std::string sheet = thai ? ThaiStaffSheet(rows) : BatchSampleSheet(rows);
  file.write(sheet.data(), static_cast<std::streamsize>(sheet.size()));
  file.close();
  if (!file) std::fprintf(stderr, "cannot write %s\n", path);
  status = file ? 0 : 1;
  return true;
}

}  // namespace
}  // namespace paycalc

int main(int argc, char** argv) {
  if (int status = 0; paycalc::WriteSheetOption(argc, argv, status)) return status;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
