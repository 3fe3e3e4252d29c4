// The fixed texts of the person's data entry and the calculation flow.
#pragma once

#include "font/program_text.h"
#include "pay/pay_texts.h"

namespace paycalc::texts {

// On the form's prompt bar. The grade prompt ends with the cancel answer 0: "enter
// the pay grade 1-11, cancel=0".
inline constexpr ShortText GradePrompt = Caption<"ป้อนระดับเงินเดือน 1-11 ยกเลิก=0">;
static_assert(Cells(GradePrompt) <= 33);
// "fill in every field", drawn from x 60.
inline constexpr ShortText EntryPrompt = Caption<"กรอกข้อมูลให้ครบทุกช่อง">;
static_assert(Cells(EntryPrompt) <= 28);
// "Enter-compute the tax, Esc-fill in again".
inline constexpr ShortText ConfirmPrompt = Caption<"Enter-คำนวณภาษี, Esc-กรอกใหม่">;
static_assert(Cells(ConfirmPrompt) <= 33);

// The timed messages. Their panels leave room for 34, 34, 23, 34 and 33 cells.
// "the grade must be a number 1-11"
inline constexpr ShortText GradeRangeMessage = Caption<"ระดับต้องเป็นเลข 1-11">;
static_assert(Cells(GradeRangeMessage) <= 34);
// "the pay does not match the scale"
inline constexpr ShortText PayNotOnLadderMessage = Caption<"เงินเดือนไม่ตรงกับอัตราในบัญชี">;
static_assert(Cells(PayNotOnLadderMessage) <= 34);
// "the number is wrong"
inline constexpr ShortText NotANumberMessage = Caption<"ตัวเลขไม่ถูกต้อง">;
static_assert(Cells(NotANumberMessage) <= 23);
// "children in education exceed the children"
inline constexpr ShortText TooManyHigherRateMessage = Caption<"บุตรในสถานศึกษาเกินจำนวนบุตร">;
static_assert(Cells(TooManyHigherRateMessage) <= 34);
// "at most 3 children count"
inline constexpr ShortText TooManyDependantsMessage = Caption<"บุตรลดหย่อนได้ไม่เกิน 3 คน">;
static_assert(Cells(TooManyDependantsMessage) <= 33);

// The choice hints: each choice as its digit, "=" and its caption, joined by ", ".
inline constexpr ShortText StatusHint =
    AsciiText("1=") + StatusCaptions[0] + AsciiText(", 2=") + StatusCaptions[1] + AsciiText(", 3=") + StatusCaptions[2];
static_assert(Cells(StatusHint) <= 31);  // the hint window is 274 pixels wide
// The spouse hint's window is 120 pixels wide: 12 cells from x 220. The full spouse
// captions would run out of it (and out of the restored rectangle), so the hint says
// "1=has, 2=has not" (income).
inline constexpr ShortText SpouseHint = Caption<"1=มี, 2=ไม่มี">;
static_assert(Cells(SpouseHint) <= 12);

// Menu item 2 with nobody entered: "no tax result to show yet", and the Enter
// button's hint "-back to the main menu".
inline constexpr ShortText NoResultMessage = Caption<"ยังไม่มีผลการคำนวณภาษีที่จะแสดง">;
static_assert(Cells(NoResultMessage) == 25);
inline constexpr ShortText NoResultEnterHint = Caption<"-กลับเมนูหลัก">;
inline constexpr ShortText EnterKeyName = AsciiText("Enter");

}  // namespace paycalc::texts
