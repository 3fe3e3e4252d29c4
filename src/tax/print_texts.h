// The fixed texts of the tax sheet screen, its printout and the printer prompts.
#pragma once

#include <array>

#include "common/edition_traits.h"
#include "font/program_text.h"

namespace paycalc::texts {

// "Ctrl-P=" print ", Enter=" back to the menu.
inline constexpr ShortText TaxKeyHint = Caption<"Ctrl-P="> + Caption<"พิมพ์"> + Caption<", Enter="> + Caption<"กลับไปเมนู">;
static_assert(Cells(Caption<"พิมพ์">) == 3);
static_assert(Cells(Caption<"กลับไปเมนู">) == 8);
static_assert(Cells(TaxKeyHint) == 26);

// The fund note of the printout: lead, fund total, unit. Indexed by edition; an
// edition without fund lines draws no note.
inline constexpr std::array<ShortText, EditionCount> FundNoteLead =
    RowCaptions<EditionCount, [](std::size_t e) { return EditionTable[e].fundNoteLead; }>;
constexpr bool FundNoteLeadsFit() {
  for (std::size_t e = 0; e < EditionCount; ++e)
    if (EditionTable[e].fundLines && Cells(FundNoteLead[e]) != 18) return false;
  return true;
}
static_assert(FundNoteLeadsFit());
inline constexpr ShortText FundNoteUnit = Caption<" บาท">;
static_assert(Cells(FundNoteUnit) == 4);

// The printer prompts; both name the keys in plain letters.
inline constexpr ShortText PrinterNotReadyPrompt =
    Caption<"เครื่องพิมพ์ไม่พร้อม กรุณาเปิดเครื่อง แล้วกด Enter เพื่อลองใหม่ หรือ Esc เพื่อยกเลิก">;
static_assert(Cells(PrinterNotReadyPrompt) == 66);
inline constexpr ShortText PrinterPaperOutPrompt =
    Caption<"กระดาษในเครื่องพิมพ์หมด  ใส่กระดาษแล้วกด Enter เพื่อลองใหม่ หรือ Esc เพื่อยกเลิก">;
static_assert(Cells(PrinterPaperOutPrompt) == 67);

}  // namespace paycalc::texts
