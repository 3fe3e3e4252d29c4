#include "font/exact_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "common/short_text.h"
#include "font/charset_table.h"
#include "font/pair_rules.h"
#include "font/program_text.h"

namespace paycalc {
namespace {

// What a character of the Thai block is to the pass. The marks are numbered in the
// order they read back in (below, upper, tone, SARA AM): a letter's marks must come
// in that order for the codes to give the text back.
enum Kind : std::uint8_t { Leave, Letter, Below, Upper, Tone, Am };

struct ThaiCharacter {
  Kind kind = Leave;
  std::uint8_t code = 0;
};

constexpr std::array<ThaiCharacter, detail::ThaiBlockSize> MakeThaiCharacters() {
  std::array<ThaiCharacter, detail::ThaiBlockSize> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const char32_t ch = detail::ThaiBlockFirst + static_cast<char32_t>(i);
    const std::uint8_t code = detail::CodeOfThai[i];
    // NIKHAHIT may be half of a SARA AM typed in two parts: the converter decides.
    if (code == 0 || ch == detail::ThaiNikhahit) continue;
    if (ch == detail::ThaiSaraAm) {
      table[i] = {Am, code};
    } else if (!detail::IsCombining(ch)) {
      table[i] = {Letter, code};
    } else {
      constexpr Kind ByGroup[] = {Below, Upper, Leave, Tone, Leave};
      table[i] = {ByGroup[detail::GroupOf(ch)], code};
    }
  }
  return table;
}
constexpr auto ThaiCharacters = MakeThaiCharacters();

// Printable ASCII but '\\' and '`' is a letter of its own code; the rest is left alone.
constexpr std::array<ThaiCharacter, 128> MakeAsciiCharacters() {
  std::array<ThaiCharacter, 128> table{};
  for (std::size_t c = 0x20; c <= 0x7E; ++c)
    if (c != '\\' && c != '`') table[c] = {Letter, static_cast<std::uint8_t>(c)};
  return table;
}
constexpr auto AsciiCharacters = MakeAsciiCharacters();

// For each code, the codes after which a pair rule of the program-code state refuses
// it, as one set per code that some rule refuses (set 0 holds nothing).
struct PairTable {
  std::array<std::uint8_t, 256> setOf{};
  std::array<std::array<std::uint64_t, 4>, 32> refusedAfter{};
};

constexpr PairTable MakePairTable() {
  // Every rule holds in the program-code state; a pair is refused when any rule
  // refuses it, as RefusingPairRule says.
  std::array<std::array<std::uint64_t, 4>, 256> after{};
  for (const PairRule& rule : PairRules)
    for (int typed = 0; typed < 256; ++typed) {
      if (!rule.typed.Contains(static_cast<std::uint8_t>(typed))) continue;
      for (int previous = 0; previous < 256; ++previous)
        if (rule.previous.Contains(static_cast<std::uint8_t>(previous)))
          after[static_cast<std::size_t>(typed)][static_cast<std::size_t>(previous) / 64] |= std::uint64_t{1}
                                                                                             << (previous % 64);
    }
  PairTable table;
  std::size_t sets = 1;
  for (std::size_t typed = 0; typed < after.size(); ++typed) {
    if ((after[typed][0] | after[typed][1] | after[typed][2] | after[typed][3]) == 0) continue;
    table.setOf[typed] = static_cast<std::uint8_t>(sets);
    table.refusedAfter[sets++] = after[typed];
  }
  return table;
}
constexpr PairTable PairRefusals = MakePairTable();

// For each code: 1 when it takes a cell, plus twice the set of codes after which
// a rule refuses it (0 when no rule does): one look-up per code written.
constexpr std::array<std::uint8_t, 256> MakeCodeFlags() {
  std::array<std::uint8_t, 256> flags{};
  for (std::size_t code = 0; code < flags.size(); ++code)
    flags[code] =
        static_cast<std::uint8_t>(PairRefusals.setOf[code] * 2 + (IsMarkCode(static_cast<std::uint8_t>(code)) ? 0 : 1));
  return flags;
}
constexpr auto CodeFlags = MakeCodeFlags();
static_assert(PairRefusals.refusedAfter.size() * 2 <= 256);

constexpr std::uint8_t SaraIiCode = detail::CodeOfThai[detail::ThaiSaraIi - detail::ThaiBlockFirst];
constexpr std::uint8_t MaiEkCode = detail::CodeOfThai[detail::ThaiMaiEk - detail::ThaiBlockFirst];

}  // namespace

std::optional<ExactTextShape> ShapeOfExactText(std::string_view utf8, std::size_t maxCodes) {
  std::size_t codes = 0;
  int cells = 0;
  int first = -1;
  std::uint8_t previous = ' ';  // a text is typed after a blank
  // The letter being read, its marks by Kind - Below, and the last mark's kind.
  int letter = -1;
  std::array<std::uint8_t, 4> marks{};
  Kind lastMark = Letter;

  const auto write = [&](std::uint8_t code) __attribute__((always_inline)) {
    const std::uint8_t flags = CodeFlags[code];
    if (flags > 1) {
      const auto& after = PairRefusals.refusedAfter[flags >> 1];
      if ((after[previous / 64] >> (previous % 64)) & 1) return false;
    }
    ++codes;
    cells += flags & 1;
    previous = code;
    return true;
  };
  // The letter, then its marks as the converter writes them: below, upper, SARA AM,
  // tone, with SARA II and MAI EK as the one code 235.
  const auto writeLetter = [&]() __attribute__((always_inline)) {
    if (letter < 0) return true;
    if (!write(static_cast<std::uint8_t>(letter))) return false;
    if (lastMark == Letter) return true;
    const auto [below, upper, tone, am] = marks;
    marks = {};
    lastMark = Letter;
    const bool iiWithEk = upper == SaraIiCode && tone == MaiEkCode;
    if (below != 0 && !write(below)) return false;
    if (upper != 0 && !write(iiWithEk ? SaraIiMaiEkCode : upper)) return false;
    if (am != 0 && !write(am)) return false;
    return tone == 0 || iiWithEk || write(tone);
  };

  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  while (p < end) {
    ThaiCharacter next;
    if (*p < 0x80) {
      next = AsciiCharacters[*p];
      ++p;
    } else {
      // U+0E00..U+0E7F is E0 B8 80..E0 B9 BF: the three bytes as one number, the
      // lead byte lowest.
      std::uint32_t bytes = 0;
      if (end - p >= 4) {
        std::memcpy(&bytes, p, 4);
        if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
      } else if (end - p == 3) {
        bytes = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
      }
      if ((bytes & 0xC0FEFF) != 0x80B8E0) return std::nullopt;
      next = ThaiCharacters[((bytes >> 2) & 0x40) | ((bytes >> 16) & 0x3F)];
      p += 3;
    }
    if (next.kind == Letter) {
      if (!writeLetter()) return std::nullopt;
      if (first < 0) first = next.code;
      letter = next.code;
      continue;
    }
    // A mark needs a letter (a blank is none), comes after the marks that read back
    // before it, and SARA AM does not share a letter with an upper vowel.
    if (next.kind == Leave || letter < 0 || letter == ' ' || next.kind <= lastMark ||
        (next.kind == Am && marks[Upper - Below] != 0))
      return std::nullopt;
    marks[next.kind - Below] = next.code;
    lastMark = next.kind;
  }
  if (!writeLetter() || codes > std::min(maxCodes, ShortTextCapacity)) return std::nullopt;
  ExactTextShape shape;
  shape.codes = codes;
  shape.cells = cells;
  shape.firstCode = first < 0 ? 0 : static_cast<std::uint8_t>(first);
  shape.singleZero = codes == 1 && first == '0';
  return shape;
}

}  // namespace paycalc
