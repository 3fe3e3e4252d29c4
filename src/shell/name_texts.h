// The fixed texts of the person's name entry, with the cells they are centred for.
#pragma once

#include "font/program_text.h"

namespace paycalc::texts {

// "please enter the first and last name of the taxpayer"
inline constexpr ShortText NamePrompt = Caption<"กรุณาป้อนชื่อและนามสกุลผู้มีเงินได้">;
static_assert(Cells(NamePrompt) == 25);
// The entry line's label, in the box (93, 209)-(183, 239): "name-surname".
inline constexpr ShortText NameLabel = Caption<"ชื่อ-สกุล">;
static_assert(Cells(NameLabel) <= 10);
// "type the taxpayer's name and press Enter, or answer 0 to cancel the calculation"
inline constexpr ShortText NameEntryHint = Caption<"พิมพ์ชื่อผู้มีเงินได้แล้วกด Enter หรือตอบ 0 ถ้าต้องการยกเลิกการคำนวณ">;
static_assert(Cells(NameEntryHint) == 54);
// "if the name is right press Enter to confirm it, Space-correct the name"
inline constexpr ShortText NameConfirmHint = Caption<"ถ้าชื่อถูกต้องกด Enter เพื่อยืนยันชื่อ, กด Space-แก้ไขชื่อ">;
static_assert(Cells(NameConfirmHint) == 44);
// "Space-type a new name over the one shown, Enter-keep the name as it was"
inline constexpr ShortText NameEditHint = Caption<"Space-พิมพ์ชื่อใหม่แทนชื่อที่แสดงอยู่, Enter-คงชื่อเดิมไว้ตามเดิม">;
static_assert(Cells(NameEditHint) == 49);

}  // namespace paycalc::texts
