// Fixed texts written in the source as UTF-8 and turned into program codes at
// compile time:
//
//   inline constexpr ShortText ExitQuestion = Caption<"...">;
//   static_assert(Cells(ExitQuestion) == 27);
//
// The text is cut into clusters (a spacing character and the marks that belong to
// it), each cluster's marks are put in drawing order (below, upper, SARA AM, tone,
// underline), SARA II with MAI EK becomes the single code 235, and a decomposed
// NIKHAHIT + SARA AA counts as SARA AM. A tone stored before SARA AM is written
// after 207, where the text drawing lifts it over the letter.
//
// A caption that cannot be coded, or that the editor's pair rules would refuse
// (a misspelling that would not stack), does not compile. The compiler's message
// names the fault through one of the CaptionError_... templates below, with the
// character (as a code point) and its position in the text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "common/short_text.h"
#include "font/charset_table.h"
#include "font/pair_rules.h"

namespace paycalc {

template <std::size_t N>
struct FixedUtf8 {
  char bytes[N]{};
  consteval FixedUtf8(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
  static constexpr std::size_t size = N - 1;
};

// Cells a text takes: one per code that is neither a mark nor the invisible 96.
constexpr int Cells(const ShortText& text) {
  int cells = 0;
  for (std::uint8_t c : text.view())
    if (!IsMarkCode(c) && c != InvisibleCode) ++cells;
  return cells;
}

// A code point spelt "U+0E4E", so that the compiler's message shows it readably.
struct CodePointName {
  char text[9]{};
  constexpr CodePointName(char32_t ch) {
    const char* digits = "0123456789ABCDEF";
    int n = ch > 0xFFFF ? (ch > 0xFFFFF ? 6 : 5) : 4;
    text[0] = 'U', text[1] = '+';
    for (int k = 0; k < n; ++k) text[2 + k] = digits[(ch >> (4 * (n - 1 - k))) & 0xF];
  }
};

// The faults a caption can have. Each one that is found is reported by
// instantiating the template of the same name, whose static_assert fails.
template <int Position>
struct CaptionError_InvalidUtf8 {
  static_assert(Position < 0, "the caption is not valid UTF-8 at this byte position");
};
template <CodePointName Character, int Position>
struct CaptionError_CharacterWithoutCode {
  static_assert(Position < 0, "this character has no program code; write ASCII instead");
};
template <CodePointName Character, int Position>
struct CaptionError_MarkWithoutLetter {
  static_assert(Position < 0, "a mark at the start of the caption or after a blank");
};
template <CodePointName Character, int Position>
struct CaptionError_TwoMarksOfOneKindOnOneLetter {
  static_assert(Position < 0, "two tone marks, two upper vowels or two below vowels on one letter");
};
template <int Position>
struct CaptionError_SaraAmWithUpperVowel {
  static_assert(Position < 0, "SARA AM together with an upper vowel on one letter");
};
template <int Position>
struct CaptionError_TwoSaraAmOnOneLetter {
  static_assert(Position < 0, "two SARA AM on one letter");
};
template <int Codes>
struct CaptionError_LongerThan160Codes {
  static_assert(Codes <= 160, "a caption holds at most 160 codes");
};
template <int Rule, int Code, int PreviousCode>
struct CaptionError_PairRuleRefusesCode {
  static_assert(Rule == 0, "the editor's pair rules refuse this code after the previous one");
};

namespace detail {

enum class CaptionFault : std::uint8_t {
  None,
  InvalidUtf8,
  CharacterWithoutCode,
  MarkWithoutLetter,
  TwoMarksOfOneKind,
  SaraAmWithUpperVowel,
  TwoSaraAm,
  TooLong,
  PairRuleRefuses,
};

struct CaptionResult {
  ShortText text;
  CaptionFault fault = CaptionFault::None;
  char32_t character = 0;  // the character at fault
  int position = 0;        // its index in code points (in bytes for InvalidUtf8)
  int rule = 0;            // PairRuleRefuses: the rule, the code and the code before it
  int code = 0;
  int previous = 0;
  // The codes read back as Unicode give the input's bytes exactly: no zero width
  // space left out, no SARA AM typed in two parts, and every letter's marks already
  // in the order the codes give them back in (below, upper, tone, SARA AM, underline).
  bool exact = true;
};

inline constexpr char32_t ZeroWidthSpace = 0x200B;
inline constexpr char32_t ThaiSaraAm = 0x0E33;
inline constexpr char32_t ThaiSaraAa = 0x0E32;
inline constexpr char32_t ThaiNikhahit = 0x0E4D;
inline constexpr char32_t ThaiSaraIi = 0x0E35;
inline constexpr char32_t ThaiMaiEk = 0x0E48;
inline constexpr char32_t ThaiYamakkan = 0x0E4E;  // combines, but has no code

// Groups of marks on one letter, in the order they are written.
enum MarkGroup : int { NotAMark = -1, BelowMark = 0, UpperMark = 1, AmMark = 2, ToneMark = 3, LineMark = 4 };
inline constexpr int MarkGroupCount = 5;

constexpr int GroupOf(char32_t ch) {
  if (ch == 0x0E3A || ch == 0x0E38 || ch == 0x0E39) return BelowMark;
  if (ch == 0x0E31 || (ch >= 0x0E34 && ch <= 0x0E37) || ch == ThaiNikhahit || ch == 0x0E47) return UpperMark;
  if (ch >= 0x0E48 && ch <= 0x0E4C) return ToneMark;
  if (ch == CombiningLowLine) return LineMark;
  return NotAMark;
}

constexpr bool IsCombining(char32_t ch) { return GroupOf(ch) != NotAMark || ch == ThaiYamakkan; }

// Code points of a UTF-8 text, zero width spaces left out (they carry no ink and
// take no room). Every code point gives at most one code and only pairs give fewer,
// so a text of more than 2 x 160 code points cannot fit and is not decoded further.
inline constexpr int MaxCaptionCodePoints = 2 * static_cast<int>(ShortTextCapacity) + 1;

struct CodePoints {
  // Only the first `count` are written: a name's conversion at run time need not
  // clear all 1.3 KB first.
  std::array<char32_t, MaxCaptionCodePoints> chars;
  int count = 0;
  int invalidAt = -1;  // byte position of invalid UTF-8
  bool tooLong = false;
  bool zeroWidthSpaces = false;
};

// The UTF-8 sequence at bytes[at]: its length in bytes with its code point in ch,
// or 0 when the bytes there are not UTF-8 (a stray, overlong or surrogate sequence,
// or one past U+10FFFF).
constexpr std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at, char32_t& ch) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  // Three bytes (Thai among them) the short way: most of a Thai name's characters.
  if ((lead & 0xF0) == 0xE0 && at + 2 < bytes.size()) {
    const auto second = static_cast<unsigned char>(bytes[at + 1]), third = static_cast<unsigned char>(bytes[at + 2]);
    if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return 0;
    ch = (char32_t{lead & 0x0Fu} << 12) | (char32_t{second & 0x3Fu} << 6) | (third & 0x3Fu);
    return ch >= 0x800 && (ch < 0xD800 || ch > 0xDFFF) ? 3 : 0;
  }
  std::size_t extra = 0;
  if (lead < 0x80) {
    ch = lead;
  } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
    extra = 1, ch = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, ch = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
    extra = 3, ch = lead & 0x07;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = at + k < bytes.size() ? static_cast<unsigned char>(bytes[at + k]) : 0u;
    if ((next & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (next & 0x3F);
  }
  const bool overlong = (extra == 2 && ch < 0x800) || (extra == 3 && ch < 0x10000);
  if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  return extra + 1;
}

constexpr void DecodeUtf8(std::string_view bytes, CodePoints& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t ch = 0;
    const std::size_t length = Utf8SequenceAt(bytes, i, ch);
    if (length == 0) {
      out.invalidAt = static_cast<int>(i);
      return;
    }
    i += length;
    if (ch == ZeroWidthSpace) {
      out.zeroWidthSpaces = true;
      continue;
    }
    if (out.count == MaxCaptionCodePoints) {
      out.tooLong = true;
      return;
    }
    out.chars[static_cast<std::size_t>(out.count++)] = ch;
  }
}

// One spacing character with the marks that belong to it.
struct Cluster {
  bool open = false;
  char32_t base = 0;
  int basePosition = 0;
  std::array<char32_t, MarkGroupCount> marks{};  // 0 where the group is empty
  int upperPosition = 0;
  int lastReadBack = -1;  // ReadBackRank of the last mark added; -1: no mark yet
};

// Where a mark's group comes when the codes are read back as Unicode: SARA AM's
// tone is written after 207 but read back before U+0E33.
constexpr int ReadBackRank(int group) {
  constexpr std::array<int, MarkGroupCount> ranks{0, 1, 3, 2, 4};  // below, upper, SARA AM, tone, underline
  return ranks[static_cast<std::size_t>(group)];
}

// Notes a mark of `group` on the cluster; a mark after one that reads back later
// comes back in another place.
constexpr void NoteReadBackOrder(CaptionResult& r, Cluster& cluster, int group) {
  const int rank = ReadBackRank(group);
  if (rank < cluster.lastReadBack) r.exact = false;
  cluster.lastReadBack = rank;
}

constexpr bool Fail(CaptionResult& r, CaptionFault fault, char32_t ch, int position) {
  r.fault = fault;
  r.character = ch;
  r.position = position;
  return false;
}

constexpr bool AddMark(CaptionResult& r, Cluster& cluster, char32_t ch, int position) {
  const int group = GroupOf(ch);
  if (group == NotAMark) return Fail(r, CaptionFault::CharacterWithoutCode, ch, position);
  auto& slot = cluster.marks[static_cast<std::size_t>(group)];
  if (slot != 0) return Fail(r, CaptionFault::TwoMarksOfOneKind, ch, position);
  slot = ch;
  if (group == UpperMark) cluster.upperPosition = position;
  NoteReadBackOrder(r, cluster, group);
  return true;
}

// Writes the cluster's codes: the base, then its marks in group order.
constexpr bool WriteCluster(CaptionResult& r, Cluster& cluster) {
  if (!cluster.open) return true;
  cluster.open = false;
  const int baseCode = CodeOfCharacter(cluster.base);
  if (baseCode < 0) return Fail(r, CaptionFault::CharacterWithoutCode, cluster.base, cluster.basePosition);
  if (cluster.lastReadBack < 0) {  // a letter alone, as most are
    cluster = Cluster{};
    if (r.text.push_back(static_cast<std::uint8_t>(baseCode))) return true;
    r.fault = CaptionFault::TooLong;
    r.position = static_cast<int>(ShortTextCapacity) + 1;
    return false;
  }
  auto& marks = cluster.marks;
  if (marks[AmMark] != 0 && marks[UpperMark] != 0)
    return Fail(r, CaptionFault::SaraAmWithUpperVowel, marks[UpperMark], cluster.upperPosition);
  std::array<int, MarkGroupCount + 1> codes{};
  int count = 0;
  codes[static_cast<std::size_t>(count++)] = baseCode;
  const bool iiWithEk = marks[UpperMark] == ThaiSaraIi && marks[ToneMark] == ThaiMaiEk;
  for (int g = 0; g < MarkGroupCount; ++g) {
    const char32_t mark = marks[static_cast<std::size_t>(g)];
    if (mark == 0 || (iiWithEk && g == ToneMark)) continue;
    codes[static_cast<std::size_t>(count++)] = (iiWithEk && g == UpperMark) ? SaraIiMaiEkCode : CodeOfCharacter(mark);
  }
  for (int k = 0; k < count; ++k) {
    if (!r.text.push_back(static_cast<std::uint8_t>(codes[static_cast<std::size_t>(k)]))) {
      r.fault = CaptionFault::TooLong;
      r.position = static_cast<int>(ShortTextCapacity) + 1;
      return false;
    }
  }
  cluster = Cluster{};
  return true;
}

// True when NIKHAHIT at index i is followed by SARA AA with only tone marks between.
constexpr bool AaFollows(const CodePoints& cp, int i) {
  int j = i + 1;
  while (j < cp.count && GroupOf(cp.chars[static_cast<std::size_t>(j)]) == ToneMark) ++j;
  return j < cp.count && cp.chars[static_cast<std::size_t>(j)] == ThaiSaraAa;
}

// The codes of a UTF-8 text, or the first fault found in it.
constexpr CaptionResult ConvertCaption(std::string_view utf8) {
  CaptionResult r;
  CodePoints cp;
  DecodeUtf8(utf8, cp);
  r.exact = !cp.zeroWidthSpaces;
  if (cp.invalidAt >= 0) {
    Fail(r, CaptionFault::InvalidUtf8, 0, cp.invalidAt);
    return r;
  }
  if (cp.tooLong) {
    Fail(r, CaptionFault::TooLong, 0, static_cast<int>(ShortTextCapacity) + 1);
    return r;
  }

  Cluster cluster;
  for (int i = 0; i < cp.count; ++i) {
    const char32_t ch = cp.chars[static_cast<std::size_t>(i)];
    if (!IsCombining(ch) && ch != ThaiSaraAm) {
      if (!WriteCluster(r, cluster)) return r;
      cluster.open = true;
      cluster.base = ch;
      cluster.basePosition = i;
      continue;
    }
    if (!cluster.open || cluster.base == U' ') {
      Fail(r, CaptionFault::MarkWithoutLetter, ch, i);
      return r;
    }
    auto& am = cluster.marks[AmMark];
    if (ch == ThaiSaraAm) {
      if (am != 0) {
        Fail(r, CaptionFault::TwoSaraAm, ch, i);
        return r;
      }
      am = ThaiSaraAm;
      NoteReadBackOrder(r, cluster, AmMark);
    } else if (ch == ThaiNikhahit && am == 0 && AaFollows(cp, i)) {
      // NIKHAHIT (tone marks) SARA AA: a SARA AM typed in two parts.
      am = ThaiSaraAm;
      r.exact = false;
      NoteReadBackOrder(r, cluster, AmMark);
      for (++i; cp.chars[static_cast<std::size_t>(i)] != ThaiSaraAa; ++i)
        if (!AddMark(r, cluster, cp.chars[static_cast<std::size_t>(i)], i)) return r;
    } else if (!AddMark(r, cluster, ch, i)) {
      return r;
    }
  }
  if (!WriteCluster(r, cluster)) return r;

  // The pair rules of the program-code keyboard state; a caption starts after a blank.
  std::uint8_t previous = 32;
  for (std::uint8_t code : r.text.view()) {
    if (const int rule = RefusingPairRule(code, previous, false); rule != 0) {
      r.fault = CaptionFault::PairRuleRefuses;
      r.rule = rule;
      r.code = code;
      r.previous = previous;
      return r;
    }
    previous = code;
  }
  return r;
}

template <CaptionFault F, char32_t Ch, int Pos, int Rule, int Code, int Previous>
consteval void ReportCaptionFault() {
  if constexpr (F == CaptionFault::InvalidUtf8)
    static_assert(sizeof(CaptionError_InvalidUtf8<Pos>) != 0);
  else if constexpr (F == CaptionFault::CharacterWithoutCode)
    static_assert(sizeof(CaptionError_CharacterWithoutCode<CodePointName(Ch), Pos>) != 0);
  else if constexpr (F == CaptionFault::MarkWithoutLetter)
    static_assert(sizeof(CaptionError_MarkWithoutLetter<CodePointName(Ch), Pos>) != 0);
  else if constexpr (F == CaptionFault::TwoMarksOfOneKind)
    static_assert(sizeof(CaptionError_TwoMarksOfOneKindOnOneLetter<CodePointName(Ch), Pos>) != 0);
  else if constexpr (F == CaptionFault::SaraAmWithUpperVowel)
    static_assert(sizeof(CaptionError_SaraAmWithUpperVowel<Pos>) != 0);
  else if constexpr (F == CaptionFault::TwoSaraAm)
    static_assert(sizeof(CaptionError_TwoSaraAmOnOneLetter<Pos>) != 0);
  else if constexpr (F == CaptionFault::TooLong)
    static_assert(sizeof(CaptionError_LongerThan160Codes<Pos>) != 0);
  else if constexpr (F == CaptionFault::PairRuleRefuses)
    static_assert(sizeof(CaptionError_PairRuleRefusesCode<Rule, Code, Previous>) != 0);
}

template <FixedUtf8 S>
consteval ShortText EncodeCaption() {
  constexpr CaptionResult r = ConvertCaption(std::string_view(S.bytes, S.size));
  ReportCaptionFault<r.fault, r.character, r.position, r.rule, r.code, r.previous>();
  return r.text;
}

template <auto Text, std::size_t Row>
consteval ShortText EncodeRowCaption() {
  constexpr CaptionResult r = ConvertCaption(Text(Row));
  ReportCaptionFault<r.fault, r.character, r.position, r.rule, r.code, r.previous>();
  return r.text;
}

template <auto Text, std::size_t... Row>
consteval std::array<ShortText, sizeof...(Row)> EncodeRowCaptions(std::index_sequence<Row...>) {
  return {EncodeRowCaption<Text, Row>()...};
}

}  // namespace detail

template <FixedUtf8 S>
inline constexpr ShortText Caption = detail::EncodeCaption<S>();

// One caption for each row of a constexpr table: Text(row) gives the row's UTF-8
// (a table's field), coded and checked as Caption<"..."> codes and checks a literal.
//   inline constexpr auto Stamps = RowCaptions<EditionCount, [](std::size_t e) { return EditionTable[e].versionStamp;
//   }>;
template <std::size_t Rows, auto Text>
inline constexpr std::array<ShortText, Rows> RowCaptions =
    detail::EncodeRowCaptions<Text>(std::make_index_sequence<Rows>{});

}  // namespace paycalc
