// A print job of many pages: where its bytes go for each destination, what ends it,
// and the printer check before it.
#include "platform/printer/print_job.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/printer/printer_link.h"
#include "support/printer_scripted.h"
#include "support/scratch_folder.h"
#include "support/scratch_spooler.h"
#include "support/stand_in_spooler.h"

namespace paycalc {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Joined(const std::vector<Bytes>& pieces) {
  Bytes all;
  for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// Three pages' worth of pieces: form feeds inside and between them, and one large
// piece, so that nothing is cut, reordered or held back.
std::vector<Bytes> ThreePieces() {
  Bytes large(3 << 20);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
  return {{27, 64, 27, 42, 39, 2, 0, 12, 12, 0, 0, 12}, large, {27, 74, 24, 12}};
}

// A fresh folder per test, removed afterwards.
class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);  // as the programs do
  }
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  testing::ScratchFolder folder_{"job"};
  std::string dir_ = folder_.Folder();
};

TEST_F(PrintJobTest, FileJobAppendsEveryPieceInOrder) {
  const std::string path = Path("all.prn");
  std::ofstream(path) << "old";
  auto jobOpened = OpenPrintJob("file:" + path, DefaultPrinterStallMs);
  ASSERT_TRUE(jobOpened) << jobOpened.error().message;
  auto job = std::move(*jobOpened);
  EXPECT_EQ(job->Name(), "file:" + path);
  EXPECT_TRUE(CheckPrinterBeforeJob(*job, [](int) { FAIL() << "a ready file is not waited for"; }));
  const std::vector<Bytes> pieces = ThreePieces();
  for (const Bytes& piece : pieces) EXPECT_TRUE(job->Write(piece));
  EXPECT_TRUE(job->Finish());
  EXPECT_EQ(job->Write(pieces[0]).error().number, EBADF) << "a finished job takes nothing more";
  EXPECT_EQ(job->Finish().error().number, EBADF);
  Bytes expected{'o', 'l', 'd'};
  const Bytes all = Joined(pieces);
  expected.insert(expected.end(), all.begin(), all.end());
  EXPECT_EQ(testing::ReadBytes(path), expected);
}

// A named pipe read by the test: a reader that goes away mid-job, or stops taking
// bytes, fails that write and every write after it, and the job cannot be finished.
TEST_F(PrintJobTest, DeviceJobStopsAtTheFirstFailedWrite) {
  struct Case {
    const char* what;
    bool readerLeaves;
    int errorNumber;
  } const cases[] = {{"reader goes away", true, EPIPE}, {"reader stalls", false, ETIMEDOUT}};
  for (const Case& c : cases) {
    const std::string fifo = Path(std::string("fifo-") + (c.readerLeaves ? "a" : "b"));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto jobOpened = OpenPrintJob("device:" + fifo, 200);
    ASSERT_TRUE(jobOpened) << jobOpened.error().message;
    auto job = std::move(*jobOpened);
    const Bytes first{27, 64, 12};
    EXPECT_TRUE(job->Write(first)) << c.what;
    Bytes got(16);
    EXPECT_EQ(read(reader, got.data(), got.size()), 3) << c.what;
    if (c.readerLeaves) {
      close(reader);
      reader = -1;
    }
    const Bytes page(1 << 20, 0x55);  // far more than a pipe holds
    EXPECT_EQ(job->Write(page).error().number, c.errorNumber) << c.what;
    EXPECT_EQ(job->Write(first).error().number, c.errorNumber) << c.what;
    EXPECT_EQ(job->Finish().error().number, c.errorNumber) << c.what;
    if (reader >= 0) close(reader);
  }
}

// Without a reader a pipe is not selected: the check initialises between its two
// waits, looks once more and names the destination in its reason.
TEST_F(PrintJobTest, CheckNamesTheDestinationThatIsNotReady) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto jobOpened = OpenPrintJob("file:" + fifo, DefaultPrinterStallMs);
  ASSERT_TRUE(jobOpened) << jobOpened.error().message;
  auto job = std::move(*jobOpened);
  std::vector<int> waits;
  const Outcome checked = CheckPrinterBeforeJob(*job, [&](int ms) { waits.push_back(ms); });
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().number, EIO);
  EXPECT_EQ(waits, (std::vector<int>{1000, 2000}));
  const std::string& reason = checked.error().message;
  EXPECT_NE(reason.find("file:" + fifo + " is not ready"), std::string::npos) << reason;
}

TEST(PrintJob, DestinationsThatTakeNoJobAreRefused) {
  struct Case {
    std::string destination;
    int errorNumber;
    std::string reasonHolds;
  } const cases[] = {
      {"pdf", 0, "use file:PATH, device:PATH or cups:QUEUE, or --pages FILE.pdf"},
      {"pdf:", 0, "--pages FILE.pdf"},
      {"pdf:/tmp", 0, "--pages FILE.pdf"},
      {"pdf:@documents", 0, "--pages FILE.pdf"},
      {"", 0, "unknown printer"},
      {"lpt1", 0, "unknown printer"},
      {"file:", 0, "a path is wanted after file:"},
      {"file:/nonexistent/dir/all.prn", ENOENT, "/nonexistent/dir/all.prn"},
      {"device:/nonexistent/lp0", ENOENT, "/nonexistent/lp0"},
      {"cups:", 0, "queue name"},
      {"cups:-oraw", 0, "queue name"},
      {"cups:q;rm", 0, "queue name"},
  };
  for (const Case& c : cases) {
    const auto opened = OpenPrintJob(c.destination, DefaultPrinterStallMs);
    ASSERT_FALSE(opened) << c.destination;
    const Failure& error = opened.error();
    EXPECT_EQ(error.number, c.errorNumber) << c.destination;
    EXPECT_NE(error.message.find(c.reasonHolds), std::string::npos) << c.destination << ": " << error.message;
    EXPECT_EQ(error.message.find('\n'), std::string::npos) << c.destination;
  }
}

// Stand-ins for the spooler's clients in the test's folder: lpstat says the queue
// office is ready; lp runs lpBody.
class SpoolerJobTest : public PrintJobTest {
 protected:
  SpoolerClients StandIns(const std::string& lpBody) {
    return testing::StandInSpooler(dir_, lpBody,
                                   "echo 'scheduler is running'\n"
                                   "echo 'printer office is idle.  enabled since Thu Dec 24 20:17:14 2026'\n"
                                   "echo 'office accepting requests since Thu Dec 24 20:17:14 2026'\n");
  }
  // lp that keeps each argument on a line of args and the job's bytes in job.
  std::string Recording() const {
    return "printf '%s\\n' \"$@\" >> '" + Path("args") + "'\ncat >> '" + Path("job") + "'\n";
  }
  // The names in folder, and whether this process holds an open file in it that has
  // no name any more.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }
  static bool HoldsUnnamedFileIn(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ignored;
      const std::string target = std::filesystem::read_symlink(entry.path(), ignored).string();
      if (target.rfind(folder + "/", 0) == 0 && target.find("(deleted)") != std::string::npos) return true;
    }
    return false;
  }
};

// The bytes wait on disk in a file without a name (nothing in memory, nothing left
// behind) and reach the spooler as one raw job only when the job is finished.
TEST_F(SpoolerJobTest, FinishSubmitsEverythingAsOneRawJob) {
  const SpoolerClients clients = StandIns(Recording());
  const std::string temporary = Path("tmp");
  ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
  setenv("TMPDIR", temporary.c_str(), 1);
  auto jobOpened = OpenSpoolerJob("office", clients);
  unsetenv("TMPDIR");
  ASSERT_TRUE(jobOpened) << jobOpened.error().message;
  auto job = std::move(*jobOpened);
  EXPECT_EQ(job->Name(), "cups:office");
  EXPECT_EQ(job->Status(), PrinterStatus::Ready);
  const std::vector<Bytes> pieces = ThreePieces();
  for (const Bytes& piece : pieces) EXPECT_TRUE(job->Write(piece));
  EXPECT_TRUE(Names(temporary).empty());
  EXPECT_TRUE(HoldsUnnamedFileIn(temporary)) << "the job's bytes are kept in a file";
  EXPECT_FALSE(std::filesystem::exists(Path("job"))) << "nothing is submitted before Finish";
  EXPECT_TRUE(job->Finish());
  EXPECT_FALSE(HoldsUnnamedFileIn(temporary));
  EXPECT_EQ(testing::ReadBytes(Path("job")), Joined(pieces));
  const Bytes args = testing::ReadBytes(Path("args"));
  EXPECT_EQ(std::string(args.begin(), args.end()), "-d\noffice\n-o\nraw\n-t\npaycalc\n");
  EXPECT_EQ(job->Finish().error().number, EBADF) << "a job is handed over once";
}

TEST_F(SpoolerJobTest, DroppedOrRefusedJobs) {
  const Bytes page{27, 64, 12};
  {
    auto jobOpened = OpenSpoolerJob("office", StandIns(Recording()));
    ASSERT_TRUE(jobOpened) << jobOpened.error().message;
    auto job = std::move(*jobOpened);
    EXPECT_TRUE(job->Write(page));
  }
  EXPECT_FALSE(std::filesystem::exists(Path("args"))) << "a dropped job is never submitted";

  auto refusedOpened = OpenSpoolerJob("office", StandIns("cat > /dev/null\nexit 1\n"));
  ASSERT_TRUE(refusedOpened) << refusedOpened.error().message;
  auto refused = std::move(*refusedOpened);
  EXPECT_TRUE(refused->Write(page));
  EXPECT_EQ(refused->Finish().error().number, EIO);

  setenv("TMPDIR", Path("missing").c_str(), 1);
  const auto noTemporary = OpenSpoolerJob("office", StandIns(""));
  unsetenv("TMPDIR");
  ASSERT_FALSE(noTemporary);
  EXPECT_EQ(noTemporary.error().number, ENOENT);
  EXPECT_NE(noTemporary.error().message.find(Path("missing")), std::string::npos) << noTemporary.error().message;
}

// The real spooler: of a job dropped and a job finished, only the finished one
// reaches the printer, once, byte for byte.
TEST_F(PrintJobTest, TheSpoolerPrintsAFinishedJobWhole) {
  if (!testing::ScratchSpooler::Installed()) GTEST_SKIP() << "the print spooler's scheduler (cupsd) is not installed";
  testing::ScratchSpooler spooler;
  ASSERT_EQ(spooler.Start("office"), "");
  {
    auto dropped = OpenPrintJob("cups:office", DefaultPrinterStallMs);
    ASSERT_TRUE(dropped) << dropped.error().message;
    EXPECT_TRUE((*dropped)->Write(Bytes{'n', 'o', 12}));
  }
  auto jobOpened = OpenPrintJob("cups:office", DefaultPrinterStallMs);
  ASSERT_TRUE(jobOpened) << jobOpened.error().message;
  auto job = std::move(*jobOpened);
  const Outcome checked = CheckPrinterBeforeJob(*job, [](int) {});
  EXPECT_TRUE(checked) << checked.error().message;
  const std::vector<Bytes> pieces = ThreePieces();
  for (const Bytes& piece : pieces) EXPECT_TRUE(job->Write(piece));
  ASSERT_TRUE(job->Finish());
  const auto printed = spooler.NextJob(60000);
  ASSERT_TRUE(printed.has_value()) << spooler.Log();
  EXPECT_EQ(*printed, Joined(pieces));
  EXPECT_FALSE(spooler.NextJob(300).has_value()) << "one job, no more";
}

// The check before a job, with a printer whose status follows a script: the two
// waits and the initialisation only when the printer is not ready at first, and
// paper out before not ready, as the dialogue's last prompt puts it.
TEST(PrintJobCheck, StatusSequences) {
  using namespace PrinterStatus;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> statuses;
    int errorNumber;
    bool waited;
    const char* reasonHolds;
  } const cases[] = {
      {"ready", {Ready}, 0, false, ""},
      {"busy but selected", {Selected}, 0, false, ""},
      {"not selected, ready after initialising", {NoAnswer, Ready}, 0, true, ""},
      {"not selected twice", {NotBusy, NotBusy}, EIO, true, "not ready"},
      {"I/O error twice", {Ready | IoError}, EIO, true, "not ready"},
      {"I/O error, then ready", {Ready | IoError, Ready}, 0, true, ""},
      {"paper out while selected", {Ready | OutOfPaper}, ENOSPC, false, "out of paper"},
      {"not selected, then paper out", {NotBusy, Ready | OutOfPaper}, ENOSPC, true, "out of paper"},
      {"paper out and not selected", {NotBusy | OutOfPaper}, ENOSPC, true, "out of paper"},
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<ScriptedPrinter>(c.statuses);
    ScriptedPrinter& printer = *owned;
    auto job = PrintJobOnPort(std::move(owned));
    std::vector<int> waits;
    const Outcome checked = CheckPrinterBeforeJob(*job, [&](int ms) { waits.push_back(ms); });
    EXPECT_EQ(checked ? 0 : checked.error().number, c.errorNumber) << c.what;
    const std::string reason = checked ? "" : checked.error().message;
    const std::vector<int> expectedWaits = c.waited ? std::vector<int>{1000, 2000} : std::vector<int>{};
    EXPECT_EQ(waits, expectedWaits) << c.what;
    EXPECT_EQ(printer.Initialisations(), c.waited ? 1 : 0) << c.what;
    EXPECT_EQ(printer.StatusReads(), c.waited ? 2 : 1) << c.what;
    if (c.errorNumber == 0) {
      EXPECT_EQ(reason, "") << c.what;
    }
    EXPECT_NE(reason.find(c.reasonHolds), std::string::npos) << c.what << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace paycalc
