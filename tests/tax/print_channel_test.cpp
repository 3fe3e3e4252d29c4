// The printer channel's write check and the order of channel and service bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "support/headless_fixture.h"
#include "support/printer_scripted.h"
#include "tax/printer_channel.h"

namespace paycalc {
namespace {

// The base fixture is set up first, and the printer is attached before the channel is opened.
class PrinterChannelTest : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Host().SetPrinter(&printer_);
    OpenPrinterChannel();
  }
  ScriptedPrinter printer_;
};

// Service bytes gather until a flush or a channel write. The two sends therefore arrive as one
// piece of three bytes, pushed out ahead of the channel's own piece.
TEST_F(PrinterChannelTest, ServiceBytesWaitForTheFlushButNeverOvertakeTheChannel) {
  SendPrinterBytes({1, 2});
  SendPrinterBytes({3});
  EXPECT_TRUE(printer_.Received().empty());
  WritePrinterChannel({27, 74, 180});
  FlushPrinterBytes();  // nothing left: no empty piece
  ASSERT_EQ(printer_.Pieces().size(), 2u);
  EXPECT_FALSE(printer_.Pieces()[0].channel);
  EXPECT_EQ(printer_.Pieces()[0].count, 3u);
  EXPECT_TRUE(printer_.Pieces()[1].channel);
  EXPECT_EQ(printer_.Received(), (std::vector<std::uint8_t>{1, 2, 3, 27, 74, 180}));
}

// One write is let through before the failures start, so only the first command arrives. The
// second ends the program with the error number as its exit code and a single line on stderr that
// names the printer.
TEST_F(PrinterChannelTest, FailedWriteEndsTheProgramWithItsErrorNumber) {
  printer_.FailWritesWith(ENOSPC, 1);
  WritePrinterChannel({27, 74, 180});
  ::testing::internal::CaptureStderr();
  const int code = RunUntilEnd([] { WritePrinterChannel({12}); });
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, ENOSPC);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
  EXPECT_NE(report.find("printer"), std::string::npos) << report;
  EXPECT_EQ(printer_.Received(), (std::vector<std::uint8_t>{27, 74, 180}));
}

// A status call takes no time, while initialising takes 3000 ms in all and reads no status by
// itself, so the count of reads stays at one.
TEST_F(PrinterChannelTest, InitialiseWaitsAroundThePortCall) {
  EXPECT_EQ(PrinterPortCall(StatusFunction, 1), PrinterStatus::Ready);
  EXPECT_EQ(Host().NowMs(), 0);
  PrinterPortCall(InitialiseFunction, 1);
  EXPECT_EQ(Host().NowMs(), 3000);
  EXPECT_EQ(printer_.Initialisations(), 1);
  EXPECT_EQ(printer_.StatusReads(), 1);
}

}  // namespace
}  // namespace paycalc
