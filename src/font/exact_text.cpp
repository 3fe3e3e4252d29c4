#include "font/exact_text.h"

#include <algorithm>
#include <array>

#include "common/short_text.h"
#include "font/charset_table.h"
#include "font/pair_rules.h"
#include "font/program_text.h"

namespace paycalc {
namespace {

// The pass reads a text as a small machine over classes of characters. A class
// says all the machine needs of a character: whether it begins a cluster and
// which marks may then follow it, or which mark it is and what may follow it.
// The classes are found from the pair rules when compiling; a character the rules
// do not put plainly into one of them is left to the converter.
enum Class : std::uint8_t {
  Refused,    // left to the converter
  Letter,     // begins a cluster; every mark may follow it
  Bare,       // begins a cluster no mark may follow (a blank, a digit, a leading vowel)
  BelowLast,  // a below mark after which no mark may follow
  Below,      // a below mark a tone may follow
  UpperLast,  // an upper mark after which no mark may follow
  Upper,      // an upper vowel a tone may follow
  SaraIi,     // SARA II: with MAI EK after it the two are the one code 235
  MaiEk,
  Tone,
  SaraAm,
  ClassCount
};

// Where the machine is in a cluster. Marks must come in the order they read back
// in (below, upper, tone, SARA AM) and at most one of each; a state is what may
// still follow. The codes are written below, upper, SARA AM, tone: a tone typed
// before SARA AM is checked after it, and SARA AM may follow a tone only.
enum State : std::uint8_t {
  Closed,    // no mark may follow: the text's start, after a bare letter or a last mark
  OnLetter,  // a letter without marks
  OnBelow,   // then a below mark: a tone may follow
  OnUpper,   // then an upper vowel: a tone may follow
  OnSaraIi,  // then SARA II
  OnTone,    // a letter and its tone: SARA AM may follow
  Dead,      // the text is left to the converter
  StateCount
};

constexpr std::uint8_t NikhahitCode = detail::CodeOfThai[detail::ThaiNikhahit - detail::ThaiBlockFirst];

// The codes of the marks the pass takes: all but the underline and NIKHAHIT, which
// it leaves to the converter, and SARA AM.
constexpr bool IsWrittenMark(std::uint8_t code) {
  return code == SaraAmCode || (IsMarkCode(code) && code != UnderlineCode && code != NikhahitCode);
}

constexpr bool RefusedAfter(std::uint8_t typed, std::uint8_t previous) {
  return RefusingPairRule(typed, previous, false) != 0;
}

// Whether the rules refuse every mark, or none, after `previous`; and the same for
// the tones alone.
template <typename Pick>
constexpr int RefusedOf(std::uint8_t previous, Pick pick) {
  int refused = 0, all = 0;
  for (int code = 0; code < 256; ++code) {
    if (!pick(static_cast<std::uint8_t>(code))) continue;
    ++all;
    refused += RefusedAfter(static_cast<std::uint8_t>(code), previous) ? 1 : 0;
  }
  return refused == 0 ? 0 : refused == all ? 2 : 1;  // 0 none, 2 all, 1 some
}
constexpr bool IsToneCode(std::uint8_t code) { return code >= 224 && code <= 228; }

constexpr Class ClassOfLetter(std::uint8_t code) {
  // A letter opens a cluster after any code, and takes a cell.
  if (CodesSomeRuleRefuses.Contains(code) || IsMarkCode(code) || code == InvisibleCode) return Refused;
  // A mark on a blank has no letter to sit on.
  if (code == ' ') return Bare;
  switch (RefusedOf(code, IsWrittenMark)) {
    case 0: return Letter;
    case 2: return Bare;
    default: return Refused;
  }
}

// For a mark after which a tone may follow, the class `follows`; after which none
// may, `last`.
constexpr Class ByTonesAfter(std::uint8_t code, Class follows, Class last) {
  switch (RefusedOf(code, IsToneCode)) {
    case 0: return follows;
    case 2: return last;
    default: return Refused;
  }
}

constexpr Class ClassOfThai(char32_t ch) {
  const std::uint8_t code = detail::CodeOfThai[ch - detail::ThaiBlockFirst];
  // NIKHAHIT may be half of a SARA AM typed in two parts: the converter decides.
  if (code == 0 || ch == detail::ThaiNikhahit) return Refused;
  if (ch == detail::ThaiSaraAm) return SaraAm;
  if (!detail::IsCombining(ch)) return ClassOfLetter(code);
  if (!IsMarkCode(code)) return Refused;
  switch (detail::GroupOf(ch)) {
    case detail::BelowMark: return ByTonesAfter(code, Below, BelowLast);
    case detail::UpperMark:
      if (ch == detail::ThaiSaraIi) return ByTonesAfter(code, SaraIi, Refused);
      return ByTonesAfter(code, Upper, UpperLast);
    case detail::ToneMark: return ch == detail::ThaiMaiEk ? MaiEk : Tone;
    default: return Refused;
  }
}

// A tone typed before SARA AM is written after it.
constexpr bool EveryToneFollowsSaraAm() { return RefusedOf(SaraAmCode, IsToneCode) == 0; }

// What the rules make of the characters of most names.
static_assert(ClassOfLetter(' ') == Bare && ClassOfLetter('A') == Letter && ClassOfLetter('7') == Bare);
static_assert(ClassOfThai(U'\u0E01') == Letter && ClassOfThai(U'\u0E40') == Bare && ClassOfThai(U'\u0E32') == Bare);
static_assert(ClassOfThai(U'\u0E38') == Below && ClassOfThai(U'\u0E3A') == BelowLast);
static_assert(ClassOfThai(U'\u0E34') == Upper && ClassOfThai(U'\u0E35') == SaraIi &&
              ClassOfThai(U'\u0E47') == UpperLast);
static_assert(ClassOfThai(U'\u0E48') == MaiEk && ClassOfThai(U'\u0E4C') == Tone && EveryToneFollowsSaraAm());

constexpr std::array<std::uint8_t, 128> MakeAsciiClasses() {
  std::array<std::uint8_t, 128> classes{};
  for (std::size_t c = 0x20; c <= 0x7E; ++c)
    if (c != '\\' && c != '`') classes[c] = ClassOfLetter(static_cast<std::uint8_t>(c));
  return classes;
}
constexpr auto AsciiClasses = MakeAsciiClasses();

// U+0E00..U+0E7F is E0 B8 80..E0 B9 BF: the two bytes after E0 as the number
// second + 256 * third give the class, and any other pair of bytes none.
constexpr std::array<std::uint8_t, 0x10000> MakeThaiClasses() {
  std::array<std::uint8_t, 0x10000> classes{};
  for (unsigned third = 0x80; third <= 0xBF; ++third)
    for (unsigned second = 0xB8; second <= 0xB9; ++second)
      classes[second + 256 * third] =
          ClassOfThai(detail::ThaiBlockFirst + static_cast<char32_t>(((second & 1) << 6) | (third & 0x3F)));
  return classes;
}

// One step of the machine: the state it leads to and what the character adds to
// the codes and the cells.
struct Step {
  State next = Dead;
  int codes = 0;
  int cells = 0;
};

constexpr Step StepOf(State state, Class cls) {
  if (state == Dead) return {};
  // A letter opens a cluster after any code, and takes a cell; marks take none,
  // SARA AM takes one.
  if (cls == Letter) return {OnLetter, 1, 1};
  if (cls == Bare) return {Closed, 1, 1};
  if (state == OnLetter) {
    switch (cls) {
      case BelowLast:
      case UpperLast: return {Closed, 1, 0};
      case Below: return {OnBelow, 1, 0};
      case Upper: return {OnUpper, 1, 0};
      case SaraIi: return {OnSaraIi, 1, 0};
      case MaiEk:
      case Tone: return {OnTone, 1, 0};
      case SaraAm: return {Closed, 1, 1};
      default: return {};
    }
  }
  // After a below or an upper mark only a tone; SARA AM would follow the mark.
  if ((state == OnBelow || state == OnUpper || state == OnSaraIi) && (cls == MaiEk || cls == Tone))
    return {Closed, state == OnSaraIi && cls == MaiEk ? 0 : 1, 0};
  if (state == OnTone && cls == SaraAm && EveryToneFollowsSaraAm()) return {Closed, 1, 1};
  return {};
}

static_assert(ClassCount == detail::TextClassCount && StateCount == detail::TextStateCount);
static_assert(Closed == detail::TextStartState && Dead == detail::TextDeadState);

constexpr detail::TextMachine MakeMachine(const detail::TextMachine* self) {
  detail::TextMachine machine{};
  machine.asciiClasses = AsciiClasses;
  machine.thaiClasses = MakeThaiClasses();
  for (std::size_t s = 0; s < StateCount; ++s)
    for (std::size_t c = 0; c < ClassCount; ++c)
      machine.rows[s].next[c] = &self->rows[StepOf(static_cast<State>(s), static_cast<Class>(c)).next];
  return machine;
}

// The machine again for counting: for each state's row and class, the next
// state's row, and what the step adds to the codes (low half) and the cells (high
// half).
using Counts = std::uint64_t;
constexpr int CellsShift = 32;
constexpr std::size_t Rows = std::size_t{StateCount} * ClassCount;
static_assert(Rows <= 256);

struct CountingSteps {
  std::array<std::uint8_t, Rows> next{};
  std::array<Counts, Rows> counts{};
};

constexpr CountingSteps MakeCountingSteps() {
  CountingSteps steps;
  for (std::size_t s = 0; s < StateCount; ++s)
    for (std::size_t c = 0; c < ClassCount; ++c) {
      const Step step = StepOf(static_cast<State>(s), static_cast<Class>(c));
      steps.next[s * ClassCount + c] = static_cast<std::uint8_t>(step.next * std::size_t{ClassCount});
      steps.counts[s * ClassCount + c] = Counts(step.codes) | Counts(step.cells) << CellsShift;
    }
  return steps;
}
constexpr CountingSteps Counting = MakeCountingSteps();

}  // namespace

namespace detail {
constinit const TextMachine TypedTextMachine = MakeMachine(&TypedTextMachine);
}  // namespace detail

std::optional<ExactTextShape> ShapeOfTypedText(std::string_view utf8) {
  if (utf8.size() > ExactTextMaxBytes) return std::nullopt;
  const detail::TextMachine& machine = detail::TypedTextMachine;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  const auto* const thaiEnd = utf8.size() < 2 ? p : end - 2;
  std::size_t row = Closed * std::size_t{ClassCount};
  Counts counts = 0;
  const auto take = [&](std::uint8_t cls) {
    counts += Counting.counts[row + cls];
    row = Counting.next[row + cls];
  };
  while (p < thaiEnd) {
    if (p[0] == 0xE0) {
      take(machine.thaiClasses[p[1] | (unsigned{p[2]} << 8)]);
      p += 3;
    } else if (p[0] < 0x80) {
      take(machine.asciiClasses[p[0]]);
      ++p;
    } else {
      return std::nullopt;
    }
  }
  for (; p < end; ++p) {
    if (*p >= 0x80) return std::nullopt;
    take(machine.asciiClasses[*p]);
  }
  if (row == Dead * std::size_t{ClassCount}) return std::nullopt;
  ExactTextShape shape;
  shape.codes = static_cast<std::size_t>(counts & 0xFFFFFFFF);
  shape.cells = static_cast<int>(counts >> CellsShift);
  shape.firstCode = detail::FirstCodeOfTypedText(utf8);
  shape.singleZero = utf8.size() == 1 && utf8[0] == '0';
  return shape;
}

std::optional<ExactTextShape> ShapeOfExactText(std::string_view utf8, std::size_t maxCodes) {
  std::optional<ExactTextShape> shape = ShapeOfTypedText(utf8);
  if (shape && shape->codes > std::min(maxCodes, ShortTextCapacity)) return std::nullopt;
  return shape;
}

}  // namespace paycalc
