/*
 * Checks how the text of a key script becomes items: strokes with a character and a scan code,
 * waits, snaps and bursts. ParseKeyScript gives the whole list, KeyScriptReader the same items one
 * by one, and CheckKeyScript also holds the sum of the waits against a limit. A fault is thrown as
 * KeyScriptError, whose line and column count from 1 and point at the start of the faulty tag, not
 * at the wrong character inside it.
 */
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
  // A key without a character has 0 in its place. {KP4} shares scan code 75 with {Left} and
  // differs only by its character, and {Ctrl-P} gives 16, the letter's place in the alphabet.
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
  // The two keys inside the burst are items of their own, which puts the burst's end at index 5.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].kind, ScriptItem::Kind::Wait);
  EXPECT_EQ(items[0].waitMs, 5000);
  EXPECT_EQ(items[1].kind, ScriptItem::Kind::Snap);
  EXPECT_EQ(items[1].name, "menu");
  EXPECT_EQ(items[2].kind, ScriptItem::Kind::BurstBegin);
  EXPECT_EQ(items[5].kind, ScriptItem::Kind::BurstEnd);
}

// Read item by item, a script gives what it gives parsed whole; a script of one
// long line is read in one pass (the fault at its end is found and placed).
TEST(KeyScript, ReadItemByItemAsParsedWhole) {
  const std::string script = "ab{wait 10}\n{burst}{Enter}x{end}{snap s}{close}{{";
  KeyScriptReader reader(script);
  std::vector<ScriptItem> read;
  for (ScriptItem item; reader.Next(item);) read.push_back(item);
  EXPECT_EQ(read, ParseKeyScript(script));
  // The line break gives no item and the doubled brace gives one key, which makes ten.
  EXPECT_EQ(read.size(), 10u);

  std::string line;
  for (int i = 0; i < 500'000; ++i) line += "{Space}";
  EXPECT_EQ(ParseKeyScript(line).size(), 500'000u);
  try {
    ParseKeyScript(line + "{Entr}");
    FAIL() << "accepted {Entr}";
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(error.line, 1);
    // {Space} is 7 characters, so 500,000 of them fill 3,500,000 columns and the bad tag starts in
    // the next one.
    EXPECT_EQ(error.column, 3'500'001);
  }
}

// The waits of a script may not outrun the virtual clock: refused at the {wait N}
// that makes them add up to more than the limit.
TEST(KeyScript, WaitsPastTheLimitAreRefusedAtTheWaitThatCrossesIt) {
  const struct {
    const char* script;
    int line, column;  // 0: accepted
  } cases[] = {
      {"{wait 1000}a{wait 1000}", 0, 0},
      {"{wait 2000}", 0, 0},
      {"{wait 2001}", 1, 1},
      {"a\n{wait 1500}b{wait 501}", 2, 13},
      {"{wait 2147483647}{wait 2147483647}", 1, 1},
  };
  for (const auto& c : cases) {
    try {
      CheckKeyScript(c.script, 2000);
      EXPECT_EQ(c.line, 0) << c.script;
    } catch (const KeyScriptError& error) {
      EXPECT_EQ(error.line, c.line) << c.script;
      EXPECT_EQ(error.column, c.column) << c.script;
      EXPECT_NE(std::string(error.what()).find("the waits add up to more than"), std::string::npos);
    }
  }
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
