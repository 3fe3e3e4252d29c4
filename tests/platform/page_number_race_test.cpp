// Two runs keeping pages in one folder can find the same number free at the same
// moment. This test program's own linkat() and link() stand in for the C library's
// (the pdf printer claims a page's name with one of them: linkat for a file that has
// no name yet, link for a named temporary): armed, they let another run take the name
// first, just after the check that found it free, which no timing can do reliably.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/printer/printer_pages.h"
#include "support/scratch_folder.h"

namespace {

std::atomic<int> namesTakenFirst{0};
std::string takenIn;  // only names in this folder

}  // namespace

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
  const std::string name = to;
  if (name.starts_with(takenIn) && name.ends_with(".pdf") && namesTakenFirst > 0) {
    --namesTakenFirst;
    const int other = ::open(to, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (other >= 0) {
      (void)!::write(other, "other run", 9);
      ::close(other);
    }
  }
  return static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

extern "C" int link(const char* from, const char* to) noexcept { return linkat(AT_FDCWD, from, AT_FDCWD, to, 0); }

namespace paycalc {
namespace {

TEST(PageNumbers, ANumberTakenBetweenCheckAndClaimMovesThePageOnWhole) {
  testing::ScratchFolder folder("race");
  takenIn = folder.Folder() + "/";
  namesTakenFirst = 2;  // 001 and 002 go to the other run under this one's hands
  PdfPagePrinter printer(folder.Path("page"));
  const std::vector<std::uint8_t> blank{12};
  EXPECT_EQ(printer.Write(blank.data(), blank.size()), 0);
  namesTakenFirst = 0;
  EXPECT_EQ(printer.PagesWritten(), std::vector<std::string>{folder.Path("page-003")});
  for (const char* taken : {"page-001.pdf", "page-002.pdf"})
    EXPECT_EQ(testing::ReadBytes(folder.Path(taken)),
              (std::vector<std::uint8_t>{'o', 't', 'h', 'e', 'r', ' ', 'r', 'u', 'n'}));
  // This run's page is whole under 003 and nothing of it under the numbers it lost.
  for (const char* left : {"page-001.png", "page-001.prn", "page-002.png", "page-002.prn"})
    EXPECT_EQ(access(folder.Path(left).c_str(), F_OK), -1) << left;
  for (const char* kept : {"page-003.pdf", "page-003.png"})
    EXPECT_GT(testing::ReadBytes(folder.Path(kept)).size(), 100u) << kept;
  EXPECT_EQ(testing::ReadBytes(folder.Path("page-003.prn")), blank);
}

}  // namespace
}  // namespace paycalc
