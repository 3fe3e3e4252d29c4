/*
 * Swaps in a new headless host for a test, brings up the display and saves screenshots.
 */
#include "support/headless_fixture.h"

#include <sys/stat.h>

#include "display/display.h"
#include "platform/screenshot.h"

namespace paycalc::testing {

void HeadlessTest::Start(HeadlessOptions options) {
  // Uninstalled first, because the assignment below destroys the old host while it would still be
  // installed.
  InstallHost(nullptr);
  host_ = std::make_unique<HeadlessHost>(std::move(options));
  InstallHost(host_.get());
}

void HeadlessTest::EnterGraphics() { InitDisplay(); }

void HeadlessTest::Shot(const std::string& name) {
  const std::string dir = std::string(PAYCALC_BINARY_DIR) + "/test-shots";
  ::mkdir(dir.c_str(), 0777);
  (void)WriteScreenshot(dir + "/" + name + ".png", host_->Screen(), host_->MonochromeAdapter());
}

}  // namespace paycalc::testing
