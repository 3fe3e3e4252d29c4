// The keyboard layout of the free-text field and the Alt+letter codes.
#include "editor/key_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace paycalc {
namespace {

// These keys give all ten digits and nine punctuation codes; 46 comes from both 33 and 34. A code
// must be translated just once: 35 gives 50, the digit '2', but 50 as a typed key gives 47.
TEST(TranslateKey, TwentyKeysGiveDigitsAndPunctuation) {
  const std::map<int, int> fixed = {{33, 46}, {34, 46}, {35, 50}, {36, 51}, {37, 52}, {40, 54}, {41, 55},
                                    {42, 53}, {43, 57}, {50, 47}, {51, 45}, {64, 49}, {66, 37}, {77, 63},
                                    {81, 48}, {87, 34}, {88, 41}, {90, 40}, {95, 56}, {125, 44}};
  for (auto [typed, gives] : fixed) EXPECT_EQ(TranslateKey(typed), gives) << "typed " << typed;
}

// 33 to 125 is 93 codes, and without 92, 96 and 124 there are 90 entries: the 20 above and the 70
// below. 96 has to pass unchanged to reach the toggle check, as do 8 and 13 for erasing and
// finishing.
TEST(TranslateKey, CodesWithoutAnEntryPassUnchanged) {
  for (int c = 0; c < 256; ++c) {
    const bool hasEntry = c >= 33 && c <= 125 && c != 92 && c != 96 && c != 124;
    if (!hasEntry) {
      EXPECT_EQ(TranslateKey(c), c) << "code " << c;
    }
  }
}

TEST(TranslateKey, OtherSeventyEntriesGiveEveryOwnCodeOnceAnd195Twice) {
  // Used as a set: just the keys matter, the zeros are never read.
  const std::map<int, int> fixedTyped = {{33, 0}, {34, 0}, {35, 0}, {36, 0}, {37, 0}, {40, 0}, {41, 0},
                                         {42, 0}, {43, 0}, {50, 0}, {51, 0}, {64, 0}, {66, 0}, {77, 0},
                                         {81, 0}, {87, 0}, {88, 0}, {90, 0}, {95, 0}, {125, 0}};
  std::map<int, int> produced;
  int freeEntries = 0;
  for (int typed = 33; typed <= 125; ++typed) {
    if (typed == 92 || typed == 96 || typed == 124 || fixedTyped.contains(typed)) continue;
    ++freeEntries;
    const int code = TranslateKey(typed);
    EXPECT_TRUE((code >= 161 && code <= 228) || code == 235) << "typed " << typed;
    ++produced[code];
  }
  EXPECT_EQ(freeEntries, 70);
  // 161 to 228 is 68 codes; with 235 and the second 195 that makes the 70 entries. A code that no
  // key gives reads as 0 from the map and fails the comparison.
  for (int code = 161; code <= 228; ++code) EXPECT_EQ(produced[code], code == 195 ? 2 : 1) << code;
  EXPECT_EQ(produced[235], 1);
}

TEST(TranslateKey, LayoutSamples) {
  // The letters and marks that the sample words need, key by key.
  const std::map<char, int> keys = {{'d', 161}, {'o', 183}, {'e', 207}, {'h', 225}, {'u', 221},
                                    {'1', 235}, {'y', 217}, {'6', 215}, {'&', 205}, {'?', 195},
                                    {']', 195}, {'j', 224}, {'N', 228}, {'g', 208}, {'c', 209}};
  for (auto [key, code] : keys) EXPECT_EQ(TranslateKey(key), code) << key;
}

// The results lie between 128 and 151, clear of ASCII and of the layout's 161 to 228 and 235. A
// scan code outside the table, such as 21, must give an empty result and not a 0.
TEST(AltLetterCode, SeventeenScanCodesGiveTheExtraGlyphs) {
  const std::map<int, int> table = {{16, 131}, {17, 130}, {18, 136}, {19, 137}, {20, 138}, {22, 129},
                                    {23, 139}, {24, 147}, {30, 132}, {32, 143}, {33, 144}, {35, 150},
                                    {37, 140}, {44, 133}, {45, 128}, {46, 135}, {48, 151}};
  for (int scan = 0; scan < 256; ++scan) {
    const auto it = table.find(scan);
    if (it == table.end()) {
      EXPECT_FALSE(AltLetterCode(scan).has_value()) << "scan " << scan;
    } else {
      EXPECT_EQ(AltLetterCode(scan), it->second) << "scan " << scan;
    }
  }
}

}  // namespace
}  // namespace paycalc
