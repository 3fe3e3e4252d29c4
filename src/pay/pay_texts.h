// The fixed texts of the pay ladder view and the person's data form.
#pragma once

#include <array>

#include "font/program_text.h"

namespace paycalc {

// Title of the ladder view, followed by the grade: "pay scale, grade ".
inline constexpr ShortText LadderViewCaption = Caption<"อัตราเงินเดือน ระดับ ">;
static_assert(Cells(LadderViewCaption) == 17);

// The nine form labels, field 1 first. FieldCaptionCells fixes each one's width.
inline constexpr std::array<ShortText, 9> FieldCaptions{
    Caption<"ระดับเงินเดือน">,     // 1 pay grade
    Caption<"เงินเดือนปัจจุบัน">,    // 2 present monthly pay
    Caption<"เงินประจำตำแหน่ง">,  // 3 monthly position allowance
    Caption<"สถานภาพสมรส">,     // 4 marital status
    Caption<"เงินได้ของคู่สมรส">,   // 5 spouse's income
    Caption<"จำนวนบุตรรวม">,     // 6 number of children
    Caption<"บุตรในสถานศึกษา">,   // 7 children in education (higher rate)
    Caption<"เบี้ยประกันชีวิต">,     // 8 life insurance premium (deduction A)
    Caption<"ดอกเบี้ยเงินกู้บ้าน">,   // 9 home loan interest (deduction B)
};
inline constexpr std::array<int, 9> FieldCaptionCells{11, 12, 14, 11, 13, 11, 13, 11, 13};
static_assert([] {
  for (std::size_t i = 0; i < FieldCaptions.size(); ++i)
    if (Cells(FieldCaptions[i]) != FieldCaptionCells[i]) return false;
  return true;
}());

// Suffixes after the values: the money unit ("baht") and the head-count unit
// ("persons").
inline constexpr ShortText MoneyUnit = Caption<"บาท">;
static_assert(Cells(MoneyUnit) == 3);
inline constexpr ShortText HeadCountUnit = Caption<"คน">;
static_assert(Cells(HeadCountUnit) == 2);

// What field 4 shows for familyStatus 1, 2, 3: single, married, widowed.
inline constexpr std::array<ShortText, 3> StatusCaptions{
    Caption<"โสด">,
    Caption<"สมรส">,
    Caption<"หม้าย">,
};

// What field 5 shows for spouseCode 1, 2: the spouse has income, has none.
inline constexpr std::array<ShortText, 2> SpouseCaptions{
    Caption<"มีเงินได้">,
    Caption<"ไม่มีเงินได้">,
};

}  // namespace paycalc
