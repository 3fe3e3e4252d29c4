// Pages per second into a print job, and the memory a long job holds: a page's worth
// of bytes (the size of a printed tax sheet's stream) written again and again to a
// file: job, and to a cups: job whose stand-in spooler client reads the whole job
// and drops it, so that the figure is the job's own cost and not a printer's.
//
//   bench_print_job [--benchmark_filter=...]
#include "platform/printer/print_job.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace paycalc {
namespace {

// The bytes of one printed tax sheet (99,019 in edition A); their values do not matter.
std::vector<std::uint8_t> OnePage() {
  std::vector<std::uint8_t> page(99019);
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(i * 31);
  page.back() = 12;
  return page;
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Folder {
  Folder() {
    char pattern[] = "/tmp/paycalc-bench-job-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

// Each run of the benchmark one job of state.range(0) pages.
void RunJobs(benchmark::State& state, const std::function<std::unique_ptr<PrintJob>()>& open) {
  const std::vector<std::uint8_t> page = OnePage();
  const double before = PeakMiB();
  for (auto _ : state) {
    auto job = open();
    if (!job) {
      state.SkipWithError("the job cannot be opened");
      return;
    }
    for (int i = 0; i < state.range(0); ++i) {
      if (!job->Write(page)) {
        state.SkipWithError("a write failed");
        return;
      }
    }
    if (!job->Finish()) state.SkipWithError("the job was not handed over");
  }
  const double pages = static_cast<double>(state.iterations() * state.range(0));
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
  state.counters["peak_growth_MiB"] = PeakMiB() - before;
  state.SetBytesProcessed(static_cast<std::int64_t>(pages * static_cast<double>(page.size())));
}

void BM_FileJob(benchmark::State& state) {
  Folder folder;
  const std::string path = folder.path + "/all.prn";
  RunJobs(state, [&] {
    std::filesystem::remove(path);
    auto job = OpenPrintJob("file:" + path, 30000);
    return job ? std::move(*job) : nullptr;
  });
}

void BM_SpoolerJob(benchmark::State& state) {
  Folder folder;
  const SpoolerClients clients{folder.path + "/lp", folder.path + "/lpstat"};
  std::ofstream(clients.submit) << "#!/bin/sh\ncat > /dev/null\n";
  std::ofstream(clients.query) << "#!/bin/sh\necho 'scheduler is running'\n"
                                  "echo 'printer office is idle.  enabled since Thu Dec 24 20:17:14 2026'\n"
                                  "echo 'office accepting requests since Thu Dec 24 20:17:14 2026'\n";
  chmod(clients.submit.c_str(), 0755);
  chmod(clients.query.c_str(), 0755);
  setenv("TMPDIR", folder.path.c_str(), 1);
  RunJobs(state, [&] {
    auto job = OpenSpoolerJob("office", clients);
    return job ? std::move(*job) : nullptr;
  });
  unsetenv("TMPDIR");
}

BENCHMARK(BM_FileJob)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpoolerJob)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace paycalc

BENCHMARK_MAIN();
