#include "batch_files.h"

#include <malloc.h>
#include <sysexits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_progress.h"
#include "batch_input.h"
#include "batch_pages.h"
#include "batch_sheets.h"
#include "platform/posix_files.h"
#include "platform/progress_line.h"
#include "platform/whole_file.h"

namespace paycalc {
namespace {

// The pages of a batch run; when they cannot be made, that is said and the failure's
// number is the exit code.
Result<std::unique_ptr<PageOutput>> OpenBatchPages(const char* program, const BatchRequest& request) {
  auto pages = *request.pages == "printer" ? OpenPrinterPages(request.printer, request.printerStallMs)
                                           : OpenPdfPages(*request.pages);
  if (!pages) std::fprintf(stderr, "%s: %s\n", program, pages.error().message.c_str());
  return pages;
}

// The files a run writes, by the option that names them: the printer's file only
// for a destination that is a path.
std::vector<std::pair<std::string, std::string>> Outputs(const BatchRequest& request) {
  std::vector<std::pair<std::string, std::string>> outputs;
  if (request.out) outputs.emplace_back("--out", *request.out);
  if (request.pages && *request.pages != "printer") outputs.emplace_back("--pages", *request.pages);
  if (request.pages && *request.pages == "printer") {
    for (const std::string_view kind : {"file:", "device:"})
      if (request.printer.starts_with(kind)) outputs.emplace_back("--printer", request.printer.substr(kind.size()));
  }
  return outputs;
}

// A line saying which two options name the same file; empty when none do.
std::string Clash(const BatchRequest& request) {
  const auto outputs = Outputs(request);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (SameFileOrPlace(request.sheet, outputs[i].second))
      return outputs[i].first + " " + outputs[i].second + " is the sheet --batch reads";
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (SameFileOrPlace(outputs[i].second, outputs[j].second))
        return outputs[i].first + " " + outputs[i].second + " and " + outputs[j].first + " " + outputs[j].second +
               " name the same file";
    }
  }
  return {};
}

int RunOpenedBatch(const char* program, Edition edition, const BatchRequest& request, BatchInput& input) {
  std::istream& in = input.Stream();
  std::unique_ptr<PageOutput> pages;
  if (request.pages) {
    auto opened = OpenBatchPages(program, request);
    if (!opened) return opened.error().number;
    pages = std::move(*opened);
  }
  auto openedSheets = OpenSheets(request.out);
  if (!openedSheets) {
    const int error = openedSheets.error().number;
    std::fprintf(stderr, "%s: cannot write the sheets to %s: %s\n", program, request.out->c_str(),
                 std::strerror(error));
    return error;
  }
  const std::unique_ptr<SheetsOutput> sheets = std::move(*openedSheets);

  // A pipe is read as it comes: more threads would only wait for it.
  const bool plainFile = input.ReadsAhead();
  BatchOptions batch;
  batch.jobs = request.jobs.value_or(plainFile ? std::min(ProcessorCount(), BatchOptions::MaxJobs) : 1);
  batch.pages = pages.get();
  // On a terminal, the progress above the reports, which wipe it as they come.
  ProgressLine progress(STDERR_FILENO);
  ProgressLine::Above reportsBelow(progress, std::cerr.rdbuf());
  std::ostream reports(sheets->Reports(&reportsBelow));
  const std::uint64_t sheetBytes = input.Bytes();
  batch.progress = [&](const BatchProgress& made) {
    progress.Update([&] {
      const double seconds = std::chrono::duration<double>(progress.Elapsed()).count();
      return DescribeProgress(made, pages != nullptr, seconds, sheetBytes);
    });
  };
  // Excel takes a CSV for UTF-8 only when it begins with the mark.
  if (request.byteOrderMark && !sheets->Write("\xEF\xBB\xBF")) {
    std::fprintf(stderr, "%s: cannot write the sheets to %s: %s\n", program, sheets->Where().c_str(),
                 std::strerror(sheets->Error()));
    return sheets->Error();
  }
  const int status = RunBatch(in, *sheets, reports, edition, batch);
  progress.Wipe();
  if (const std::string fault = input.Fault(); !fault.empty()) {
    std::fprintf(stderr, "%s: cannot read the sheet %s: %s\n", program, request.sheet.c_str(), fault.c_str());
  }
  const auto cannotWriteSheets = [&](int sheetsError) {
    std::fprintf(stderr, "%s: cannot write the sheets to %s: %s\n", program, sheets->Where().c_str(),
                 std::strerror(sheetsError));
    return sheetsError;
  };
  if (status == BatchPagesFailed) {
    const int pageError = pages->Error();
    std::fprintf(stderr, "%s: cannot write page %ld to %s: %s\n", program, pages->Written() + 1, pages->Where().c_str(),
                 std::strerror(pageError));
    return pageError;
  }
  if (status == BatchSheetsFailed) return cannotWriteSheets(sheets->Error());
  if (status == BatchOutOfMemory) throw std::bad_alloc();
  // The sheet was not read to its end: the sheets are not complete.
  if (status == BatchUnreadable) return status;
  if (pages && pages->Written() == 0) {
    // A PDF without pages is no document a viewer opens, and a job of nothing no job.
    std::fprintf(stderr, "%s: no row was computed: no pages for %s\n", program, pages->Where().c_str());
  } else if (pages) {
    if (const int finishError = pages->Finish()) {
      std::fprintf(stderr, "%s: cannot finish the pages %s: %s\n", program, pages->Where().c_str(),
                   std::strerror(finishError));
      return finishError;
    }
  }
  if (const int finishError = sheets->Finish()) return cannotWriteSheets(finishError);
  if (pages && pages->Written() > 0) {
    std::fprintf(stderr, "%s: %ld %s written to %s\n", program, pages->Written(),
                 pages->Written() == 1 ? "page" : "pages", pages->Where().c_str());
  }
  return status;
}

}  // namespace

int RunBatchFiles(const char* program, Edition edition, const BatchRequest& request) {
  if (const std::string clash = Clash(request); !clash.empty()) {
    std::fprintf(stderr, "%s: %s: nothing was written\n", program, clash.c_str());
    return EX_USAGE;
  }
#ifdef M_MMAP_THRESHOLD
  // Buffers of a long row are mapped on their own and given back when freed: kept
  // in the arena of the thread that had them, they would add up with the jobs.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // Memory that cannot be had ends the run as any other fault of the system does:
  // with its error number, and nothing half-written under an output's name.
  try {
    int status = 0;
    const auto input = BatchInput::Open(program, {request.sheet, request.sheetName, request.encoding}, status);
    if (!input) return status;
    return RunOpenedBatch(program, edition, request, *input);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory: the batch of %s stopped: %s\n", program, request.sheet.c_str(),
                 std::strerror(ENOMEM));
    return ENOMEM;
  }
}

}  // namespace paycalc
