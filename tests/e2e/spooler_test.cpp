// cups:QUEUE against the real print spooler: a scheduler of the test's own with a
// raw queue whose device is a socket the test listens on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/scratch_spooler.h"

namespace paycalc::e2e {
namespace {

using testing::ScratchSpooler;

constexpr const char* Queue = "paycalc-test";

class RealSpooler : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ScratchSpooler::Installed()) GTEST_SKIP() << "the print spooler's scheduler (cupsd) is not installed";
    const std::string failed = spooler_.Start(Queue);
    ASSERT_EQ(failed, "");
  }

  // Runs edition A headless with keys, printing to printer, in a fresh folder.
  ProgramResult Run(const std::string& name, const std::string& keys, const std::string& printer) {
    dir_ = FreshFolder("spooler-" + name);
    std::filesystem::copy_file(std::string(PAYCALC_APP_DIR) + "/LOGO.PIC", dir_ + "/LOGO.PIC");
    WriteText(dir_ + "/k", keys);
    return RunProgramFile("paycalc_a", {"--headless", "--keys", "k", "--record", "rec", "--printer", printer}, dir_,
                          20000);
  }
  std::string Recorded(const char* name) const { return ReadText(dir_ + "/rec/" + name); }
  // The jobs the spooler holds for the queue, done or not.
  std::string Jobs() const {
    std::string jobs;
    spooler_.Run({"lpstat", "-W", "all", "-o", Queue}, &jobs);
    return jobs;
  }

  ScratchSpooler spooler_;
  std::string dir_;
};

TEST_F(RealSpooler, PrintedPageReachesThePrinterByteForByte) {
  const ProgramResult r = Run("page", ToTaxSheet + "{Ctrl-P}", std::string("cups:") + Queue);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string stream = Recorded("printer.prn");
  ASSERT_FALSE(stream.empty());
  const auto job = spooler_.NextJob(60000);
  ASSERT_TRUE(job.has_value()) << "no job reached the printer" << spooler_.Log();
  EXPECT_EQ(job->size(), stream.size());
  EXPECT_TRUE(std::string(job->begin(), job->end()) == stream) << "the job's bytes differ from the page's";
  EXPECT_FALSE(spooler_.NextJob(200).has_value()) << "one page is one job";
}

// A disabled queue and one that rejects jobs are not selected: Ctrl-P shows the
// not-ready prompt, Enter asks the spooler again (and is answered the same), Esc
// gives up and nothing is sent. Once the queue is back, the page goes through.
TEST_F(RealSpooler, StoppedQueueIsNotSelectedUntilItIsBack) {
  const std::vector<std::vector<std::string>> stops = {{"cupsdisable", "cupsenable"}, {"cupsreject", "cupsaccept"}};
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop[0]);
    ASSERT_EQ(spooler_.Run({stop[0], Queue}), 0) << spooler_.Log();
    const std::string jobsBefore = Jobs();
    const ProgramResult r = Run(stop[0], ToTaxSheet + "{Ctrl-P}{Enter}{Esc}", std::string("cups:") + Queue);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(AlertBeeps(Recorded("tones.csv")), 6) << "the prompt twice, three beeps each";
    EXPECT_EQ(Recorded("printer.prn"), "");
    EXPECT_EQ(Jobs(), jobsBefore) << "no job was handed to the spooler";
    ASSERT_EQ(spooler_.Run({stop[1], Queue}), 0) << spooler_.Log();
    const ProgramResult again = Run(stop[1], ToTaxSheet + "{Ctrl-P}", std::string("cups:") + Queue);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(AlertBeeps(Recorded("tones.csv")), 0);
    const auto job = spooler_.NextJob(60000);
    ASSERT_TRUE(job.has_value()) << spooler_.Log();
    EXPECT_TRUE(std::string(job->begin(), job->end()) == Recorded("printer.prn"));
  }
}

// A staff list's pages are one job, the same bytes a file: destination gets.
TEST_F(RealSpooler, BatchPagesAreOneJob) {
  dir_ = FreshFolder("spooler-batch");
  WriteText(dir_ + "/staff.csv",
            "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n"
            "Anna,1,6980,,1,,,,0,0\nBen,11,43050,5600,2,1,2,1,10000,50000\n");
  const ProgramResult file =
      RunProgramFile("paycalc_a", {"--batch", "staff.csv", "--pages", "printer", "--printer", "file:all.prn"}, dir_);
  ASSERT_EQ(file.exitCode, 0) << file.err;
  const ProgramResult queued = RunProgramFile(
      "paycalc_a", {"--batch", "staff.csv", "--pages", "printer", "--printer", std::string("cups:") + Queue}, dir_);
  ASSERT_EQ(queued.exitCode, 0) << queued.err;
  const auto job = spooler_.NextJob(60000);
  ASSERT_TRUE(job.has_value()) << "no job reached the printer" << spooler_.Log();
  EXPECT_TRUE(std::string(job->begin(), job->end()) == ReadText(dir_ + "/all.prn")) << "the job's bytes differ";
  EXPECT_FALSE(spooler_.NextJob(200).has_value()) << "two pages are one job";
}

TEST_F(RealSpooler, MissingQueueIsRefusedAtStartUp) {
  const ProgramResult r = Run("missing", "{Enter}", "cups:no-such-queue");
  EXPECT_EQ(r.exitCode, 2);  // ENOENT, as for a missing printer device
  EXPECT_EQ(r.err,
            "paycalc_a: printer \"cups:no-such-queue\": the print spooler has no queue no-such-queue "
            "(lpstat -a lists those it has)\n");
}

}  // namespace
}  // namespace paycalc::e2e
