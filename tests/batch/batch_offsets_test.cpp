// Sheets written at offsets by the threads that computed their blocks are, byte for
// byte, the sheets written in order; a write that fails stops the run where the
// written-in-order run would stop, with nothing past the sheets it delivered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch_run.h"
#include "support/batch_sample.h"

namespace paycalc {
namespace {

// A file's bytes in memory, taking writes at offsets from any thread, or in order
// when it does not offer them. A write that covers the byte at `badByte` fails, as
// on a bad spot of a disk, and nothing of it is kept; the writes after it succeed.
class MemoryFile final : public BatchOutput {
 public:
  explicit MemoryFile(bool atOffsets, std::size_t badByte = static_cast<std::size_t>(-1))
      : atOffsets_(atOffsets), badByte_(badByte) {}

  Outcome Write(std::string_view text) override {
    const std::lock_guard lock(mutex_);
    ++inOrder_;
    if (Covers(bytes_.size(), text.size())) return Failure{EIO};
    bytes_.append(text);
    return {};
  }
  bool BeginWritesAtOffsets() override { return atOffsets_; }
  Outcome WriteAt(std::string_view text, std::uint64_t offset) override {
    const std::lock_guard lock(mutex_);
    if (Covers(offset, text.size())) return Failure{EIO};
    if (bytes_.size() < offset + text.size()) bytes_.resize(offset + text.size(), '\0');
    std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return {};
  }
  Outcome EndAt(std::uint64_t end) override {
    const std::lock_guard lock(mutex_);
    ++ends_;
    EXPECT_LE(end, bytes_.size());
    bytes_.resize(end);
    return {};
  }

  std::string bytes_;
  int inOrder_ = 0;  // writes by Write
  int ends_ = 0;     // calls of EndAt

 private:
  bool Covers(std::size_t offset, std::size_t size) const { return offset <= badByte_ && badByte_ < offset + size; }

  std::mutex mutex_;
  bool atOffsets_;
  std::size_t badByte_;
};

struct Outcome {
  int status;
  std::string sheets;
  std::string reports;
  bool operator==(const Outcome&) const = default;
};

Outcome RunInto(const std::string& sheet, MemoryFile& file, const BatchOptions& options) {
  std::istringstream in(sheet);
  std::ostringstream err;
  const int status = RunBatch(in, file, err, Edition::A, options);
  return {status, file.bytes_, err.str()};
}

std::vector<std::string> Sheets() {
  std::string sampleRows = BatchSampleSheet(600, 4);
  // Rows of a character each, refused, among accepted ones: their reports outgrow
  // a block's results, and the rest of the block is computed where it is written.
  std::string tinyRows(BatchHeader);
  for (int i = 0; i < 300; ++i) tinyRows += i % 7 == 0 ? "Somchai,1,6980,,1,,,,0,0\n" : "x\n";
  return {"", BatchHeader, "name,grade\nA,1\n", sampleRows, ThaiStaffSheet(500, 2), tinyRows};
}

TEST(BatchOffsets, SheetsWrittenAtOffsetsAreTheSheetsWrittenInOrder) {
  for (const std::string& sheet : Sheets()) {
    MemoryFile ordered(false);
    const Outcome expected = RunInto(sheet, ordered, {.jobs = 1});
    for (int jobs : {2, 3, 8}) {
      for (std::size_t blockSize : {1, 61, 1000, 1 << 16}) {
        for (std::size_t resultBytes : {0, 1, 150}) {
          MemoryFile file(true);
          const Outcome outcome =
              RunInto(sheet, file, {.jobs = jobs, .blockSize = blockSize, .blockResultBytes = resultBytes});
          ASSERT_EQ(outcome, expected) << jobs << " jobs, blocks of " << blockSize << ", results of " << resultBytes
                                       << ", sheet of " << sheet.size();
          ASSERT_EQ(file.inOrder_, 0);
          ASSERT_EQ(file.ends_, 1);
        }
      }
    }
    // One job computes on the reading thread: the sheets go in order.
    MemoryFile single(true);
    EXPECT_EQ(RunInto(sheet, single, {.jobs = 1}), expected);
    EXPECT_EQ(single.ends_, 0);
  }
}

TEST(BatchOffsets, AFailedWriteStopsWhereTheSheetsInOrderStop) {
  const std::string sheet = BatchSampleSheet(3000, 6);
  MemoryFile whole(false);
  const Outcome full = RunInto(sheet, whole, {.jobs = 1});
  for (std::size_t badByte : {std::size_t{0}, std::size_t{100}, full.sheets.size() / 3, full.sheets.size() - 1}) {
    for (int jobs : {2, 8}) {
      const BatchOptions options{.jobs = jobs, .blockSize = 2048};
      MemoryFile ordered(false, badByte);
      const Outcome expected = RunInto(sheet, ordered, options);
      ASSERT_EQ(expected.status, BatchSheetsFailed);
      MemoryFile file(true, badByte);
      const Outcome outcome = RunInto(sheet, file, options);
      EXPECT_EQ(outcome, expected) << "bad byte " << badByte << ", " << jobs << " jobs";
      EXPECT_EQ(full.sheets.substr(0, outcome.sheets.size()), outcome.sheets);
      EXPECT_EQ(file.ends_, 1);
    }
  }
}

}  // namespace
}  // namespace paycalc
