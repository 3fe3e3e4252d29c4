// The progress line: drawn in place at most ten times a second, wiped before other
// reports, and nothing at all where the output is not a terminal.
#include "platform/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>

namespace paycalc {
namespace {

using namespace std::chrono_literals;

// What a progress line writes, read back from a pipe.
class Terminal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe2(fds_, O_NONBLOCK), 0); }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  std::string Written() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  ProgressLine Line(bool shown) {
    return ProgressLine(fds_[1], shown, [this] { return std::chrono::steady_clock::time_point(now_); });
  }
  int fds_[2]{};
  std::chrono::steady_clock::duration now_{};
};

TEST_F(Terminal, RedrawnAtMostTenTimesASecond) {
  ProgressLine line = Line(true);
  int asked = 0;
  const auto text = [&] { return "row " + std::to_string(++asked); };
  line.Update(text);
  now_ += 40ms;
  line.Update(text);  // too soon: not even asked for its text
  now_ += 60ms;
  line.Update(text);
  line.Update(text, true);  // the last figures of a run are always shown
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(Written(), "\rrow 1\x1b[K\rrow 2\x1b[K\rrow 3\x1b[K");
  line.Wipe();
  line.Wipe();
  EXPECT_EQ(Written(), "\r\x1b[K") << "wiped once";
}

TEST_F(Terminal, ReportsWipeTheLineBeforeThem) {
  ProgressLine line = Line(true);
  std::string reports;
  struct Collect : std::streambuf {
    std::string* text;
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      text->append(s, static_cast<std::size_t>(n));
      return n;
    }
  } inner;
  inner.text = &reports;
  ProgressLine::Above below(line, &inner);
  std::ostream out(&below);
  line.Update([] { return std::string("5 rows done"); });
  out << "line 3: pay: not a pay\n" << std::flush;
  EXPECT_EQ(Written(), "\r5 rows done\x1b[K\r\x1b[K");
  EXPECT_EQ(reports, "line 3: pay: not a pay\n");
}

TEST_F(Terminal, NothingWhenNotATerminal) {
  {
    ProgressLine line = Line(false);
    line.Update([] { return std::string("5 rows done"); }, true);
    line.Wipe();
  }
  EXPECT_EQ(Written(), "");
  ProgressLine piped(fds_[1]);  // a pipe is no terminal
  EXPECT_FALSE(piped.Shown());
}

}  // namespace
}  // namespace paycalc
