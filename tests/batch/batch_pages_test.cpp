// The printed pages of a batch run: one per computed row, in input order, the same
// whatever the threads and blocks, stopped by the first page that cannot be written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_progress.h"
#include "batch_run.h"
#include "support/batch_sample.h"

namespace paycalc {
namespace {

using Page = std::vector<std::uint8_t>;

// Keeps every page as its printer bytes; the write numbered failAt (from 1) fails.
class KeptPages final : public BatchPages {
 public:
  // The default of 0 fails no write: `writes` is raised before it is compared, so it is at least 1
  // by then.
  explicit KeptPages(long failAt = 0, int error = ENOSPC) : failAt_(failAt), error_(error) {}
  // Appends to `encoded` without clearing it and leaves the bytes as they are, so a kept page can
  // be compared directly with the printer bytes.
  void Encode(std::span<const std::uint8_t> page, std::vector<std::uint8_t>& encoded) const override {
    encoded.insert(encoded.end(), page.begin(), page.end());
  }
  Outcome Write(std::span<const std::uint8_t> encoded) override {
    // A failed call is counted but not kept: with failAt 3, `writes` ends at 3 and `pages` at 2,
    // which tells a run that stopped from one that went on.
    ++writes;
    if (writes == failAt_) return Failure{error_};
    pages.emplace_back(encoded.begin(), encoded.end());
    return {};
  }
  std::vector<Page> pages;
  long writes = 0;

 private:
  long failAt_;
  int error_;
};

struct PagesRun {
  BatchRun run;
  std::vector<Page> pages;
};

PagesRun RunWithPages(const std::string& sheet, Edition edition, int jobs, std::size_t blockSize) {
  KeptPages kept;
  PagesRun result;
  result.run = RunSheet(sheet, edition, {.jobs = jobs, .blockSize = blockSize, .pages = &kept});
  result.pages = kept.pages;
  return result;
}

// Only the rows the sample computes: the same sheet with its refused rows left out.
std::string WithoutRefusedRows(const std::string& sheet, Edition edition) {
  // Each row is run alone under the header, in the same edition as the whole sheet, and kept if
  // that run computes it.
  std::string kept(BatchHeader);
  std::size_t start = sheet.find('\n') + 1;
  while (start < sheet.size()) {
    // Every row must end in a LF, the last one too: without it find gives npos, npos + 1 is 0, and
    // the loop would go back to the start of the sheet.
    const std::size_t end = sheet.find('\n', start) + 1;
    const std::string row = sheet.substr(start, end - start);
    if (RunSheet(BatchHeader + row, edition).status == BatchAllComputed) kept += row;
    start = end;
  }
  return kept;
}

bool StartsWith(const Page& page, std::initializer_list<std::uint8_t> bytes) {
  // The size is compared first because std::equal would read past the end of a page shorter than
  // `bytes`.
  return page.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), page.begin());
}

TEST(BatchPages, OnePagePerComputedRowWhateverTheThreadsAndBlocks) {
  for (const Edition edition : {Edition::A, Edition::B, Edition::C}) {
    SCOPED_TRACE(EditionLetter(edition));
    const std::string sheet = BatchSampleSheet(30, 7);
    const PagesRun one = RunWithPages(sheet, edition, 1, BatchOptions::DefaultBlockSize);
    ASSERT_EQ(one.run.status, BatchRowsRefused) << "the sample refuses some rows";
    EXPECT_EQ(one.run.out, RunSheet(sheet, edition).out) << "the sheets are written as without pages";
    // std::stol stops at the comma after the number, so the rest of the summary can stay in the
    // string.
    const long computed = std::stol(one.run.summary.substr(std::string("rows computed: ").size()));
    ASSERT_EQ(static_cast<long>(one.pages.size()), computed);
    for (const Page& page : one.pages) {
      EXPECT_TRUE(StartsWith(page, {27, 74, 180, 27, 85, 1, 27, 108, 2}));
      EXPECT_EQ(page.back(), 12) << "each page ends with its form feed";
    }
    // If the pages were all alike, comparing them below could not show one out of order.
    EXPECT_NE(one.pages.front(), one.pages.back());
    for (const auto& [jobs, blockSize] : {std::pair{4, std::size_t{200}}, std::pair{3, std::size_t{1} << 20}}) {
      const PagesRun many = RunWithPages(sheet, edition, jobs, blockSize);
      EXPECT_EQ(many.run, one.run) << jobs << " jobs";
      EXPECT_TRUE(many.pages == one.pages) << jobs << " jobs, blocks of " << blockSize;
    }
    // A refused row shifts nothing: the pages are those of the computed rows alone.
    const PagesRun computedOnly = RunWithPages(WithoutRefusedRows(sheet, edition), edition, 2, 300);
    EXPECT_TRUE(computedOnly.pages == one.pages);
  }
}

TEST(BatchPages, EditionsPrintTheirOwnPage) {
  const std::string sheet = std::string(BatchHeader) + "Somchai,11,43050,5600,2,1,2,1,10000,50000\n";
  const Page a = RunWithPages(sheet, Edition::A, 1, 4096).pages.at(0);
  const Page c = RunWithPages(sheet, Edition::C, 1, 4096).pages.at(0);
  EXPECT_NE(a, c) << "edition C prints no fund note";
  // This comes after the run in edition C, so a run that left its own edition set would show C
  // here.
  EXPECT_EQ(CurrentEdition(), Edition::A) << "the caller's edition is left as it was";
}

TEST(BatchPages, APageThatCannotBeWrittenStopsTheRun) {
  const std::string sheet = BatchSampleSheet(60, 3);
  for (const int jobs : {1, 4}) {
    KeptPages failing(3, ENOSPC);
    const BatchRun run = RunSheet(sheet, Edition::A, {.jobs = jobs, .pages = &failing});
    EXPECT_EQ(run.status, BatchPagesFailed);
    EXPECT_EQ(failing.writes, 3) << "no page is written after the one that failed";
    EXPECT_EQ(failing.pages.size(), 2u);
  }
}

TEST(BatchPages, ProgressIsToldAsTheBlocksAreWritten) {
  const std::string sheet = BatchSampleSheet(40, 5);
  KeptPages kept;
  std::vector<BatchProgress> told;
  // The callback fills `told` without a lock, so the test relies on the calls not overlapping.
  const BatchRun run = RunSheet(
      sheet, Edition::A, {.jobs = 2, .pages = &kept, .progress = [&](const BatchProgress& p) { told.push_back(p); }});
  ASSERT_GE(told.size(), 40u / BatchOptions::PageRowsPerBlock);
  for (std::size_t i = 1; i < told.size(); ++i) {
    // A block may hold refused rows only, so the computed rows may stand still between two calls,
    // while the bytes read must grow with each.
    EXPECT_GE(told[i].rowsComputed, told[i - 1].rowsComputed);
    EXPECT_GT(told[i].bytesRead, told[i - 1].bytesRead);
  }
  EXPECT_EQ(told.back().pagesWritten, static_cast<long>(kept.pages.size()));
  EXPECT_EQ(told.back().rowsComputed + told.back().rowsRefused, 40);
  EXPECT_EQ(told.back().bytesRead, sheet.size());
  EXPECT_EQ(run.summary, "rows computed: " + std::to_string(told.back().rowsComputed) +
                             ", rows refused: " + std::to_string(told.back().rowsRefused) + "\n");
}

// Rows done are the computed and the refused: 1197 + 3 = 1,200, which in 2 seconds makes 600 a
// second. The time left goes by bytes: 5000 of 20000 read in 2 seconds leave 15000 at 2500 a
// second, shown as 0:06. With no time passed there is no rate, and with a sheet size of 0 no time
// left.
TEST(BatchProgressLine, SaysWhatIsDoneAndWhatIsLeft) {
  const struct {
    BatchProgress progress;
    bool withPages;
    double seconds;
    std::uint64_t sheetBytes;
    std::string text;
  } cases[] = {
      {{1, 0, 1, 100}, true, 0.0, 0, "1 row done, 0 refused, 1 page written"},
      {{1197, 3, 1197, 5000},
       true,
       2.0,
       20000,
       "1,200 rows done, 3 refused, 1,197 pages written, 600 rows/s, 0:06 left"},
      {{1000000, 0, 0, 1}, false, 2.0, 0, "1,000,000 rows done, 0 refused, 500,000 rows/s"},
      {{7200, 0, 7200, 1},
       true,
       1.0,
       7201,
       "7,200 rows done, 0 refused, 7,200 pages written, 7,200 rows/s, 2:00:00 left"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeProgress(c.progress, c.withPages, c.seconds, c.sheetBytes), c.text);
}

}  // namespace
}  // namespace paycalc
