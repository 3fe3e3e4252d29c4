// The program character code from 128 up: which character each code stands for.
// Shared by the compile-time caption converter and by CodesToUnicode, so the two
// directions can never disagree. Codes 32..126 are ASCII, except that 92 is the
// underline mark (written U+0332 in captions) and 96 is invisible.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace paycalc {

struct CodeCharacter {
  std::uint8_t code;
  char32_t first;
  char32_t second;  // 0 unless the code stands for two characters (235 only)
};

inline constexpr char32_t CombiningLowLine = 0x0332;  // written after a character: code 92
inline constexpr std::uint8_t UnderlineCode = 92;
inline constexpr std::uint8_t InvisibleCode = 96;
inline constexpr std::uint8_t SaraAmCode = 207;
inline constexpr std::uint8_t SaraIiMaiEkCode = 235;

// Every code from 128 up that has a glyph, in code order.
inline constexpr std::array<CodeCharacter, 86> CharsetTable = {{
    {128, 0x0E45, 0},       // LAKKHANGYAO
    {129, 0x0E57, 0},       // DIGIT SEVEN
    {130, 0x0E52, 0},       // DIGIT TWO
    {131, 0x0E51, 0},       // DIGIT ONE
    {132, 0x0E26, 0},       // LU
    {133, 0x0E50, 0},       // DIGIT ZERO
    {135, 0x0E05, 0},       // KHO KHON
    {136, 0x0E53, 0},       // DIGIT THREE
    {137, 0x0E54, 0},       // DIGIT FOUR
    {138, 0x0E55, 0},       // DIGIT FIVE
    {139, 0x0E58, 0},       // DIGIT EIGHT
    {140, 0x0E03, 0},       // KHO KHUAT
    {143, 0x0E5A, 0},       // ANGKHANKHU
    {144, 0x0E5B, 0},       // KHOMUT
    {147, 0x0E59, 0},       // DIGIT NINE
    {150, 0x0E56, 0},       // DIGIT SIX
    {151, 0x0E3F, 0},       // BAHT
    {161, 0x0E01, 0},       // KO KAI
    {162, 0x0E02, 0},       // KHO KHAI
    {163, 0x0E04, 0},       // KHO KHWAI
    {164, 0x0E06, 0},       // KHO RAKHANG
    {165, 0x0E07, 0},       // NGO NGU
    {166, 0x0E08, 0},       // CHO CHAN
    {167, 0x0E09, 0},       // CHO CHING
    {168, 0x0E0A, 0},       // CHO CHANG
    {169, 0x0E0B, 0},       // SO SO
    {170, 0x0E0C, 0},       // CHO CHOE
    {171, 0x0E0D, 0},       // YO YING
    {172, 0x0E0E, 0},       // DO CHADA
    {173, 0x0E0F, 0},       // TO PATAK
    {174, 0x0E10, 0},       // THO THAN
    {175, 0x0E11, 0},       // THO NANGMONTHO
    {176, 0x0E12, 0},       // THO PHUTHAO
    {177, 0x0E13, 0},       // NO NEN
    {178, 0x0E14, 0},       // DO DEK
    {179, 0x0E15, 0},       // TO TAO
    {180, 0x0E16, 0},       // THO THUNG
    {181, 0x0E17, 0},       // THO THAHAN
    {182, 0x0E18, 0},       // THO THONG
    {183, 0x0E19, 0},       // NO NU
    {184, 0x0E1A, 0},       // BO BAIMAI
    {185, 0x0E1B, 0},       // PO PLA
    {186, 0x0E1C, 0},       // PHO PHUNG
    {187, 0x0E1D, 0},       // FO FA
    {188, 0x0E1E, 0},       // PHO PHAN
    {189, 0x0E1F, 0},       // FO FAN
    {190, 0x0E20, 0},       // PHO SAMPHAO
    {191, 0x0E21, 0},       // MO MA
    {192, 0x0E22, 0},       // YO YAK
    {193, 0x0E23, 0},       // RO RUA
    {194, 0x0E24, 0},       // RU
    {195, 0x0E25, 0},       // LO LING
    {196, 0x0E27, 0},       // WO WAEN
    {197, 0x0E28, 0},       // SO SALA
    {198, 0x0E29, 0},       // SO RUSI
    {199, 0x0E2A, 0},       // SO SUA
    {200, 0x0E2B, 0},       // HO HIP
    {201, 0x0E2C, 0},       // LO CHULA
    {202, 0x0E2D, 0},       // O ANG
    {203, 0x0E2E, 0},       // HO NOKHUK
    {204, 0x0E30, 0},       // SARA A
    {205, 0x0E3A, 0},       // PHINTHU
    {206, 0x0E32, 0},       // SARA AA
    {207, 0x0E33, 0},       // SARA AM
    {208, 0x0E40, 0},       // SARA E
    {209, 0x0E41, 0},       // SARA AE
    {210, 0x0E42, 0},       // SARA O
    {211, 0x0E43, 0},       // SARA AI MAIMUAN
    {212, 0x0E44, 0},       // SARA AI MAIMALAI
    {213, 0x0E46, 0},       // MAIYAMOK
    {214, 0x0E2F, 0},       // PAIYANNOI
    {215, 0x0E38, 0},       // SARA U
    {216, 0x0E39, 0},       // SARA UU
    {217, 0x0E31, 0},       // MAI HAN-AKAT
    {218, 0x0E34, 0},       // SARA I
    {219, 0x0E36, 0},       // SARA UE
    {220, 0x0E37, 0},       // SARA UEE
    {221, 0x0E35, 0},       // SARA II
    {222, 0x0E4D, 0},       // NIKHAHIT
    {223, 0x0E47, 0},       // MAITAIKHU
    {224, 0x0E48, 0},       // MAI EK
    {225, 0x0E49, 0},       // MAI THO
    {226, 0x0E4A, 0},       // MAI TRI
    {227, 0x0E4B, 0},       // MAI CHATTAWA
    {228, 0x0E4C, 0},       // THANTHAKHAT
    {235, 0x0E35, 0x0E48},  // SARA II + MAI EK
}};

namespace detail {

// Every single character of the table lies in the Thai block, so the code of a
// character is one look-up in 128 entries; both tables are made from CharsetTable
// when compiling, so there is no second copy of the characters to fall out of step.
inline constexpr char32_t ThaiBlockFirst = 0x0E00;
inline constexpr std::size_t ThaiBlockSize = 128;

constexpr std::array<std::uint8_t, ThaiBlockSize> MakeCodeOfThai() {
  std::array<std::uint8_t, ThaiBlockSize> codes{};  // 0: no code (every entry is 128 or above)
  for (const CodeCharacter& entry : CharsetTable)
    if (entry.second == 0) codes[entry.first - ThaiBlockFirst] = entry.code;
  return codes;
}

constexpr bool EverySingleCharacterIsThai() {
  for (const CodeCharacter& entry : CharsetTable)
    if (entry.code < 128 ||
        (entry.second == 0 && (entry.first < ThaiBlockFirst || entry.first >= ThaiBlockFirst + ThaiBlockSize)))
      return false;
  return true;
}
static_assert(EverySingleCharacterIsThai());

// For each code, its entry's index in CharsetTable plus one; 0 for a code without one.
constexpr std::array<std::uint8_t, 256> MakeEntryOfCode() {
  std::array<std::uint8_t, 256> entries{};
  for (std::size_t i = 0; i < CharsetTable.size(); ++i)
    entries[CharsetTable[i].code] = static_cast<std::uint8_t>(i + 1);
  return entries;
}

inline constexpr std::array<std::uint8_t, ThaiBlockSize> CodeOfThai = MakeCodeOfThai();
inline constexpr std::array<std::uint8_t, 256> EntryOfCode = MakeEntryOfCode();

}  // namespace detail

// The code of one character, or -1 when it has none. ASCII gives itself except
// '\' and '`'; U+0332 gives the underline mark. SARA II + MAI EK (235) is a pair
// and is not found here: the converter writes it for the two together.
constexpr int CodeOfCharacter(char32_t ch) {
  if (ch >= 0x20 && ch <= 0x7E) return ch == U'\\' || ch == U'`' ? -1 : static_cast<int>(ch);
  if (ch - detail::ThaiBlockFirst < detail::ThaiBlockSize) {
    const int code = detail::CodeOfThai[ch - detail::ThaiBlockFirst];
    return code == 0 ? -1 : code;
  }
  return ch == CombiningLowLine ? UnderlineCode : -1;
}

// The table entry of a code from 128 up, or nullptr when the code stands for nothing.
constexpr const CodeCharacter* CharacterOfCode(std::uint8_t code) {
  const std::uint8_t entry = detail::EntryOfCode[code];
  return entry == 0 ? nullptr : &CharsetTable[entry - 1u];
}

// The marks: drawn over the previous cell, they take no cell of their own.
constexpr bool IsMarkCode(std::uint8_t code) {
  return code == UnderlineCode || code == 205 || (code >= 215 && code <= 228) || code == SaraIiMaiEkCode;
}

}  // namespace paycalc
