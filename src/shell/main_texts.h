// The fixed texts of start-up, the main screen and the exit question, in Thai.
// Widths that the screens lay out for are checked here, in 8-pixel cells.
#pragma once

#include <algorithm>
#include <array>

#include "common/edition_traits.h"
#include "font/program_text.h"

namespace paycalc::texts {

// The damaged-picture window. Both lines are centred by CentredTextX, which does
// not count the Thai digits and PHINTHU as it counts cells: they keep to codes it
// counts right.
inline constexpr ShortText DamagedPictureLine1 = Caption<"แฟ้มภาพเริ่มต้นเสียหาย">;
inline constexpr ShortText DamagedPictureLine2 = Caption<"กรุณาคัดลอกแฟ้ม LOGO.PIC ใหม่">;
inline constexpr ShortText DamagedPictureHint = Caption<"-จบโปรแกรม">;

// True when CentredTextX's count equals the cells the text takes.
constexpr bool CentresByItsCells(const ShortText& text) {
  int counted = 0;
  for (std::uint8_t c : text.view())
    if ((c >= 32 && c <= 91) || (c >= 93 && c <= 95) || (c >= 97 && c <= 126) || (c >= 160 && c <= 214)) ++counted;
  return counted == Cells(text);
}
static_assert(CentresByItsCells(DamagedPictureLine1) && CentresByItsCells(DamagedPictureLine2));
// The window's interior spans x 176..464: 36 cells.
static_assert(Cells(DamagedPictureLine1) <= 36 && Cells(DamagedPictureLine2) <= 36);
// The hint starts at x 298 and stays inside the window (x 472).
static_assert(298 + 8 * Cells(DamagedPictureHint) <= 464);

// The exit question and its key hints (drawn at x 263, inside the window to x 472).
inline constexpr ShortText ExitQuestion = Caption<"ต้องการจบการทำงานตอนนี้หรือไม่ ?">;
static_assert(Cells(ExitQuestion) == 27);
inline constexpr ShortText ExitEnterHint = Caption<"-กลับสู่เมนูหลัก">;
inline constexpr ShortText ExitEscHint = Caption<"-ออกจากโปรแกรม">;
static_assert(263 + 8 * Cells(ExitEnterHint) <= 464 && 263 + 8 * Cells(ExitEscHint) <= 464);

// The header: the short caption and the edition's stamp (A carries an extra one,
// "edition A.").
inline constexpr ShortText ShortCaption = Caption<"ระบบเงินเดือน">;
inline constexpr std::array<ShortText, EditionCount> VersionStamps =
    RowCaptions<EditionCount, [](std::size_t e) { return EditionTable[e].versionStamp; }>;
inline constexpr std::array<ShortText, EditionCount> VersionCaption = [] {
  std::array<ShortText, EditionCount> captions{};
  for (std::size_t e = 0; e < EditionCount; ++e) captions[e] = ShortCaption + VersionStamps[e];
  return captions;
}();
// Drawn at x 15, the version caption ends before the clock at x 260.
static_assert(std::all_of(VersionCaption.begin(), VersionCaption.end(),
                          [](const ShortText& caption) { return 15 + 8 * Cells(caption) <= 260; }));
inline constexpr ShortText Title = Caption<"คำนวณเงินเดือนและภาษี">;
// Drawn at x 445 and again at 446, it ends inside the header bar (x 635).
static_assert(446 + 8 * Cells(Title) <= 635);

// The menu bar: one text drawn at x 2, a blank, caption 1, 19 blanks, caption 2,
// 22 blanks, caption 3; the runs of blanks put each caption on its button.
inline constexpr std::array<ShortText, 3> MenuItemCaptions = {
    Caption<"คำนวณบุคคลใหม่">,
    Caption<"ผลการคำนวณล่าสุด">,
    Caption<"จบการทำงาน">,
};
inline constexpr ShortText MenuCaptions = Caption<" "> + MenuItemCaptions[0] + Caption<"                   "> +
                                          MenuItemCaptions[1] + Caption<"                      "> + MenuItemCaptions[2];

namespace layout {
inline constexpr int MenuTextX = 2;
inline constexpr std::array<int, 3> ButtonX1 = {0, 250, 535};
inline constexpr std::array<int, 3> ButtonX2 = {125, 390, 639};
// First cell of each caption within MenuCaptions.
inline constexpr std::array<int, 3> CaptionCell = {
    1,
    1 + Cells(MenuItemCaptions[0]) + 19,
    1 + Cells(MenuItemCaptions[0]) + 19 + Cells(MenuItemCaptions[1]) + 22,
};
constexpr bool CaptionOnButton(int item) {
  const int x1 = MenuTextX + 8 * CaptionCell[item];
  const int x2 = x1 + 8 * Cells(MenuItemCaptions[item]) - 1;
  return x1 >= ButtonX1[item] && x2 <= ButtonX2[item];
}
}  // namespace layout
static_assert(layout::CaptionOnButton(0) && layout::CaptionOnButton(1) && layout::CaptionOnButton(2));
static_assert(Cells(MenuCaptions) ==
              1 + 19 + 22 + Cells(MenuItemCaptions[0]) + Cells(MenuItemCaptions[1]) + Cells(MenuItemCaptions[2]));

// StatusTexts[edition][item - 1]: item 1's is the edition's, items 2 and 3 are
// the same in every edition. The main screen centres them by the edition's cells.
inline constexpr std::array<ShortText, EditionCount> NewPersonStatus =
    RowCaptions<EditionCount, [](std::size_t e) { return EditionTable[e].newPersonStatus; }>;
inline constexpr ShortText LastResultStatus = Caption<"แสดงผลการคำนวณภาษีของบุคคลล่าสุด พร้อมสั่งพิมพ์ได้">;
inline constexpr ShortText EndStatus = Caption<"จบการทำงานและออกจากโปรแกรมคำนวณเงินเดือน">;
inline constexpr std::array<std::array<ShortText, 3>, EditionCount> StatusTexts = [] {
  std::array<std::array<ShortText, 3>, EditionCount> texts{};
  for (std::size_t e = 0; e < EditionCount; ++e) texts[e] = {NewPersonStatus[e], LastResultStatus, EndStatus};
  return texts;
}();
constexpr bool StatusCellsHold() {
  for (std::size_t e = 0; e < EditionCount; ++e)
    for (std::size_t i = 0; i < 3; ++i)
      if (Cells(StatusTexts[e][i]) != EditionTable[e].statusCells[i] || StatusTexts[e][i].size() > 135) return false;
  return true;
}
static_assert(StatusCellsHold());
// Editions B and C end status line 1 with a remark in parentheses.
static_assert(StatusTexts[1][0][StatusTexts[1][0].size() - 1] == ')' &&
              StatusTexts[2][0][StatusTexts[2][0].size() - 1] == ')');

// Months 1..12 (index 0 is January) and weekdays 0 (Sunday) .. 6 (Saturday).
inline constexpr std::array<ShortText, 12> MonthNames = {Caption<"มกราคม">,  Caption<"กุมภาพันธ์">,  Caption<"มีนาคม">,
                                                         Caption<"เมษายน">,  Caption<"พฤษภาคม">,  Caption<"มิถุนายน">,
                                                         Caption<"กรกฎาคม">, Caption<"สิงหาคม">,   Caption<"กันยายน">,
                                                         Caption<"ตุลาคม">,   Caption<"พฤศจิกายน">, Caption<"ธันวาคม">};
inline constexpr std::array<ShortText, 7> WeekdayNames = {Caption<"วันอาทิตย์">, Caption<"วันจันทร์">,   Caption<"วันอังคาร">,
                                                          Caption<"วันพุธ">,    Caption<"วันพฤหัสบดี">, Caption<"วันศุกร์">,
                                                          Caption<"วันเสาร์">};

}  // namespace paycalc::texts
