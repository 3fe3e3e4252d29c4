// The window's title: which edition runs, on which display, and where the page
// just printed went.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/headless_pictures.h"
#include "e2e/program_run.h"
#include "e2e/x_session.h"

namespace paycalc::e2e {
namespace {

// No xwd here, unlike the tests that compare pixels: these read only the window's title and the
// program's files and messages.
bool HaveTools() { return CommandExists("Xvfb") && CommandExists("xdotool"); }

TEST(WindowTitle, NamesTheEditionAndTheMonochromeDisplay) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb and xdotool are needed";
  XSession x;
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  x.Start({std::string(PAYCALC_APP_DIR) + "/paycalc_b", "--mono"}, PAYCALC_APP_DIR);
  x.Start({std::string(PAYCALC_APP_DIR) + "/paycalc_c"}, PAYCALC_APP_DIR);
  // Both programs run on the one display at the same time, so each window is looked up by its own
  // edition.
  const std::string mono = x.FindWindow("edition B");
  const std::string colour = x.FindWindow("edition C");
  ASSERT_FALSE(mono.empty() || colour.empty()) << ReadText(x.ErrorLog());
  EXPECT_EQ(x.Title(mono), "Pay and tax calculator - edition B (monochrome display)");
  EXPECT_EQ(x.Title(colour), "Pay and tax calculator - edition C");
}

TEST(WindowTitle, TellsWhereThePrintedPageWent) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb and xdotool are needed";
  const std::string pages = FreshFolder("title-pages");
  XSession x;
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const pid_t pid =
      x.Start({std::string(PAYCALC_APP_DIR) + "/paycalc_a", "--printer", "pdf:" + pages}, PAYCALC_APP_DIR);
  const std::string window = x.FindWindow(WindowTitle);
  ASSERT_FALSE(window.empty()) << ReadText(x.ErrorLog());
  // An open window does not yet mean the program is taking keys, so it gets half a second before
  // the first one.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The whole calculation of a person, then Ctrl-P on the tax sheet.
  std::vector<std::string> keys = {"space", "Return", "k", "d", "y", "o", "w", "Return", "Return", "1", "1", "Return"};
  // Keys are sent one by one, so each answer is split into single characters: 43050 becomes 4, 3,
  // 0, 5, 0 and then Return to enter it.
  for (const char* answer : {"43050", "5600", "2", "1", "2", "1", "10000", "50000"}) {
    for (const char* c = answer; *c; ++c) keys.emplace_back(1, *c);
    keys.emplace_back("Return");
  }
  // This Return answers the confirmation after the last field and brings up the tax sheet, the
  // screen on which ctrl+p prints.
  keys.insert(keys.end(), {"Return", "ctrl+p"});
  x.Keys(window, keys);
  // The folder is fresh, so the first page is number 001. The extension is left off because the
  // checks below add it.
  const std::string page = pages + "/paycalc-page-001";
  std::string title;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // only for a hang
  // Waiting for just these words, not the full title, lets a wrong path end the loop at once and
  // show up in the comparison below instead of using up the minute.
  while (title.find("page kept") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    title = x.Title(window);
  }
  EXPECT_EQ(title, "Pay and tax calculator - edition A - page kept as " + page + ".pdf");
  EXPECT_TRUE(std::filesystem::exists(page + ".pdf"));
  EXPECT_NE(ReadText(x.ErrorLog()).find("paycalc_a: printed page kept as " + page + ".pdf"), std::string::npos)
      << ReadText(x.ErrorLog());
  // Printing has led back to the menu, where the first Escape brings up the exit question and the
  // second answers it.
  x.Keys(window, {"Escape", "Escape"});
  EXPECT_EQ(XSession::Wait(pid, 30000), 0);
}

// The title says which layout the name field types in while it is open; the grave
// key switches, and 0 typed plain is the cancel answer that closes the field.
TEST(WindowTitle, ShowsTheTypingLayoutWhileAFreeTextFieldIsOpen) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb and xdotool are needed";
  XSession x;
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  // With the waits cut short the opening tune stops at the first key, so the short pause after the
  // space bar is enough.
  const pid_t pid = x.Start({std::string(PAYCALC_APP_DIR) + "/paycalc_a", "--responsive"}, PAYCALC_APP_DIR);
  const std::string window = x.FindWindow(WindowTitle);
  ASSERT_FALSE(window.empty()) << ReadText(x.ErrorLog());
  // Gives back the last title read even when time runs out, so a failed check shows what the
  // window really said.
  const auto titleBecomes = [&](const std::string& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string title = x.Title(window);
    while (title != wanted && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      title = x.Title(window);
    }
    return title;
  };
  const std::string plain = "Pay and tax calculator - edition A";
  x.Keys(window, {"space"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  x.Keys(window, {"Return"});
  EXPECT_EQ(titleBecomes(plain + " - Thai keys"), plain + " - Thai keys");
  // Sent only once the title has shown the Thai layout, which proves the field is open to take the
  // key.
  x.Keys(window, {"grave"});
  EXPECT_EQ(titleBecomes(plain + " - plain keys"), plain + " - plain keys");
  x.Keys(window, {"0", "Return"});
  EXPECT_EQ(titleBecomes(plain), plain);
  x.Keys(window, {"Escape", "Escape"});
  EXPECT_EQ(XSession::Wait(pid, 10000), 0);
}

}  // namespace
}  // namespace paycalc::e2e
