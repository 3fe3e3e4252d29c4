// The cups: destination's status byte follows the real spooler's queue as it is
// stopped, started and removed.
#include <gtest/gtest.h>

#include <string>

#include "platform/printer/printer_cups.h"
#include "platform/printer_port.h"
#include "support/scratch_spooler.h"

namespace paycalc {
namespace {

TEST(SpoolerStatus, FollowsTheQueuesState) {
  if (!testing::ScratchSpooler::Installed()) GTEST_SKIP() << "the print spooler's scheduler (cupsd) is not installed";
  testing::ScratchSpooler spooler;
  ASSERT_EQ(spooler.Start("office"), "");
  auto opened = CupsPrinter::Open("office", FindSpoolerClients());
  ASSERT_TRUE(opened) << opened.error().message;
  auto& printer = *opened;
  const auto missing = CupsPrinter::Open("office2", FindSpoolerClients());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, ENOENT);

  struct Step {
    const char* command;
    std::uint8_t status;
  } steps[] = {
      {nullptr, PrinterStatus::Ready},      {"cupsdisable", PrinterStatus::NotBusy},  // off line
      {"cupsenable", PrinterStatus::Ready}, {"cupsreject", PrinterStatus::NotBusy},
      {"cupsaccept", PrinterStatus::Ready},
  };
  for (const Step& step : steps) {
    if (step.command) {
      ASSERT_EQ(spooler.Run({step.command, "office"}), 0) << step.command << spooler.Log();
    }
    EXPECT_EQ(printer->Status(), step.status) << (step.command ? step.command : "at first");
  }
  // A page handed over while the queue is up reaches the printer as it was.
  const std::uint8_t page[] = {0x1B, '@', 'p', 'a', 'y', '\r', '\n', 0x0C};
  ASSERT_EQ(printer->Write(page, sizeof page), 0);
  const auto job = spooler.NextJob(60000);
  ASSERT_TRUE(job.has_value()) << spooler.Log();
  EXPECT_EQ(*job, std::vector<std::uint8_t>(page, page + sizeof page));

  ASSERT_EQ(spooler.Run({"lpadmin", "-x", "office"}), 0);
  EXPECT_EQ(printer->Status(), PrinterStatus::NoAnswer);
  EXPECT_EQ(printer->Write(page, sizeof page), EIO) << "the spooler refuses a job for a queue it no longer has";
}

}  // namespace
}  // namespace paycalc
