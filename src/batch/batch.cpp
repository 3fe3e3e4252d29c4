#include "batch/batch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <map>
#include <new>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_csv.h"
#include "batch/batch_row.h"
#include "batch/batch_split.h"
#include "common/session.h"
#include "font/unicode_text.h"
#include "platform/offscreen_host.h"
#include "platform/offset_chain.h"
#include "platform/ordered_work.h"
#include "platform/platform.h"
#include "tax/tax_figures.h"
#include "tax/tax_sheet_screen.h"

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

std::string Header(std::span<const OutputColumn> columns) {
  std::string header = "name";
  for (const OutputColumn& column : columns) {
    header += ',';
    header += column.name;
  }
  return header + '\n';
}

// The name as UTF-8: the field itself when that is what the codes read back as.
// A field of a plain record holds no comma, quote or line break to look for.
void AppendName(std::string& out, const BatchRowResult& row, std::string_view typed, bool plainRecord,
                std::string& scratch) {
  if (row.nameAsTyped) {
    plainRecord ? AppendPlainCsvText(out, typed) : AppendCsvText(out, typed);
    return;
  }
  scratch.clear();
  AppendCodesAsUnicode(scratch, row.name.view());
  AppendCsvText(out, scratch);
}

// The sheet's amounts follow the name in the order of OutputColumns, which is the
// order WriteSheetAmounts writes them in.
constexpr bool ColumnsInSheetOrder() {
  for (int i = 0; i < SheetLineCount; ++i)
    if (OutputColumns[static_cast<std::size_t>(i)].line != i + 1) return false;
  return OutputColumns.size() == SheetLineCount + 1 && OutputColumns.back().line == 0;
}
static_assert(ColumnsInSheetOrder());

void WriteSheetRow(std::string& text, Edition edition, const BatchRowResult& row, std::string_view typedName,
                   bool plainRecord, std::string& scratch) {
  AppendName(text, row, typedName, plainRecord, scratch);
  // The amounts are written into a buffer with room for the longest of each, and
  // handed to the text at once with the line's end: a call to copy each of a row's
  // dozen short pieces cost more than writing them.
  std::array<char, SheetAmountsRoom> room;
  const std::span<char> amounts = WriteSheetAmounts(room, row.person, edition);
  amounts.data()[amounts.size()] = '\n';
  text.append(amounts.data(), amounts.size() + 1);
}

bool IsInputHeader(std::span<const std::string_view> fields) {
  return std::equal(fields.begin(), fields.end(), BatchInputColumns.begin(), BatchInputColumns.end());
}

std::string ExpectedHeader() {
  std::string header;
  for (std::string_view column : BatchInputColumns) {
    if (!header.empty()) header += ',';
    header += column;
  }
  return header;
}

// What a block of rows gives. Its refusals are kept without their "line N: ", with
// the line counted from the block's first: the lines before the block are known
// only once the blocks before it have been read.
struct BlockResult {
  struct ReportEnd {
    long line;
    std::size_t end;  // in reports
  };
  std::string sheets;
  std::string reports;
  std::vector<ReportEnd> reportEnds;
  std::vector<std::uint8_t> pages;  // encoded, one after another
  std::vector<std::size_t> pageEnds;
  std::size_t inputBytes = 0;
  long lines = 0;  // line ends in the block
  long computed = 0;
  long refused = 0;
  bool headerFault = false;
  bool outOfMemory = false;
  int sheetsError = 0;  // of the sheets' write at their offset, where blocks write their own

  // What the sheets and the reports hold, with the bookkeeping of the reports.
  std::size_t Bytes() const { return sheets.size() + reports.size() + reportEnds.size() * sizeof(ReportEnd); }

  std::string& Report(long line) {
    reportEnds.push_back({line, 0});
    return reports;
  }
  void EndReport() { reportEnds.back().end = reports.size(); }
};

// A block of whole rows and what it gave; each one keeps its storage from block to
// block.
struct Block {
  std::vector<char> text;
  std::size_t size = 0;
  bool sheetStart = false;
  // Where in the text the rows not yet computed start; 0 once the block is done.
  std::size_t resumeAt = 0;
  BlockResult result;
  std::uint64_t sequence = 0;   // the block's place among those submitted
  std::uint64_t sheetsEnd = 0;  // where its sheets written at offsets end so far
  bool leftToDeliver = false;   // its sheets are to be written where it is delivered
  BatchRowResult row;
  std::string scratch;
  std::vector<std::uint8_t> page;  // the printer bytes of the row's page
};

// The edition of a run, on the thread that computes its blocks, for the pages' drawing.
class RunEdition {
 public:
  explicit RunEdition(Edition edition) : previous_(CurrentEdition()) { SetEdition(edition); }
  ~RunEdition() { SetEdition(previous_); }
  RunEdition(const RunEdition&) = delete;
  RunEdition& operator=(const RunEdition&) = delete;

 private:
  Edition previous_;
};

// The glyphs a page's screen is drawn with, in ink (colour 0 does not print), as
// program codes.
class GlyphsDrawn final : public TextObserver {
 public:
  explicit GlyphsDrawn(std::vector<PrintedGlyph>& glyphs) : glyphs_(glyphs) {
    glyphs_.clear();
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      std::string text;
      AppendCodesAsUnicode(text, {&byte, 1});
      if (!text.empty()) codeOf_.emplace(std::move(text), byte);
    }
  }
  void GlyphDrawn(int x, int y, std::uint8_t colour, bool, std::string_view text) override {
    if (colour == 0) return;
    const auto found = codeOf_.find(text);
    if (found != codeOf_.end()) glyphs_.push_back({x, y, found->second});
  }

 private:
  std::vector<PrintedGlyph>& glyphs_;
  std::map<std::string, std::uint8_t, std::less<>> codeOf_;
};

// A thread's screen for the pages and the glyphs drawn on it: its share of the
// session, made on the thread's first page and emptied for every page.
struct PageDrawingShare {
  static constexpr SessionShare share = SessionShare::BatchPages;
  OffscreenHost screen;
  std::vector<PrintedGlyph> glyphs;
  GlyphsDrawn drawn{glyphs};
};

// Draws the row's page on the thread's own screen and hands it to `pages` to encode.
void AddPage(const BatchPages& pages, Block& block) {
  PageDrawingShare& drawing = SessionShareOf<PageDrawingShare>();
  OffscreenHost& screen = drawing.screen;
  std::vector<PrintedGlyph>& glyphs = drawing.glyphs;
  GlyphsDrawn& drawn = drawing.drawn;
  const ScopedHost drawOn(screen);
  glyphs.clear();
  screen.ObserveGlyphs(&drawn);
  block.page.clear();
  AppendSheetPrintout(block.row.person, block.row.name, block.page);
  screen.ObserveGlyphs(nullptr);
  pages.EncodeWithText(block.page, glyphs, block.result.pages);
  block.result.pageEnds.push_back(block.result.pages.size());
}

// What a block's sheets and reports may hold before the rest of its rows is left for
// later: rows of one character each give reports twenty times their size.
struct BlockLimits {
  std::size_t resultBytes;
};

// Computes the rows of the block from `from` on, as far as its results may grow;
// block.resumeAt says where the rest begins.
void ComputeRows(Edition edition, const BatchPages* pages, const BlockLimits& limits, Block& block, std::size_t from) {
  BlockResult& result = block.result;
  result.sheets.clear();
  result.reports.clear();
  result.reportEnds.clear();
  result.pages.clear();
  result.pageEnds.clear();
  result.inputBytes = block.size - from;
  result.lines = 0;
  result.computed = 0;
  result.refused = 0;
  result.headerFault = false;
  result.outOfMemory = false;
  result.sheetsError = 0;
  block.resumeAt = 0;
  const bool sheetStart = block.sheetStart && from == 0;
  // The block's text read in place, exactly as the same rows of the whole sheet read
  // (a row too long included).
  CsvReader reader(std::string_view(block.text.data() + from, block.size - from), sheetStart);
  if (sheetStart) {
    const CsvReader::Status status = reader.Next();
    if (status != CsvReader::Status::Record || reader.FieldCount() != BatchInputColumns.size() ||
        !IsInputHeader(reader.Fields())) {
      result.Report(status == CsvReader::Status::End ? 1 : reader.RecordLine()) +=
          "header: expected " + ExpectedHeader();
      result.EndReport();
      result.headerFault = true;
      return;
    }
  }

  std::array<std::string_view, 10> row{};
  for (;;) {
    if (result.Bytes() >= limits.resultBytes) {
      const std::size_t consumed = reader.Consumed();
      if (from + consumed < block.size) {
        block.resumeAt = from + consumed;
        result.inputBytes = consumed;
        result.lines = reader.LinesEnded();
        return;
      }
    }
    const CsvReader::Status status = reader.Next();
    if (status == CsvReader::Status::End) break;
    const long line = reader.RecordLine();
    if (status == CsvReader::Status::UnclosedQuote) {
      result.Report(line) += "row: a quoted field is not closed on its line";
      result.EndReport();
      ++result.refused;
      continue;
    }
    if (status == CsvReader::Status::StrayQuote) {
      result.Report(line) += "row: a quote inside a field that does not begin with one";
      result.EndReport();
      ++result.refused;
      continue;
    }
    if (status == CsvReader::Status::TooLong) {
      std::string& text = result.Report(line);
      text += "row: longer than ";
      AppendNumber(text, static_cast<long>(CsvReader::MaxRecordSize));
      text += " bytes";
      result.EndReport();
      ++result.refused;
      continue;
    }
    const std::span<const std::string_view> fields = reader.Fields();
    if (reader.FieldCount() != row.size()) {
      std::string& text = result.Report(line);
      text += "row: has ";
      AppendNumber(text, static_cast<long>(reader.FieldCount()));
      text += reader.FieldCount() == 1 ? " field" : " fields";
      text += ", the header has ";
      AppendNumber(text, static_cast<long>(row.size()));
      result.EndReport();
      ++result.refused;
      continue;
    }
    // As many as the row holds, known here: a copy of a known size takes a few
    // moves, where one of the span's size was a call.
    std::copy_n(fields.begin(), row.size(), row.begin());
    ReadBatchRow(row, block.row, pages != nullptr);
    if (!block.row.accepted) {
      std::string& text = result.Report(line);
      text += block.row.column;
      text += ": ";
      text += block.row.reason;
      result.EndReport();
      ++result.refused;
      continue;
    }
    WriteSheetRow(result.sheets, edition, block.row, row[0], reader.PlainRecord(), block.scratch);
    if (pages != nullptr) AddPage(*pages, block);
    ++result.computed;
  }
  result.lines = reader.LinesEnded();
}

// A block computed as far as its limits allow; memory that cannot be had stops the
// run where the block is written.
void ComputeBlock(Edition edition, const BatchPages* pages, const BlockLimits& limits, Block& block, std::size_t from) {
  try {
    ComputeRows(edition, pages, limits, block, from);
  } catch (const std::bad_alloc&) {
    block.resumeAt = 0;
    block.result.outOfMemory = true;
  }
}

// A block's sheets written at their offset by the thread that computed them (the
// first block's with the header before them), so that the copies of many blocks
// into the output go on at once. A block finished before the one ahead of it has its
// size is written where the blocks are delivered instead: no computing thread waits
// for another.
class OffsetSheetsWriter {
 public:
  OffsetSheetsWriter(BatchOutput& out, std::string header) : out_(out), header_(std::move(header)), offsets_(0) {}

  // On the computing thread, once the block is computed from its first row.
  void WriteComputed(Block& block) { block.leftToDeliver = !WriteFromStart(block); }

  // Where the blocks are delivered, before the block's results are taken.
  void WriteLeft(Block& block) {
    if (!block.leftToDeliver) return;
    block.leftToDeliver = false;
    // The blocks ahead were delivered, so this one's start is known, unless the run
    // stopped.
    if (!WriteFromStart(block) && block.result.sheetsError == 0) block.result.sheetsError = ECANCELED;
  }

  // Where the blocks are delivered, after a further part of the block was computed.
  void WriteResumed(Block& block) {
    if (block.result.outOfMemory) {
      offsets_.Stop();
      return;
    }
    const std::uint64_t start = block.sheetsEnd;
    block.sheetsEnd += block.result.sheets.size();
    if (block.resumeAt == 0) offsets_.End(block.sheetsEnd);
    Failed(block, block.result.sheets.empty() ? Outcome() : out_.WriteAt(block.result.sheets, start));
  }

  void Stop() { offsets_.Stop(); }
  // Once the blocks are delivered: no thread writes any more after this.
  void StopAndWait() { offsets_.StopAndWait(); }

 private:
  // False when the block's start is not known yet (or the run has stopped).
  bool WriteFromStart(Block& block) {
    const std::optional<std::uint64_t> start = offsets_.TryStartOf(block.sequence);
    if (!start) return false;
    struct Written {
      OffsetChain& offsets;
      ~Written() { offsets.Written(); }
    } written{offsets_};
    if (block.result.headerFault || block.result.outOfMemory) {
      offsets_.Stop();
      return true;
    }
    const std::string_view header = block.sequence == 0 ? std::string_view(header_) : std::string_view();
    block.sheetsEnd = *start + header.size() + block.result.sheets.size();
    // The rest of a block left for later is computed where the blocks are delivered,
    // which gives its end there.
    if (block.resumeAt == 0) offsets_.End(block.sheetsEnd);
    Outcome sheets = header.empty() ? Outcome() : out_.WriteAt(header, *start);
    if (sheets && !block.result.sheets.empty()) sheets = out_.WriteAt(block.result.sheets, *start + header.size());
    Failed(block, sheets);
    return true;
  }

  void Failed(Block& block, const Outcome& written) {
    block.result.sheetsError = written ? 0 : written.error().number;
    if (!written) offsets_.Stop();
  }

  BatchOutput& out_;
  std::string header_;
  OffsetChain offsets_;
};

// Writes the blocks' results in input order, numbering the refusals' lines from
// the top of the sheet, and the summary last.
class ResultWriter {
 public:
  ResultWriter(BatchOutput& out, std::ostream& err, const BatchOptions& options)
      : out_(out), reports_(err), pages_(options.pages), progress_(options.progress) {}

  // The blocks' sheets are written at their offsets by the threads that computed
  // them: here only their errors are taken, and where the sheets end is counted.
  void SheetsWrittenAtOffsets() { writtenAtOffsets_ = true; }
  std::uint64_t SheetsEnd() const { return sheetsEnd_; }

  // False when the block held a wrong header or a page could not be written: nothing
  // more is to be written.
  bool Write(const BlockResult& result, std::span<const OutputColumn> columns) {
    if (result.outOfMemory) outOfMemory_ = true;
    if (outOfMemory_) return false;
    std::size_t begin = 0;
    for (const BlockResult::ReportEnd& report : result.reportEnds) {
      // "line N: " made in place and added at once: a report is a few short pieces,
      // and each added on its own cost more than making them.
      char prefix[32] = "line ";
      char* at = std::to_chars(prefix + 5, prefix + sizeof prefix - 2, linesBefore_ + report.line).ptr;
      *at++ = ':';
      *at++ = ' ';
      std::string& text = reports_.Text();
      text.append(prefix, static_cast<std::size_t>(at - prefix));
      text.append(result.reports, begin, report.end - begin);
      reports_.EndLine();
      begin = report.end;
    }
    if (result.headerFault) return false;
    if (writtenAtOffsets_) {
      sheetsFailed_ = result.sheetsError != 0;
      if (sheetsFailed_) return false;
      if (!headerWritten_) sheetsEnd_ += Header(columns).size();
      headerWritten_ = true;
      sheetsEnd_ += result.sheets.size();
    } else {
      if (!headerWritten_) {
        headerWritten_ = true;
        if (!WriteSheets(Header(columns))) return false;
      }
      if (!result.sheets.empty() && !WriteSheets(result.sheets)) return false;
    }
    linesBefore_ += result.lines;
    computed_ += result.computed;
    refused_ += result.refused;
    if (!WritePages(result)) return false;
    progressMade_.rowsComputed = computed_;
    progressMade_.rowsRefused = refused_;
    progressMade_.bytesRead += result.inputBytes;
    if (progress_) {
      reports_.Flush();  // before the progress is shown: the reports come first
      progress_(progressMade_);
    }
    return true;
  }

  // A report of the reading itself; with a line, the first one not read.
  void Report(std::string_view text, bool withLine) {
    if (withLine) {
      reports_.Text() += "line ";
      AppendNumber(reports_.Text(), linesBefore_ + 1);
      reports_.Text() += ": ";
    }
    reports_.Text() += text;
    reports_.EndLine();
  }
  // The last line of every run's reports: what became of the rows.
  void ReportCounts() {
    std::string& text = reports_.Text();
    text += "rows computed: ";
    AppendNumber(text, computed_);
    text += ", rows refused: ";
    AppendNumber(text, refused_);
    reports_.EndLine();
  }
  bool Refused() const { return refused_ != 0; }
  bool PagesFailed() const { return pagesFailed_; }
  bool SheetsFailed() const { return sheetsFailed_; }
  bool OutOfMemory() const { return outOfMemory_; }
  // The sheets written at offsets could not be ended where they end.
  void EndFailed() { sheetsFailed_ = true; }
  // From any thread: the run stops at the next block written.
  void RunOutOfMemory() { outOfMemory_ = true; }

 private:
  bool WriteSheets(std::string_view text) {
    sheetsFailed_ = !out_.Write(text);
    return !sheetsFailed_;
  }

  bool WritePages(const BlockResult& result) {
    std::size_t begin = 0;
    for (const std::size_t end : result.pageEnds) {
      if (!pages_->Write(std::span<const std::uint8_t>(result.pages).subspan(begin, end - begin))) {
        pagesFailed_ = true;
        return false;
      }
      ++progressMade_.pagesWritten;
      begin = end;
    }
    return true;
  }

  BatchOutput& out_;
  BlockWriter reports_;
  BatchPages* pages_;
  std::function<void(const BatchProgress&)> progress_;
  BatchProgress progressMade_;
  bool pagesFailed_ = false;
  bool sheetsFailed_ = false;
  std::atomic<bool> outOfMemory_ = false;
  long linesBefore_ = 0;
  long computed_ = 0;
  long refused_ = 0;
  bool headerWritten_ = false;
  bool writtenAtOffsets_ = false;
  std::uint64_t sheetsEnd_ = 0;
};

// The sheet taken from its stream a block at a time, each block cut after the last
// row that ends in it; the unfinished row begins the next block. A row longer than
// a record may be is kept only as far as the reader needs to find it too long.
class BlockReader {
 public:
  // maxRows: at most that many lines to a block (0: as many as fit).
  BlockReader(std::istream& in, std::size_t blockSize, std::size_t maxRows)
      : in_(in), buffer_(in.rdbuf()), blockSize_(std::max<std::size_t>(blockSize, 1)), maxRows_(maxRows) {}

  // Fills `block` with the next rows; false when the stream failed, and then the
  // block holds the rows read whole before the failure.
  bool Next(Block& block, bool sheetStart) {
    block.sheetStart = sheetStart;
    block.size = rest_.size();
    Reserve(block, block.size);
    std::copy(rest_.begin(), rest_.end(), block.text.begin());
    // Rows held back by the row limit make the block without reading more, so that
    // what is held back never grows.
    const bool rowsWaiting = heldBack_;
    std::size_t cut = 0;
    for (;;) {
      if (!ended_ && !rowsWaiting) Fill(block);
      if (ended_ && !failed_) {
        cut = block.size;
        break;
      }
      const std::size_t rowEnd = LastRowEnd(std::string_view(block.text.data(), block.size));
      cut = sheetStart && !HoldsRecord(block, rowEnd) ? 0 : rowEnd;
      if (cut > 0 || ended_) break;
      // A row longer than the block: read on, but not past what makes it too long.
      if (block.size - rowEnd > LongRowKept) DropRestOfRow(block, rowEnd + LongRowKept);
    }
    cut = LimitRows(block, cut, sheetStart);
    rest_.assign(block.text.data() + cut, block.text.data() + block.size);
    block.size = cut;
    return !failed_;
  }
  // The stream has ended and no rows held back by the row limit are left.
  bool Ended() const { return ended_ && !heldBack_; }

 private:
  // The reader finds a row too long once it holds this much of it without its end.
  static constexpr std::size_t LongRowKept = CsvReader::MaxRecordSize + 2;

  static void Reserve(Block& block, std::size_t size) {
    if (block.text.size() < size) block.text.resize(size);
  }

  // The cut moved back to the end of the block's maxRows-th line, the rows after it
  // held back for the next block.
  std::size_t LimitRows(const Block& block, std::size_t cut, bool sheetStart) {
    heldBack_ = false;
    if (maxRows_ == 0 || cut == 0) return cut;
    const std::size_t limited = RowEndAfter(std::string_view(block.text.data(), cut), maxRows_);
    if (limited == 0 || limited == cut || (sheetStart && !HoldsRecord(block, limited))) return cut;
    heldBack_ = true;
    return limited;
  }

  // The first block must hold the sheet's first record, the header.
  static bool HoldsRecord(const Block& block, std::size_t cut) {
    std::string_view text(block.text.data(), cut);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text.find_first_not_of("\r\n") != std::string_view::npos;
  }

  // Keeps the block up to `keep` and reads on, dropping what is read, until the
  // row's line end, which is kept with what follows it.
  void DropRestOfRow(Block& block, std::size_t keep) {
    block.size = keep;
    while (!ended_) {
      Fill(block);
      const char* const from = block.text.data() + keep;
      const char* const end = block.text.data() + block.size;
      const char* const lineEnd = std::find_if(from, end, [](char c) { return c == '\n' || c == '\r'; });
      block.size = keep + static_cast<std::size_t>(end - lineEnd);
      std::copy(lineEnd, end, block.text.data() + keep);
      if (lineEnd != end) return;
    }
  }

  // Reads another blockSize characters after what the block holds, or to the end.
  void Fill(Block& block) {
    const std::size_t want = block.size + blockSize_;
    Reserve(block, want);
    while (block.size < want) {
      std::streamsize got = 0;
      try {
        got = buffer_ == nullptr
                  ? 0
                  : buffer_->sgetn(block.text.data() + block.size, static_cast<std::streamsize>(want - block.size));
      } catch (...) {
        failed_ = true;
      }
      if (got <= 0) {
        ended_ = true;
        failed_ = failed_ || buffer_ == nullptr || in_.bad();
        return;
      }
      block.size += static_cast<std::size_t>(got);
    }
  }

  std::istream& in_;
  std::streambuf* buffer_;
  std::size_t blockSize_;
  std::size_t maxRows_;
  std::string rest_;
  bool ended_ = false;
  bool failed_ = false;
  bool heldBack_ = false;
};

}  // namespace

// A block that held a long row gives its storage back once written, so that the
// blocks waiting to be read into hold no more than their share.
void ReleaseLargeStorage(Block& block, std::size_t blockSize, const BlockLimits& limits) {
  if (block.text.size() > 2 * blockSize + 64 * 1024) std::vector<char>().swap(block.text);
  BlockResult& result = block.result;
  if (result.sheets.capacity() > 2 * limits.resultBytes) std::string().swap(result.sheets);
  if (result.reports.capacity() > 2 * limits.resultBytes) std::string().swap(result.reports);
}

int RunBatch(std::istream& in, BatchOutput& out, std::ostream& err, Edition edition, const BatchOptions& options) {
  const int jobs = std::clamp(options.jobs, 1, BatchOptions::MaxJobs);
  const std::vector<OutputColumn> columns = ShownColumns(edition);
  // A few blocks more than threads, so that reading and writing need not wait for
  // the slowest block; one job computes (and writes) on the reading thread itself.
  const std::size_t slots = jobs == 1 ? 1 : static_cast<std::size_t>(jobs) + 4;
  // The blocks in memory at once hold about InFlightInput of the sheet, so with many
  // jobs each block is smaller; rows longer than a block are held back from the
  // threads while that much is in memory, so that their number is no matter either.
  constexpr std::size_t InFlightInput = 4 * 1024 * 1024;
  // With pages, a block is a few rows, read a few kilobytes at a time: each page is
  // some kilobytes encoded (a hundred for a printer), and its drawing, not the
  // reading, is the work.
  constexpr std::size_t PageBlockInput = 4 * 1024;
  const std::size_t blockSize = std::min({options.blockSize, std::max<std::size_t>(32 * 1024, InFlightInput / slots),
                                          options.pages != nullptr ? PageBlockInput : InFlightInput});
  // Sheets of rows of any ordinary length are three to five times their rows; rows
  // that give more (a character each, refused) leave the rest of their block to be
  // computed, a part at a time, where the blocks are written.
  const BlockLimits limits{options.blockResultBytes != 0 ? options.blockResultBytes : 4 * blockSize + 16 * 1024};
  std::vector<Block> blocks(slots);
  ResultWriter writer(out, err, options);
  // Set before the first block is submitted: the computing threads then write their
  // blocks' sheets themselves.
  std::optional<OffsetSheetsWriter> atOffsets;
  const auto deliver = [&](std::size_t slot) {
    Block& block = blocks[slot];
    try {
      if (atOffsets) atOffsets->WriteLeft(block);
      bool more = writer.Write(block.result, columns);
      while (more && block.resumeAt != 0) {
        const RunEdition threadEdition(edition);
        ComputeBlock(edition, options.pages, limits, block, block.resumeAt);
        if (atOffsets) atOffsets->WriteResumed(block);
        more = writer.Write(block.result, columns);
      }
      ReleaseLargeStorage(block, blockSize, limits);
      if (!more && atOffsets) atOffsets->Stop();
      return more;
    } catch (const std::bad_alloc&) {
      writer.RunOutOfMemory();
      if (atOffsets) atOffsets->Stop();
      return false;
    }
  };
  // Blocks are read here, computed on the jobs' threads and written in order on a
  // thread of their own, so that reading and writing overlap the computing.
  OrderedWork work(
      jobs == 1 ? 0 : jobs, slots,
      [&](std::size_t slot) {
        const RunEdition threadEdition(edition);
        ComputeBlock(edition, options.pages, limits, blocks[slot], 0);
        if (atOffsets) atOffsets->WriteComputed(blocks[slot]);
      },
      deliver);
  if (work.Threads() > 0 && out.BeginWritesAtOffsets()) {
    atOffsets.emplace(out, Header(columns));
    writer.SheetsWrittenAtOffsets();
  }
  if (jobs > 1 && work.Threads() < jobs) {
    const int threads = std::max(work.Threads(), 1);
    std::string text = "computing on ";
    AppendNumber(text, threads);
    text += threads == 1 ? " thread" : " threads";
    text += " of the ";
    AppendNumber(text, jobs);
    text += " asked for: the system would start no more";
    writer.Report(text, false);
  }
  BlockReader reader(in, blockSize, options.pages != nullptr ? BatchOptions::PageRowsPerBlock : 0);

  std::size_t submitted = 0;
  bool readFailed = false;
  try {
    while (!reader.Ended()) {
      const std::optional<std::size_t> slot = work.NextSlot(InFlightInput);
      if (!slot) break;  // a wrong header, a failed write: nothing more is written
      readFailed = !reader.Next(blocks[*slot], submitted == 0);
      if (readFailed && blocks[*slot].size == 0) break;
      blocks[*slot].sequence = submitted;
      work.Submit(*slot, blocks[*slot].text.size());
      ++submitted;
    }
  } catch (const std::bad_alloc&) {
    writer.RunOutOfMemory();
  }
  const bool delivered = work.Finish();
  if (atOffsets) {
    // Blocks computed after the one where the run stopped may be being written, or
    // have been: they are waited for, and cut off.
    atOffsets->StopAndWait();
    if (!out.EndAt(writer.SheetsEnd()) && !writer.OutOfMemory()) writer.EndFailed();
  }
  if (writer.OutOfMemory()) {
    writer.ReportCounts();
    return BatchOutOfMemory;
  }
  if (writer.PagesFailed() || writer.SheetsFailed()) {
    writer.ReportCounts();
    return writer.PagesFailed() ? BatchPagesFailed : BatchSheetsFailed;
  }
  const bool headerRead = delivered;
  if (headerRead && readFailed) {
    writer.Report(submitted == 0 ? "cannot read the sheet" : "cannot read the sheet further", submitted > 0);
  }
  writer.ReportCounts();
  if (!headerRead || readFailed) return BatchUnreadable;
  return writer.Refused() ? BatchRowsRefused : BatchAllComputed;
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, Edition edition, const BatchOptions& options) {
  class StreamOutput final : public BatchOutput {
   public:
    explicit StreamOutput(std::ostream& out) : out_(out) {}
    Outcome Write(std::string_view text) override {
      out_.write(text.data(), static_cast<std::streamsize>(text.size()));
      return OutcomeOf(out_ ? 0 : EIO);
    }

   private:
    std::ostream& out_;
  } output(out);
  return RunBatch(in, output, err, edition, options);
}

}  // namespace paycalc
