// The cost of one printed page: building the byte stream from the print layout on
// the screen, and rendering the stream's page to PDF and PNG, alone or as one page
// of a many-page PDF.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <string>

#include "common/amount.h"
#include "common/edition.h"
#include "display/display.h"
#include "pay/person_record.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "platform/printer/pages_file.h"
#include "print/escp_page.h"
#include "print/escp_render.h"
#include "shell/shell_state.h"
#include "support/printer_scripted.h"
#include "tax/printer_channel.h"
#include "tax/tax_sheet.h"
#include "tax/tax_sheet_screen.h"

namespace paycalc {
namespace {

// The grade 11 person of the tax sheet, with the print layout on the screen.
struct PrintedScreen {
  // The constructor installs the address of this member as the host, so the object has to stay
  // where it was built for as long as the benchmark uses it.
  HeadlessHost host;
  PrintedScreen() {
    InstallHost(&host);
    SetEdition(Edition::A);
    InitDisplay();
    OpenPrinterChannel();
    ResetPersonRecord();
    // The record is filled directly, with no typed input to convert, so each entry is set twice:
    // as the text of its field and as the number. The two have to agree, as "43050" and 43050 do;
    // deduction B has a third copy in deductionBEntered.
    PersonName() = AsciiText("Somchai Jaidee");
    Person().gradeText = AsciiText("11");
    Person().grade = 11;
    Person().payText = AsciiText("43050");
    Person().monthlyPay = 43050;
    Person().allowanceText = AsciiText("5600");
    Person().monthlyAllowance = 5600;
    Person().statusText = AsciiText("2");
    Person().familyStatus = 2;
    Person().spouseText = AsciiText("1");
    Person().spouseCode = 1;
    Person().dependantsText = AsciiText("2");
    Person().dependants = 2;
    Person().higherRateText = AsciiText("1");
    Person().higherRateDependants = 1;
    Person().deductionAText = AsciiText("10000");
    Person().deductionA = 10000;
    Person().deductionBText = AsciiText("50000");
    Person().deductionB = 50000;
    Person().deductionBEntered = 50000;
    DrawTaxSheet(ScreenLook);
    // Drawn last, because the page stream is built from what the screen shows.
    DrawPrintLayout();
  }
  // The destructor's body runs before the members are destroyed, so the host is uninstalled while
  // it still exists.
  ~PrintedScreen() { InstallHost(nullptr); }
};

// Sends the page to a printer that lives for this call alone, so the host's printer is set back to
// null before returning. When given, writes receives the number of pieces the page arrived in.
std::vector<std::uint8_t> PageStream(PrintedScreen& screen, int* writes = nullptr) {
  ScriptedPrinter printer;
  screen.host.SetPrinter(&printer);
  SendTaxSheetPage();
  screen.host.SetPrinter(nullptr);
  if (writes) *writes = static_cast<int>(printer.Pieces().size());
  return printer.Received();
}

void BM_BuildPageStream(benchmark::State& state) {
  // Drawn once, outside the timed loop. Each iteration still pays for a new ScriptedPrinter and
  // for returning the bytes.
  PrintedScreen screen;
  int writes = 0;
  std::size_t bytes = 0;
  for (auto _ : state) bytes = PageStream(screen, &writes).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["writes"] = writes;
}
BENCHMARK(BM_BuildPageStream)->Unit(benchmark::kMillisecond);

// The stream must eject at least one page: at(0) throws when there is none. The page is copied out
// of the list, a cost BM_InterpretPage times too.
EscpPage PageOf(const std::vector<std::uint8_t>& stream) {
  EscpInterpreter paper;
  paper.Feed(stream);
  return paper.TakeEjected().at(0);
}

void BM_InterpretPage(benchmark::State& state) {
  PrintedScreen screen;
  const std::vector<std::uint8_t> stream = PageStream(screen);
  for (auto _ : state) benchmark::DoNotOptimize(PageOf(stream).dots.size());
  // Interprets the stream once more after the loop, so that counting the dots adds nothing to the
  // measured time.
  state.counters["dots"] = static_cast<double>(PageOf(stream).dots.size());
}
BENCHMARK(BM_InterpretPage)->Unit(benchmark::kMillisecond);

void BM_RenderPdf(benchmark::State& state) {
  PrintedScreen screen;
  // Building and interpreting the stream happen before the loop, which leaves the rendering alone
  // to be timed.
  const EscpPage page = PageOf(PageStream(screen));
  std::size_t size = 0;
  for (auto _ : state) size = RenderPagePdf(page).size();
  state.counters["pdf_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_RenderPdf)->Unit(benchmark::kMillisecond);

void BM_RenderPng(benchmark::State& state) {
  PrintedScreen screen;
  const EscpPage page = PageOf(PageStream(screen));
  std::size_t size = 0;
  for (auto _ : state) size = RenderPagePng(page).size();
  state.counters["png_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_RenderPng)->Unit(benchmark::kMillisecond);

// A page of a many-page PDF: the stream interpreted and its columns as deflated text.
void BM_EncodePdfPage(benchmark::State& state) {
  PrintedScreen screen;
  const std::vector<std::uint8_t> stream = PageStream(screen);
  PdfPageContent page;
  for (auto _ : state) EncodePdfPage(stream, page);
  state.counters["deflated_bytes"] = static_cast<double>(page.deflated.size());
}
BENCHMARK(BM_EncodePdfPage)->Unit(benchmark::kMillisecond);

// The deflating alone, of the same page's text, to see its share of the encoding.
void BM_DeflatePdfPageText(benchmark::State& state) {
  PrintedScreen screen;
  PdfPageContent page;
  EncodePdfPage(PageStream(screen), page);
  std::vector<std::uint8_t> text(1 << 20);
  // Goes in as the room in the buffer, 1,048,576 bytes, and comes back as the length of the
  // inflated text, to which the buffer is then cut.
  uLongf textSize = text.size();
  uncompress(text.data(), &textSize, page.deflated.data(), page.deflated.size());
  text.resize(textSize);
  // compressBound gives the worst-case size, so compress2 has room even for text that does not
  // shrink.
  std::vector<std::uint8_t> packed(compressBound(textSize));
  for (auto _ : state) {
    // Set again on each pass, because compress2 replaces the capacity with the compressed length;
    // the next pass would otherwise be offered only that much room.
    uLongf packedSize = packed.size();
    compress2(packed.data(), &packedSize, text.data(), textSize, 1);
    benchmark::DoNotOptimize(packedSize);
  }
  state.counters["text_bytes"] = static_cast<double>(textSize);
}
BENCHMARK(BM_DeflatePdfPageText)->Unit(benchmark::kMillisecond);

// Writing encoded pages to the document (dropped at the end, never committed).
void BM_AddPdfPage(benchmark::State& state) {
  PrintedScreen screen;
  PdfPageContent page;
  EncodePdfPage(PageStream(screen), page);
  // The process number keeps benchmarks running at the same time from sharing one document.
  const std::string path = "/tmp/paycalc-bench-" + std::to_string(getpid()) + ".pdf";
  Outcome added;
  auto created = PdfPagesFile::Create(path);
  std::unique_ptr<PdfPagesFile> file = created ? std::move(*created) : nullptr;
  if (!file) {
    state.SkipWithError("cannot create the document");
    return;
  }
  for (auto _ : state) added = file->Add(page);
  if (!added) state.SkipWithError("a page could not be written");
  state.counters["pages"] = static_cast<double>(file->Pages());
}
// The count is fixed because each iteration adds a page to the same document: its length is then
// 10000 additions on any machine, not a number chosen from the machine's speed.
BENCHMARK(BM_AddPdfPage)->Unit(benchmark::kMicrosecond)->Iterations(10000);

}  // namespace
}  // namespace paycalc

BENCHMARK_MAIN();
