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
// A state's row of steps, one for each class.
constexpr std::size_t RowSize = ClassCount;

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

constexpr std::array<Class, 128> MakeAsciiClasses() {
  std::array<Class, 128> classes{};
  for (std::size_t c = 0x20; c <= 0x7E; ++c)
    if (c != '\\' && c != '`') classes[c] = ClassOfLetter(static_cast<std::uint8_t>(c));
  return classes;
}
constexpr auto AsciiClasses = MakeAsciiClasses();

// U+0E00..U+0E7F is E0 B8 80..E0 B9 BF. The two bytes after E0, as the number
// second + 256 * third, index this table: one look-up finds the class and refuses
// any other pair of bytes.
constexpr std::array<Class, 0x10000> MakeThaiClasses() {
  std::array<Class, 0x10000> classes{};
  for (unsigned third = 0x80; third <= 0xBF; ++third)
    for (unsigned second = 0xB8; second <= 0xB9; ++second)
      classes[second + 256 * third] =
          ClassOfThai(detail::ThaiBlockFirst + static_cast<char32_t>(((second & 1) << 6) | (third & 0x3F)));
  return classes;
}
constexpr auto ThaiClasses = MakeThaiClasses();

// The machine's steps: for each state's row and class, the next state's row; and
// what the character adds to the codes (low half) and to the cells (high half).
using Counts = std::uint64_t;
constexpr int CellsShift = 32;

struct Steps {
  std::array<std::uint8_t, StateCount * RowSize> next{};
  std::array<Counts, StateCount * RowSize> counts{};
};

constexpr Steps MakeSteps() {
  Steps steps;
  for (std::size_t s = 0; s < StateCount; ++s)
    for (std::size_t c = 0; c < ClassCount; ++c) {
      const auto state = static_cast<State>(s);
      const auto cls = static_cast<Class>(c);
      State next = Dead;
      int codes = 1, cells = 0;  // marks take no cell
      if (state != Dead && (cls == Letter || cls == Bare)) {
        next = cls == Letter ? OnLetter : Closed;
        cells = 1;
      }
      if (state == OnLetter) {
        if (cls == BelowLast || cls == UpperLast) next = Closed;
        if (cls == Below) next = OnBelow;
        if (cls == Upper) next = OnUpper;
        if (cls == SaraIi) next = OnSaraIi;
        if (cls == MaiEk || cls == Tone) next = OnTone;
        if (cls == SaraAm) next = Closed, cells = 1;
      }
      // After a below or an upper mark only a tone; SARA AM would follow the mark.
      if ((state == OnBelow || state == OnUpper || state == OnSaraIi) && (cls == MaiEk || cls == Tone)) {
        next = Closed;
        if (state == OnSaraIi && cls == MaiEk) codes = 0;
      }
      if (state == OnTone && cls == SaraAm && EveryToneFollowsSaraAm()) next = Closed, cells = 1;
      if (next == Dead) codes = 0, cells = 0;
      steps.next[s * RowSize + c] = static_cast<std::uint8_t>(next * RowSize);
      steps.counts[s * RowSize + c] = Counts(codes) | Counts(cells) << CellsShift;
    }
  return steps;
}
constexpr Steps Machine = MakeSteps();

// Runs the machine over the text: false when it leaves the text to the converter.
// Counts the ASCII characters (the rest take three bytes each) and, with `Count`,
// sums what the characters add to the codes and the cells.
template <bool Count>
__attribute__((always_inline)) inline bool Run(std::string_view utf8, std::size_t& ascii, Counts& counts) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  // A Thai character starts before the last two bytes; after them only ASCII fits.
  const auto* const thaiEnd = utf8.size() < 2 ? p : end - 2;
  std::size_t row = Closed * RowSize;
  const auto take = [&](Class cls) __attribute__((always_inline)) {
    if constexpr (Count) counts += Machine.counts[row + cls];
    row = Machine.next[row + cls];
  };
  while (p < thaiEnd) {
    const unsigned lead = p[0];
    if (lead == 0xE0) {
      take(ThaiClasses[p[1] | (unsigned{p[2]} << 8)]);
      p += 3;
    } else if (lead < 0x80) {
      take(AsciiClasses[lead]);
      ++ascii;
      ++p;
    } else {
      return false;
    }
  }
  for (; p < end; ++p) {
    if (*p >= 0x80) return false;
    take(AsciiClasses[*p]);
    ++ascii;
  }
  return row != Dead * RowSize;
}

// The code of the text's first character, once the pass has taken the text (its
// first character is then a letter).
std::uint8_t FirstCode(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  if (p[0] < 0x80) return p[0];
  return detail::CodeOfThai[((p[1] & 1u) << 6) | (p[2] & 0x3Fu)];
}

}  // namespace

TypedTextCheck CheckTypedText(std::string_view utf8) {
  std::size_t ascii = 0;
  Counts counts = 0;
  TypedTextCheck check;
  if (utf8.size() > ExactTextMaxBytes || !Run<false>(utf8, ascii, counts)) return check;
  check.taken = true;
  check.characters = static_cast<std::uint32_t>(ascii + (utf8.size() - ascii) / 3);
  check.firstCode = FirstCode(utf8);
  return check;
}

std::optional<ExactTextShape> ShapeOfTypedText(std::string_view utf8) {
  std::size_t ascii = 0;
  Counts counts = 0;
  if (utf8.size() > ExactTextMaxBytes || !Run<true>(utf8, ascii, counts)) return std::nullopt;
  ExactTextShape shape;
  shape.codes = static_cast<std::size_t>(counts & 0xFFFFFFFF);
  shape.cells = static_cast<int>(counts >> CellsShift);
  shape.firstCode = FirstCode(utf8);
  shape.singleZero = utf8.size() == 1 && utf8[0] == '0';
  return shape;
}

std::optional<ExactTextShape> ShapeOfExactText(std::string_view utf8, std::size_t maxCodes) {
  std::optional<ExactTextShape> shape = ShapeOfTypedText(utf8);
  if (shape && shape->codes > std::min(maxCodes, ShortTextCapacity)) return std::nullopt;
  return shape;
}

}  // namespace paycalc
