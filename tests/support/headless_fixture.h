// A test fixture that installs a fresh HeadlessHost for each test and puts the
// shared state the screens rely on back to its start-up values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace paycalc::testing {

class HeadlessTest : public ::testing::Test {
 public:
  void SetUp() override { Start(HeadlessOptions{}); }
  void TearDown() override { InstallHost(nullptr); }

  // Replaces the host (for monochrome or another start time).
  void Start(HeadlessOptions options);
  // Enters graphics mode as start-up does (InitDisplay).
  void EnterGraphics();
  HeadlessHost& Host() { return *host_; }
  Framebuffer& Fb() { return host_->Screen(); }
  std::uint8_t Pixel(int x, int y) { return host_->Screen().GetPixel(x, y); }
  // Runs code until it returns or the run ends; gives the ProgramEnd code, or -1
  // when the code returned.
  template <typename F>
  int RunUntilEnd(F&& code) {
    try {
      code();
    } catch (const ProgramEnd& end) {
      return end.code;
    }
    return -1;
  }
  // Writes the screen to <build>/test-shots/NAME.png for looking at.
  void Shot(const std::string& name);

 private:
  std::unique_ptr<HeadlessHost> host_;
};

}  // namespace paycalc::testing
