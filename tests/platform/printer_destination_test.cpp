// The printer destinations: choosing one, and what each does with the stream.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/printer/printer_cups.h"
#include "platform/printer/printer_destination.h"
#include "platform/printer/printer_device.h"
#include "platform/printer/printer_pdf.h"

namespace paycalc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder per test, removed afterwards.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/paycalc-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
  }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  std::string dir_;
};

TEST(PrinterDestination, SpecsThatAreRefusedSayWhy) {
  struct Case {
    const char* spec;
    const char* reasonHolds;
  } cases[] = {
      {"", "unknown printer"},
      {"lpt1", "unknown printer"},
      {"file:", "unknown printer"},
      {"device:", "unknown printer"},
      {"device:/nonexistent/lp0", "/nonexistent/lp0"},
      {"file:/nonexistent/dir/out.prn", "/nonexistent/dir/out.prn"},
      {"cups:", "queue name"},
      {"cups:-oraw", "queue name"},
      {"cups:a b", "queue name"},
      {"cups:q;rm", "queue name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MakePrinterDestination(c.spec, error), nullptr) << c.spec;
    EXPECT_NE(error.find(c.reasonHolds), std::string::npos) << c.spec << ": " << error;
  }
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
  std::string error;
  {
    auto printer = MakePrinterDestination("file:" + path, error);
    ASSERT_NE(printer, nullptr) << error;
    EXPECT_EQ(printer->Status(), PrinterStatus::Ready);
    const Bytes a{27, 74, 180}, b{10, 0, 255}, c{12};
    EXPECT_EQ(printer->Write(a.data(), a.size()), 0);
    printer->PrintBytes(b.data(), b.size());
    EXPECT_EQ(printer->Write(c.data(), c.size()), 0);
  }
  EXPECT_EQ(Read(path), (Bytes{'o', 'l', 'd', 27, 74, 180, 10, 0, 255, 12}));
}

TEST_F(FileDestinations, DeviceWithoutStatusQueryCountsAsReady) {
  const std::string path = Path("not-a-printer");
  Put(path, "");
  std::string error;
  auto device = DevicePrinter::Open(path, error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_EQ(device->Kind(), PrinterDeviceKind::Other);
  EXPECT_EQ(device->Status(), PrinterStatus::Ready);
  EXPECT_EQ(device->Initialise(), PrinterStatus::Ready);
  const Bytes page{27, 85, 1, 12};
  EXPECT_EQ(device->Write(page.data(), page.size()), 0);
  EXPECT_EQ(Read(path), page);
}

TEST_F(FileDestinations, DeviceWriteErrorIsReported) {
  std::string error;
  auto device = DevicePrinter::Open("/dev/full", error);
  ASSERT_NE(device, nullptr) << error;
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
  EXPECT_EQ(Read(Path("page-001.png")), (Bytes{'a', ' ', 'p', 'a', 'g', 'e', ' ', 'f', 'r', 'o', 'm', ' ', 'a', 'n',
                                               ' ', 'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'r', 'u', 'n'}));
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

TEST_F(FileDestinations, SpoolerGetsOneRawJobPerPage) {
  // A stand-in for the spooler's client: records its arguments and each job.
  const std::string client = Path("lp");
  Put(client, "#!/bin/sh\nn=$(ls '" + dir_ + "' | grep -c '^job')\necho \"$@\" > '" + dir_ +
                  "/args'\ncat > '" + dir_ + "/job'$n\n");
  chmod(client.c_str(), 0755);
  std::string error;
  auto printer = CupsPrinter::Open("office", client, error);
  ASSERT_NE(printer, nullptr) << error;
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
  const std::string client = Path("lp");
  Put(client, "#!/bin/sh\ncat > /dev/null\nexit 1\n");
  chmod(client.c_str(), 0755);
  std::string error;
  auto printer = CupsPrinter::Open("office", client, error);
  ASSERT_NE(printer, nullptr) << error;
  const Bytes page{12};
  EXPECT_EQ(printer->Write(page.data(), page.size()), EIO);
  EXPECT_EQ(CupsPrinter::Open("office", Path("no-such-lp"), error), nullptr);
  EXPECT_NE(error.find("not installed"), std::string::npos) << error;
}

}  // namespace
}  // namespace paycalc
