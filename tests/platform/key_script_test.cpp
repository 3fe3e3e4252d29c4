#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

namespace paycalc {
namespace {

std::vector<KeyStroke> Keys(const std::string& script) {
  std::vector<KeyStroke> keys;
  for (const ScriptItem& item : ParseKeyScript(script))
    if (item.kind == ScriptItem::Kind::Key) keys.push_back(item.key);
  return keys;
}

TEST(KeyScript, PlainAndNamedKeys) {
  const std::vector<KeyStroke> expected = {{'0', 11}, {'d', 32}, {'Q', 16}, {13, 28},  {27, 1},
                                           {0, 59},   {0, 75},   {0, 77},   {16, 25},  {0, 16},
                                           {'4', 75}, {32, 57},  {8, 14},   {'{', 26}, {'}', 27}};
  EXPECT_EQ(Keys("0dQ{Enter}{Esc}{F1}{Left}{Right}{Ctrl-P}{Alt-Q}{KP4}{Space}{Backspace}{{}}"), expected);
}

TEST(KeyScript, LineBreaksAreIgnored) {
  EXPECT_EQ(Keys("1\n2\r\n{Enter}\n"), (std::vector<KeyStroke>{{'1', 2}, {'2', 3}, {13, 28}}));
}

TEST(KeyScript, WaitsSnapsAndBursts) {
  const auto items = ParseKeyScript("{wait 5000}{snap menu}{burst}ab{end}");
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].kind, ScriptItem::Kind::Wait);
  EXPECT_EQ(items[0].waitMs, 5000);
  EXPECT_EQ(items[1].kind, ScriptItem::Kind::Snap);
  EXPECT_EQ(items[1].name, "menu");
  EXPECT_EQ(items[2].kind, ScriptItem::Kind::BurstBegin);
  EXPECT_EQ(items[5].kind, ScriptItem::Kind::BurstEnd);
}

struct BadScript {
  const char* script;
  int line;
  int column;
};

class MalformedScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(MalformedScript, IsRefusedNamingLineAndColumn) {
  const BadScript& c = GetParam();
  try {
    ParseKeyScript(c.script);
    FAIL() << "accepted " << c.script;
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_EQ(error.column, c.column) << c.script;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, MalformedScript,
                         ::testing::Values(BadScript{"12{Entr}", 1, 3}, BadScript{"\n ab{wait x}", 2, 4},
                                           BadScript{"{Enter", 1, 1}, BadScript{"a}", 1, 2},
                                           BadScript{"{snap ../x}", 1, 1}, BadScript{"x{burst}a", 1, 2},
                                           BadScript{"{end}", 1, 1}, BadScript{"\xC3\xA9", 1, 1},
                                           BadScript{"{F11}", 1, 1}, BadScript{"{Ctrl-!}", 1, 1},
                                           // A doubled brace types one brace but takes two columns.
                                           BadScript{"{{{Entr}", 1, 3}, BadScript{"}}a}", 1, 4},
                                           BadScript{"a{{\n{{}}{bad}", 2, 5}));

}  // namespace
}  // namespace paycalc
