// The printer destinations: choosing one, and what each does with the stream.
#include "platform/printer/printer_destination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer/printer_cups.h"
#include "platform/printer/printer_device.h"
#include "platform/printer/printer_pages.h"
#include "platform/printer/spooler_queue_state.h"
#include "support/scratch_folder.h"
#include "support/stand_in_spooler.h"

namespace paycalc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder per test, removed afterwards.
class TempDir : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  static Bytes Read(const std::string& path) { return testing::ReadBytes(path); }
  static bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
  }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  testing::ScratchFolder folder_{"printer"};
  std::string dir_ = folder_.Folder();
};

// Each destination's text is taken apart in one place, into its kind and the rest.
TEST(PrinterDestination, TextIsTakenApartIntoKindAndWhere) {
  using Kind = PrinterDestination::Kind;
  struct Case {
    std::string text;
    Kind kind;
    std::string where;
    bool prefixed;
  } const cases[] = {
      {"pdf", Kind::Pages, "", false},
      {"pdf:", Kind::Pages, "", true},
      {"pdf:@documents", Kind::Pages, "@documents", true},
      {"pdf:a:b", Kind::Pages, "a:b", true},
      {"file:/tmp/x.prn", Kind::File, "/tmp/x.prn", true},
      {"device:/dev/lp0", Kind::Device, "/dev/lp0", true},
      {"cups:office", Kind::Spooler, "office", true},
      {"cups:", Kind::Spooler, "", true},
      {"", Kind::Unknown, "", false},
      {"pdfx", Kind::Unknown, "", false},
      {"PDF", Kind::Unknown, "", false},
      {"lp:office", Kind::Unknown, "", false},
  };
  for (const Case& c : cases) {
    const PrinterDestination parsed = ParsePrinterDestination(c.text);
    EXPECT_EQ(parsed.kind, c.kind) << c.text;
    EXPECT_EQ(parsed.where, c.where) << c.text;
    EXPECT_EQ(parsed.prefixed, c.prefixed) << c.text;
  }
}

// Error number 0: the destination given is itself wrong; otherwise the system's reason why the
// destination cannot be opened.
TEST(PrinterDestination, DestinationsThatAreRefusedSayWhy) {
  char folder[] = "/tmp/paycalc-refused-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string plain = std::string(folder) + "/plain.prn";
  std::ofstream(plain) << "old";
  struct Case {
    std::string destination;
    int errorNumber;
    std::string reasonHolds;
  } const cases[] = {
      {"", 0, "unknown printer"},
      {"lpt1", 0, "unknown printer"},
      {"file:", 0, "a path is wanted after file:"},
      {"device:", 0, "a path is wanted after device:"},
      {"device:/nonexistent/lp0", ENOENT, "/nonexistent/lp0"},
      {"file:/nonexistent/dir/out.prn", ENOENT, "/nonexistent/dir/out.prn"},
      {std::string("file:") + folder, EISDIR, folder},
      {"device:" + plain, 0, "use file:" + plain},
      {"cups:", 0, "queue name"},
      {"cups:-oraw", 0, "queue name"},
      {"cups:a b", 0, "queue name"},
      {"cups:q;rm", 0, "queue name"},
  };
  for (const Case& c : cases) {
    const auto made = MakePrinterDestination(c.destination, DefaultPrinterStallMs);
    ASSERT_FALSE(made) << c.destination;
    const Failure& error = made.error();
    EXPECT_EQ(error.number, c.errorNumber) << c.destination;
    EXPECT_NE(error.message.find(c.reasonHolds), std::string::npos) << c.destination << ": " << error.message;
    EXPECT_EQ(error.message.find('\n'), std::string::npos) << c.destination;
  }
  std::ifstream in(plain);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

TEST(PrinterDestination, QueueNames) {
  for (const char* good : {"office", "Laser_2", "hp-4.floor", "q@printhost"}) EXPECT_TRUE(ValidQueueName(good)) << good;
  for (const char* bad : {"", "-d", "a/b", "a b", "x$(id)", "q\n"}) EXPECT_FALSE(ValidQueueName(bad)) << bad;
}

TEST(PrinterDestination, DeviceStatusMapsOntoTheBiosByte) {
  struct Case {
    int raw;
    std::uint8_t parallel, usb;
  } cases[] = {
      {0xD8, 0x90, 0x90},  // idle, selected, no error
      {0x58, 0x10, 0x90},  // parallel busy; a USB printer's bit 7 means nothing
      {0xF8, 0xB0, 0xB0},  // paper out
      {0x80, 0xC8, 0x88},  // not selected and in error
      {0x18, 0x50, 0x90},  // USB: only 0x38 carries meaning
      {0x07, 0x48, 0x88},  // low bits are not lines
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BiosStatusFromParallel(c.raw), c.parallel) << c.raw;
    EXPECT_EQ(BiosStatusFromUsb(c.raw), c.usb) << c.raw;
  }
}

class FileDestinations : public TempDir {};

TEST_F(FileDestinations, FileAppendsTheRawStreamInOrder) {
  const std::string path = Path("out.prn");
  Put(path, "old");
  {
    auto made = MakePrinterDestination("file:" + path, DefaultPrinterStallMs);
    ASSERT_TRUE(made) << made.error().message;
    auto& printer = *made;
    EXPECT_EQ(printer->Status(), PrinterStatus::Ready);
    const Bytes a{27, 74, 180}, b{10, 0, 255}, c{12};
    EXPECT_EQ(printer->Write(a.data(), a.size()), 0);
    printer->PrintBytes(b.data(), b.size());
    EXPECT_EQ(printer->Write(c.data(), c.size()), 0);
  }
  EXPECT_EQ(Read(path), (Bytes{'o', 'l', 'd', 27, 74, 180, 10, 0, 255, 12}));
}

// A named pipe and the test's own end of it for reading.
class PipeDestinations : public TempDir {
 protected:
  void SetUp() override {
    TempDir::SetUp();
    std::signal(SIGPIPE, SIG_IGN);  // as the programs do
    fifo_ = Path("fifo");
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
  }
  void TearDown() override {
    CloseReader();
    TempDir::TearDown();
  }
  void OpenReader() { reader_ = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK); }
  void CloseReader() {
    if (reader_ >= 0) close(reader_);
    reader_ = -1;
  }
  Bytes Drain() {
    Bytes got(65536);
    const ssize_t n = read(reader_, got.data(), got.size());
    got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return got;
  }
  std::unique_ptr<PrinterPort> Make(const std::string& kind, int stallMs = DefaultPrinterStallMs) {
    auto made = MakePrinterDestination(kind + ":" + fifo_, stallMs);
    EXPECT_TRUE(made) << made.error().message;
    return made ? std::move(*made) : nullptr;
  }
  std::string fifo_;
  int reader_ = -1;
};

// Without a reader neither kind waits at start-up; both are not selected until a
// reader comes, then ready, and the bytes arrive.
TEST_F(PipeDestinations, APipeWithoutReaderIsNotSelectedUntilOneComes) {
  for (const char* kind : {"file", "device"}) {
    const auto printer = Make(kind);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->Status() & PrinterStatus::Selected, 0) << kind;
    EXPECT_EQ(printer->Initialise() & PrinterStatus::Selected, 0) << kind;
    OpenReader();
    EXPECT_EQ(printer->Status(), PrinterStatus::Ready) << kind;
    const Bytes page{27, 85, 1, 12};
    EXPECT_EQ(printer->Write(page.data(), page.size()), 0) << kind;
    EXPECT_EQ(Drain(), page) << kind;
    CloseReader();
  }
}

// A reader that goes away fails the write with EPIPE, and every write after it at
// once; the service path drops its bytes without a signal.
TEST_F(PipeDestinations, AReaderThatGoesAwayFailsEveryWriteAfter) {
  OpenReader();
  const auto printer = Make("file");
  ASSERT_NE(printer, nullptr);
  CloseReader();
  const Bytes band(1000, 0x55);
  printer->PrintBytes(band.data(), band.size());
  EXPECT_EQ(printer->Write(band.data(), band.size()), EPIPE);
  EXPECT_EQ(printer->Write(band.data(), 1), EPIPE);
}

// A reader that holds the pipe and reads nothing: the write gives up after the
// stall limit with ETIMEDOUT, and later writes fail at once.
TEST_F(PipeDestinations, AReaderThatTakesNothingTimesOut) {
  OpenReader();
  const auto printer = Make("device", 200);
  ASSERT_NE(printer, nullptr);
  const Bytes page(1 << 20, 0x55);  // far more than a pipe holds
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(printer->Write(page.data(), page.size()), ETIMEDOUT);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  // Given up on after the limit asked for, not the default one (30 s); how much
  // later than 200 ms is up to how busy the machine is.
  EXPECT_LT(waited, std::chrono::milliseconds(DefaultPrinterStallMs / 3));
  EXPECT_EQ(printer->Write(page.data(), 1), ETIMEDOUT);
}

// A reader that keeps reading, however slowly, is never given up on: the page
// takes longer than the stall limit, no pause in it does. The reader takes a pipe's
// worth every 40 ms, 25 times inside the limit, so a busy machine that wakes it late
// does not make a pause of it.
TEST_F(PipeDestinations, ASlowReaderIsWaitedFor) {
  OpenReader();
  ASSERT_GT(fcntl(reader_, F_SETPIPE_SZ, 4096), 0);
  const auto printer = Make("file", 1000);
  ASSERT_NE(printer, nullptr);
  const Bytes page(128 * 1024, 0x55);  // 32 pipes' worth: longer than the limit
  std::size_t got = 0;
  std::thread slow([&] {
    while (got < page.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      got += Drain().size();
    }
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(printer->Write(page.data(), page.size()), 0);
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  slow.join();
  EXPECT_EQ(got, page.size());
}

// A FIFO as device: counts as a device without a status query: ready.
TEST_F(PipeDestinations, DeviceWithoutStatusQueryCountsAsReady) {
  OpenReader();
  auto opened = DevicePrinter::Open(fifo_, DefaultPrinterStallMs);
  ASSERT_TRUE(opened) << opened.error().message;
  auto& device = *opened;
  EXPECT_EQ(device->Kind(), PrinterDeviceKind::Other);
  EXPECT_EQ(device->Status(), PrinterStatus::Ready);
  EXPECT_EQ(device->Initialise(), PrinterStatus::Ready);
  const Bytes page{27, 85, 1, 12};
  EXPECT_EQ(device->Write(page.data(), page.size()), 0);
  EXPECT_EQ(Drain(), page);
}

TEST_F(FileDestinations, DeviceWriteErrorIsReported) {
  auto opened = DevicePrinter::Open("/dev/full", DefaultPrinterStallMs);
  ASSERT_TRUE(opened) << opened.error().message;
  auto& device = *opened;
  const Bytes page{12};
  EXPECT_EQ(device->Write(page.data(), page.size()), ENOSPC);
  device->PrintBytes(page.data(), page.size());  // the service path carries on
}

// Two pages; the first has image data holding the byte 12.
Bytes TwoPages() {
  Bytes stream{27, 74, 180, 27, 108, 2, 27, 42, 38, 2, 0, 12, 12, 0, 0xFF, 0, 0, 10, 12};
  const Bytes second{27, 42, 38, 1, 0, 0x80, 0, 0, 12};
  stream.insert(stream.end(), second.begin(), second.end());
  return stream;
}

TEST_F(FileDestinations, PagesAreKeptAsPdfPngAndPrnAndNeverOverwritten) {
  Put(Path("page-001.png"), "a page from an earlier run");
  Put(Path("page-003.pdf"), "another");
  const Bytes stream = TwoPages();
  PdfPagePrinter printer(Path("page"));
  // Handed over in pieces that cut through commands.
  printer.PrintBytes(stream.data(), 7);
  EXPECT_EQ(printer.Write(stream.data() + 7, 12), 0);
  EXPECT_EQ(printer.Write(stream.data() + 19, stream.size() - 19), 0);
  EXPECT_EQ(printer.PagesWritten(), (std::vector<std::string>{Path("page-002"), Path("page-004")}));
  EXPECT_EQ(Read(Path("page-001.png")), (Bytes{'a', ' ', 'p', 'a', 'g', 'e', ' ', 'f', 'r', 'o', 'm', ' ', 'a',
                                               'n', ' ', 'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'r', 'u', 'n'}));
  EXPECT_FALSE(Exists(Path("page-001.pdf")));
  EXPECT_EQ(Read(Path("page-002.prn")), Bytes(stream.begin(), stream.begin() + 19));
  EXPECT_EQ(Read(Path("page-004.prn")), Bytes(stream.begin() + 19, stream.end()));
  for (const char* ext : {".pdf", ".png"}) {
    EXPECT_GT(Read(Path(std::string("page-002") + ext)).size(), 100u) << ext;
    EXPECT_GT(Read(Path(std::string("page-004") + ext)).size(), 100u) << ext;
  }
  EXPECT_EQ(Read(Path("page-002.pdf"))[0], '%');

  // A later run goes on after the last page.
  PdfPagePrinter later(Path("page"));
  const Bytes blank{12};
  EXPECT_EQ(later.Write(blank.data(), blank.size()), 0);
  EXPECT_EQ(later.PagesWritten(), (std::vector<std::string>{Path("page-005")}));
}

TEST_F(FileDestinations, PageThatCannotBeKeptFailsTheChannelWrite) {
  PdfPagePrinter printer(Path("missing-folder/page"));
  const Bytes page{12};
  EXPECT_EQ(printer.Write(page.data(), page.size()), ENOENT);
  printer.PrintBytes(page.data(), page.size());  // the service path carries on
  EXPECT_TRUE(printer.PagesWritten().empty());
}

// The files in the test's folder, hidden ones included.
std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A disk that fills up part-way through a page (here a file size limit, which
// fails writes as a full disk does): nothing of the page is left under any name,
// the earlier page is as it was, and the next page that fits takes the next number.
TEST_F(FileDestinations, APageThatDoesNotFitLeavesNoFileBehind) {
  Put(Path("page-001.pdf"), "earlier");
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4096;  // less than a page's PDF
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  PdfPagePrinter printer(Path("page"));
  const Bytes stream = TwoPages();
  const int error = printer.Write(stream.data(), 19);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(printer.PagesWritten().empty());
  EXPECT_EQ(FolderNames(Path("")), (std::vector<std::string>{"page-001.pdf"}));
  EXPECT_EQ(Read(Path("page-001.pdf")), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));

  EXPECT_EQ(printer.Write(stream.data() + 19, stream.size() - 19), 0);
  EXPECT_EQ(FolderNames(Path("")),
            (std::vector<std::string>{"page-001.pdf", "page-002.pdf", "page-002.png", "page-002.prn"}));
}

// Runs printing at the same moment into one folder: each page still gets a number of
// its own. The runs start every page together, so they keep finding the same first
// free number at once; the one whose .pdf is put in place first keeps it and the
// others go on to the next, none fails.
TEST_F(FileDestinations, RunsPrintingAtOnceNeverShareOrLoseANumber) {
  constexpr int Runs = 8, PagesEach = 30;
  std::vector<std::vector<std::string>> written(Runs);
  std::vector<int> errors(Runs, 0);
  std::barrier everyPage(Runs);
  std::vector<std::thread> runs;
  for (int r = 0; r < Runs; ++r) {
    runs.emplace_back([&, r] {
      PdfPagePrinter printer(Path("page"));
      const Bytes blank{12};
      for (int page = 0; page < PagesEach; ++page) {
        everyPage.arrive_and_wait();
        if (errors[r] == 0) errors[r] = printer.Write(blank.data(), 1);
      }
      written[r] = printer.PagesWritten();
    });
  }
  for (std::thread& run : runs) run.join();
  std::vector<std::string> all;
  for (int r = 0; r < Runs; ++r) {
    EXPECT_EQ(errors[r], 0) << "run " << r << ": " << std::strerror(errors[r]);
    all.insert(all.end(), written[r].begin(), written[r].end());
  }
  std::sort(all.begin(), all.end());
  std::vector<std::string> expected, files;
  for (int n = 1; n <= Runs * PagesEach; ++n) {
    char base[16];
    std::snprintf(base, sizeof base, "page-%03d", n);
    expected.push_back(Path(base));
    for (const char* ext : {".pdf", ".png", ".prn"}) files.push_back(std::string(base) + ext);
  }
  EXPECT_EQ(all, expected);
  EXPECT_EQ(FolderNames(Path("")), files) << "a page half there, or a temporary left behind";
}

// Stand-ins for the spooler's clients: lp runs lpBody, lpstat records its
// arguments and locale variables and answers with what dir/answer holds.
SpoolerClients StandInSpooler(const std::string& dir, const std::string& lpBody) {
  return testing::StandInSpooler(
      dir, lpBody, "echo \"${LC_MESSAGES-none} $LC_ALL $@\" > '" + dir + "/asked'\ncat '" + dir + "/answer'\n");
}

const char* const QueueReady =
    "scheduler is running\nprinter office is idle.  enabled since Thu Dec 24 20:17:14 2026\n"
    "office accepting requests since Thu Dec 24 20:17:14 2026\n";

TEST_F(FileDestinations, SpoolerGetsOneRawJobPerPage) {
  // lp records its arguments and each job.
  const SpoolerClients clients = StandInSpooler(
      dir_, "n=$(ls '" + dir_ + "' | grep -c '^job')\necho \"$@\" > '" + dir_ + "/args'\ncat > '" + dir_ + "/job'$n\n");
  Put(Path("answer"), QueueReady);
  // The spooler's words are read in the C locale whatever the user's language.
  setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
  auto opened = CupsPrinter::Open("office", clients);
  unsetenv("LC_MESSAGES");
  ASSERT_TRUE(opened) << opened.error().message;
  auto& printer = *opened;
  EXPECT_EQ(printer->Status(), PrinterStatus::Ready);
  const Bytes asked = Read(Path("asked"));
  EXPECT_EQ(std::string(asked.begin(), asked.end()), "none C -r -p office -a office\n");
  const Bytes stream = TwoPages();
  EXPECT_EQ(printer->Write(stream.data(), 19), 0);
  EXPECT_EQ(Read(Path("job0")), Bytes(stream.begin(), stream.begin() + 19));
  EXPECT_FALSE(Exists(Path("job1")));
  printer->PrintBytes(stream.data() + 19, stream.size() - 19);
  EXPECT_EQ(Read(Path("job1")), Bytes(stream.begin() + 19, stream.end()));
  const Bytes args = Read(Path("args"));
  EXPECT_EQ(std::string(args.begin(), args.end()), "-d office -o raw -t paycalc\n");
}

TEST_F(FileDestinations, SpoolerRefusingTheJobFailsTheChannelWrite) {
  const SpoolerClients clients = StandInSpooler(dir_, "cat > /dev/null\nexit 1\n");
  Put(Path("answer"), QueueReady);
  auto opened = CupsPrinter::Open("office", clients);
  ASSERT_TRUE(opened) << opened.error().message;
  const Bytes page{12};
  EXPECT_EQ((*opened)->Write(page.data(), page.size()), EIO);
}

TEST_F(FileDestinations, SpoolerClientOrQueueMissingIsRefused) {
  const SpoolerClients clients = StandInSpooler(dir_, "cat > /dev/null\n");
  Put(Path("answer"), "scheduler is running\n");  // lpstat knows no such queue
  const auto noQueue = CupsPrinter::Open("office", clients);
  ASSERT_FALSE(noQueue);
  EXPECT_EQ(noQueue.error().number, ENOENT);
  EXPECT_NE(noQueue.error().message.find("no queue office"), std::string::npos) << noQueue.error().message;
  for (const SpoolerClients& without :
       {SpoolerClients{Path("no-lp"), clients.query}, SpoolerClients{clients.submit, ""}}) {
    const auto noClient = CupsPrinter::Open("office", without);
    ASSERT_FALSE(noClient);
    EXPECT_EQ(noClient.error().number, ENOENT);
    EXPECT_NE(noClient.error().message.find("not installed"), std::string::npos) << noClient.error().message;
  }
  // A spooler that does not answer yet: taken, and not selected until it does.
  Put(Path("answer"), "scheduler is not running\n");
  auto opened = CupsPrinter::Open("office", clients);
  ASSERT_TRUE(opened) << opened.error().message;
  EXPECT_EQ((*opened)->Status() & PrinterStatus::Selected, 0);
}

TEST_F(FileDestinations, SpoolerNotAnsweringAtTheStartIsSaidInOneLine) {
  const SpoolerClients clients = StandInSpooler(dir_, "cat > /dev/null\n");
  for (const auto& [answer, lines] :
       {std::pair{"scheduler is not running\n", 1}, std::pair{"", 1}, std::pair{QueueReady, 0}}) {
    Put(Path("answer"), answer);
    ::testing::internal::CaptureStderr();
    const auto printer = CupsPrinter::Open("office", clients);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(printer) << printer.error().message;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), lines) << said;
    if (lines) {
      EXPECT_NE(said.find("does not answer for cups:office"), std::string::npos) << said;
    }
  }
}

TEST(SpoolerQueueState, ReadFromTheSpoolersAnswer) {
  const std::string running = "scheduler is running\n";
  const std::string since = " since Thu Dec 24 20:17:26 2026";
  const std::string enabled = "printer office is idle.  enabled" + since + "\n";
  const std::string accepting = "office accepting requests" + since + "\n";
  struct Case {
    std::string answer;
    QueueState state;
  } cases[] = {
      {running + enabled + accepting, QueueState::Ready},
      {running + "printer office now printing office-7.  enabled" + since + "\n" + accepting, QueueState::Ready},
      {running + "printer office disabled" + since + " -\n\tPaused\n" + accepting, QueueState::Stopped},
      {running + enabled + "\tRejecting Jobs\noffice not accepting requests" + since + " -\n\tRejecting Jobs\n",
       QueueState::Stopped},
      {running + enabled, QueueState::Stopped},  // not said to accept jobs
      {running, QueueState::Missing},
      // Another queue whose name starts with this one's says nothing about it.
      {running + "printer office2 is idle.  enabled" + since + "\noffice2 accepting requests" + since + "\n",
       QueueState::Missing},
      {"scheduler is not running\n", QueueState::Unreachable},
      {"", QueueState::Unreachable},
      {enabled + accepting, QueueState::Unreachable},  // no word about the spooler
  };
  for (const Case& c : cases) EXPECT_EQ(ReadQueueState(c.answer, "office"), c.state) << c.answer;
}

}  // namespace
}  // namespace paycalc
