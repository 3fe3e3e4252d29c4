// Which codes may follow which in the program character code: the code sets, the
// start rule and the pair rules, kept as data. The free-text editor applies them
// while typing, and fixed captions are checked against the same rules at compile
// time.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace paycalc {

// Keyboard state of a free-text field. In the program-code state keys pass through
// the keyboard layout and every pair rule applies; in the plain state keys are taken
// as they come, Alt+letter gives the extra glyphs, and only the doubled underline is
// refused.
enum class KeyboardState : std::uint8_t { ProgramCodeKeyboard, PlainKeyboard };

// A set of codes 0..255, written as single codes and closed ranges.
class CodeSet {
 public:
  struct Range {
    std::uint8_t first;
    std::uint8_t last;
  };
  constexpr CodeSet(std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
      for (int c = r.first; c <= r.last; ++c) bits_[static_cast<std::size_t>(c) / 64] |= Bit(c);
  }
  constexpr bool Contains(std::uint8_t code) const { return (bits_[code / 64] & Bit(code)) != 0; }
  constexpr CodeSet operator|(const CodeSet& other) const {
    CodeSet both = *this;
    for (std::size_t i = 0; i < bits_.size(); ++i) both.bits_[i] |= other.bits_[i];
    return both;
  }

 private:
  static constexpr std::uint64_t Bit(int code) { return std::uint64_t{1} << (code % 64); }
  std::array<std::uint64_t, 4> bits_{};
};

// Codes drawn over the previous cell without advancing.
inline constexpr CodeSet MarkCodes{{92, 92}, {205, 205}, {215, 228}, {235, 235}};
// Codes no text may begin with (in both states), so a text never begins with a mark.
inline constexpr CodeSet NoStartCodes{{92, 92}, {204, 207}, {213, 228}, {235, 235}};
// Digits and punctuation on which no mark may sit.
inline constexpr CodeSet DigitPunct{{34, 34}, {37, 37}, {40, 41}, {44, 45}, {47, 57}, {63, 63}, {126, 126}};

// One row of the pair rules: `typed` is refused after a code of `previous`.
struct PairRule {
  int number;
  CodeSet typed;
  CodeSet previous;
  bool inBothStates;  // otherwise only in the program-code state
};

inline constexpr std::array<PairRule, 8> PairRules{{
    {1, {{205, 205}}, {{215, 215}}, false},
    {2, {{205, 205}, {222, 222}}, {{205, 205}, {216, 216}, {222, 222}}, false},
    {3, {{205, 205}, {222, 222}}, DigitPunct | CodeSet{{204, 214}, {217, 228}, {235, 235}}, false},
    {4, {{92, 92}}, {{92, 92}}, true},
    {5, {{215, 216}}, {{92, 92}}, false},
    {6, {{92, 92}}, {{215, 216}}, false},
    {7, {{207, 207}, {215, 221}, {223, 223}, {235, 235}}, DigitPunct | CodeSet{{204, 228}, {235, 235}}, false},
    {8, {{223, 228}}, DigitPunct | CodeSet{{204, 206}, {208, 214}, {222, 228}}, false},
}};

constexpr CodeSet AnyRuleTyped() {
  CodeSet typed = PairRules[0].typed;
  for (const PairRule& rule : PairRules) typed = typed | rule.typed;
  return typed;
}
// Most codes (letters, digits, blanks) are refused after nothing.
inline constexpr CodeSet CodesSomeRuleRefuses = AnyRuleTyped();

// The number (1..8) of the first pair rule that refuses `typed` after `previous` in
// the given state, or 0 when the pair is allowed.
constexpr int RefusingPairRule(std::uint8_t typed, std::uint8_t previous, KeyboardState state) {
  if (!CodesSomeRuleRefuses.Contains(typed)) return 0;
  for (const PairRule& rule : PairRules) {
    if (!rule.inBothStates && state != KeyboardState::ProgramCodeKeyboard) continue;
    if (rule.typed.Contains(typed) && rule.previous.Contains(previous)) return rule.number;
  }
  return 0;
}

// The same decisions in the form the caption converter and the batch reader use.
constexpr bool IsNoStartCode(std::uint8_t c) { return NoStartCodes.Contains(c); }
constexpr int RefusingPairRule(std::uint8_t typed, std::uint8_t previous, bool plainState) {
  return RefusingPairRule(typed, previous,
                          plainState ? KeyboardState::PlainKeyboard : KeyboardState::ProgramCodeKeyboard);
}

}  // namespace paycalc
