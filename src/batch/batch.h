// Batch sheets: a whole staff list computed at once, without a window. Each row of
// the input is what a user would type into the name entry and the person's form; it
// goes through the dialogue's checks and, when they all accept it, comes out as the
// amounts the tax sheet shows.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "common/edition.h"
#include "common/result.h"

namespace paycalc {

// Exit statuses of a batch run.
inline constexpr int BatchAllComputed = 0;
inline constexpr int BatchRowsRefused = 1;
inline constexpr int BatchUnreadable = 2;
// The printed pages could not be written (BatchPages::Write failed).
inline constexpr int BatchPagesFailed = 3;
// The sheets could not be written (BatchOutput::Write failed).
inline constexpr int BatchSheetsFailed = 4;
// Memory for the run could not be had: it stopped there.
inline constexpr int BatchOutOfMemory = 5;

// Where the sheets go, a block of lines at a time as they are computed.
class BatchOutput {
 public:
  virtual ~BatchOutput() = default;
  // A failure has the error number that ends the run.
  virtual Outcome Write(std::string_view text) = 0;

  // An output that takes the sheets' blocks at offsets of their own, from several
  // threads at once (a regular file), so that no one thread copies them all. Asked
  // once, as a run with computing threads begins: true when the run is to write all
  // of its sheets by WriteAt, at offsets counted from where the output stands then;
  // false, and it writes them all by Write.
  virtual bool BeginWritesAtOffsets() { return false; }
  // A failure has the error number; once one write fails, the run stops where it is
  // written.
  virtual Outcome WriteAt(std::string_view text, std::uint64_t offset) {
    (void)text;
    (void)offset;
    return Failure{EINVAL};
  }
  // Called once after a run that wrote by WriteAt: its sheets end at `end`, and
  // blocks written past the point where the run stopped are no part of them.
  virtual Outcome EndAt(std::uint64_t end) {
    (void)end;
    return {};
  }
};

// Where the printed pages of a run go: for each computed row, the page Ctrl-P on that
// person's tax sheet prints. Encode runs on the jobs' threads, for several pages at
// once, so it changes nothing shared; Write takes the pages one at a time in input
// order.
// A glyph of a page's text as the screen drawn for it shows it: its program code and
// the top-left corner of its cell in pixels (a mark: the cell it sits on).
struct PrintedGlyph {
  int x = 0;
  int y = 0;
  std::uint8_t code = 0;
};

class BatchPages {
 public:
  virtual ~BatchPages() = default;
  // The same with the page's text in the order it was drawn, for pages that can
  // carry it; the others take the printer bytes alone.
  virtual void EncodeWithText(std::span<const std::uint8_t> page, std::span<const PrintedGlyph> text,
                              std::vector<std::uint8_t>& encoded) const {
    (void)text;
    Encode(page, encoded);
  }
  // Appends to `encoded` what Write is to take for the page whose printer bytes are
  // `page`.
  virtual void Encode(std::span<const std::uint8_t> page, std::vector<std::uint8_t>& encoded) const = 0;
  // A failure has the error number that ends the run.
  virtual Outcome Write(std::span<const std::uint8_t> encoded) = 0;
};

// How far a run has come: told after each block of rows is written.
struct BatchProgress {
  long rowsComputed = 0;
  long rowsRefused = 0;
  long pagesWritten = 0;
  std::uint64_t bytesRead = 0;  // of the sheet, up to the end of the last row written
};

// Reads the UTF-8 sheet from `in` (header name,grade,pay,allowance,status,spouse,
// dependants,higher_rate,deduction_a,deduction_b), writes one line per accepted row
// to `out` under its own header, one line "line N: COLUMN: REASON" per refused row
// to `err`, and last of all "rows computed: N, rows refused: M" to `err`. Returns BatchAllComputed, BatchRowsRefused
// when any row was refused, or BatchUnreadable when the input cannot be read or its header is not the one above
// (nothing is written to `out` then).
//
// The sheet is cut into blocks of at most `blockSize` characters at row ends (less
// with many jobs, and at most PageRowsPerBlock rows with pages) and the blocks are
// computed on `jobs` threads (fewer, said in a line of the reports, when the system
// will not start them all); what is written, and the line numbers in it, are the
// same for any jobs and block size. The blocks in memory at once hold a few
// megabytes of the sheet and four times as much of their sheets and reports, whatever
// the shape of the rows, the jobs and the length of the sheet (with pages, the
// encoded pages of a block, PageRowsPerBlock at most, come on top).
//
// With `pages`, each computed row's page is drawn on a screen of the thread's own
// and handed to it; when a page cannot be written the run stops there and returns
// BatchPagesFailed. `progress`, when given, is told on the writing thread.
struct BatchOptions {
  static constexpr std::size_t DefaultBlockSize = 256 * 1024;
  static constexpr std::size_t PageRowsPerBlock = 8;
  static constexpr int MaxJobs = 64;
  int jobs = 1;
  std::size_t blockSize = DefaultBlockSize;
  // What a block's sheets and reports may hold before the rest of it is computed a
  // part at a time where the blocks are written (0: four times the block's size).
  std::size_t blockResultBytes = 0;
  BatchPages* pages = nullptr;
  std::function<void(const BatchProgress&)> progress{};
};
// Stops at the first write of the sheets that fails (BatchSheetsFailed) and when
// memory cannot be had (BatchOutOfMemory), after the summary.
int RunBatch(std::istream& in, BatchOutput& out, std::ostream& err, Edition edition, const BatchOptions& options = {});
// The sheets to a stream; a failed write of it is EIO.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, Edition edition, const BatchOptions& options = {});

}  // namespace paycalc
