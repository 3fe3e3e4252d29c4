// The keyboard layout of the free-text field: what a typed key gives in each state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace paycalc {

// The program-code state's layout for the typed codes 33..125. A 0 entry means the
// code has no entry and passes through (92, 96 and 124).
inline constexpr int TranslateFirst = 33;
inline constexpr std::array<std::uint8_t, 93> TranslateTable{{
    // 33 !   34 "   35 #   36 $   37 %   38 &   39 '   40 (   41 )   42 *
    46,
    46,
    50,
    51,
    52,
    205,
    165,
    54,
    55,
    53,
    // 43 +   44 ,   45 -   46 .   47 /   48 0   49 1   50 2   51 3   52 4
    57,
    191,
    162,
    211,
    187,
    166,
    235,
    47,
    45,
    190,
    // 53 5   54 6   55 7   56 8   57 9   58 :   59 ;   60 <   61 =   62 >
    180,
    215,
    219,
    163,
    179,
    169,
    196,
    176,
    168,
    201,
    // 63 ?   64 @   65 A   66 B   67 C   68 D   69 E   70 F   71 G   72 H
    195,
    49,
    194,
    37,
    167,
    173,
    172,
    210,
    170,
    223,
    // 73 I   74 J   75 K   76 L   77 M   78 N   79 O   80 P   81 Q   82 R
    177,
    227,
    198,
    197,
    63,
    228,
    214,
    171,
    48,
    175,
    // 83 S   84 T   85 U   86 V   87 W   88 X   89 Y   90 Z   91 [   92 \ .
    164,
    182,
    226,
    203,
    34,
    41,
    222,
    40,
    184,
    0,
    // 93 ]   94 ^   95 _   96 `   97 a   98 b   99 c  100 d  101 e  102 f
    195,
    216,
    56,
    0,
    189,
    218,
    209,
    161,
    207,
    178,
    // 103 g 104 h  105 i  106 j  107 k  108 l  109 m  110 n  111 o  112 p
    208,
    225,
    193,
    224,
    206,
    199,
    181,
    220,
    183,
    192,
    // 113 q 114 r  115 s  116 t  117 u  118 v  119 w  120 x  121 y  122 z
    213,
    188,
    200,
    204,
    221,
    202,
    212,
    185,
    217,
    186,
    // 123 { 124 |  125 }
    174,
    0,
    44,
}};

// The code a typed code gives in the program-code state; codes without an entry
// (32, 92, 96, 124, 126, and everything below 32 or above 126) pass unchanged.
constexpr std::uint8_t TranslateKey(std::uint8_t typed) {
  if (typed < TranslateFirst || typed >= TranslateFirst + TranslateTable.size()) return typed;
  const std::uint8_t code = TranslateTable[typed - TranslateFirst];
  return code == 0 ? typed : code;
}

// The extra glyph that Alt+letter gives in the plain state, by the key's scan code.
struct AltLetter {
  std::uint8_t scan;
  std::uint8_t code;
};
inline constexpr std::array<AltLetter, 17> AltLetterCodes{{
    {16, 131},
    {17, 130},
    {18, 136},
    {19, 137},
    {20, 138},
    {22, 129},
    {23, 139},
    {24, 147},
    {30, 132},
    {32, 143},
    {33, 144},
    {35, 150},
    {37, 140},
    {44, 133},
    {45, 128},
    {46, 135},
    {48, 151},
}};

// The code of an extended key in the plain state, or nothing for a scan code that
// gives no extra glyph.
constexpr std::optional<std::uint8_t> AltLetterCode(std::uint8_t scan) {
  for (const AltLetter& entry : AltLetterCodes)
    if (entry.scan == scan) return entry.code;
  return std::nullopt;
}

}  // namespace paycalc
