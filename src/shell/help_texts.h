// The fixed texts of the help page, in Thai. The page has three numbered sections,
// one per menu item: lines 1 to 7 (a new person's calculation), 8 to 11 (the last
// result and its printout) and 12 (the end of the work). Each section's first line
// starts with its number, the others with three blanks.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "font/program_text.h"
#include "shell/main_texts.h"

namespace paycalc::texts {

inline constexpr ShortText HelpTitle = Caption<"คำแนะนำการใช้โปรแกรม">;
inline constexpr ShortText HelpEnterHint = Caption<"-กลับสู่เมนูหลัก">;

inline constexpr std::array<ShortText, 12> HelpLines = {
    Caption<" 1. "> + MenuItemCaptions[0] + Caption<" : พิมพ์ชื่อผู้มีเงินได้ แล้วใส่ระดับเงินเดือน 1-11, เงินเดือนปัจจุบัน">,
    Caption<"   ซึ่งต้องตรงกับอัตราในบัญชีเงินเดือนของระดับนั้น (ดูได้จากตารางที่แสดงไว้)">,
    Caption<"   สถานภาพสมรส ใส่ 1 = โสด, 2 = สมรส, 3 = หม้าย">,
    Caption<"   เงินได้ของคู่สมรส (ถามเฉพาะผู้สมรส) ใส่ 1 = มีเงินได้, 2 = ไม่มีเงินได้">,
    Caption<"   จำนวนบุตรรวมไม่เกิน 3 คน และบุตรในสถานศึกษาต้องไม่เกินจำนวนบุตรรวม">,
    Caption<"   เบี้ยประกันชีวิตหักได้ไม่เกิน 10,000 บาท ดอกเบี้ยเงินกู้บ้านไม่เกิน 50,000 บาท">,
    Caption<"   ถ้าคู่สมรสมีเงินได้ หักดอกเบี้ยได้กึ่งหนึ่ง และไม่เกิน 25,000 บาท">,
    Caption<" 2. "> + MenuItemCaptions[1] + Caption<" : แสดงแบบคำนวณภาษีของบุคคลล่าสุดอีกครั้ง">,
    Caption<"   ในหน้าแบบคำนวณภาษี กด Ctrl-P เพื่อพิมพ์ออกทางเครื่องพิมพ์">,
    Caption<"   ก่อนสั่งพิมพ์ ให้เปิดเครื่องพิมพ์และใส่กระดาษให้พร้อม">,
    Caption<"   กด Enter เพื่อกลับสู่เมนูหลัก">,
    Caption<" 3. "> + MenuItemCaptions[2] + Caption<" : ออกจากโปรแกรม กด Esc เพื่อยืนยัน หรือ Enter เพื่อกลับสู่เมนูหลัก">,
};

namespace help_checks {

constexpr bool Holds(const ShortText& text, std::string_view ascii) {
  for (std::size_t at = 0; at + ascii.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; i < ascii.size() && same; ++i) {
      same = text[at + i] == static_cast<std::uint8_t>(ascii[i]);
    }
    if (same) return true;
  }
  return false;
}

constexpr bool Starts(const ShortText& text, std::string_view ascii) {
  return text.size() >= ascii.size() && Holds(ShortText(text.view().first(ascii.size())), ascii);
}

// Lines 1, 8 and 12 open a section, all others continue one.
constexpr bool SectionsAreNumbered() {
  for (std::size_t line = 0; line < HelpLines.size(); ++line) {
    const bool opens = line == 0 || line == 7 || line == 11;
    const char* number = line == 0 ? " 1." : line == 7 ? " 2." : " 3.";
    if (opens ? !Starts(HelpLines[line], number) : !Starts(HelpLines[line], "   ")) return false;
  }
  return true;
}

// A single digit: not next to another digit.
constexpr bool HoldsLoneDigit(const ShortText& text, char digit) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != static_cast<std::uint8_t>(digit)) continue;
    const bool digitBefore = at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9';
    const bool digitAfter = at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9';
    if (!digitBefore && !digitAfter) return true;
  }
  return false;
}

constexpr bool LinesFitTheScreen() {
  for (const ShortText& line : HelpLines) {
    if (10 + 8 * Cells(line) > 640) return false;
  }
  return true;
}

}  // namespace help_checks

static_assert(help_checks::SectionsAreNumbered());
static_assert(help_checks::LinesFitTheScreen());
static_assert(help_checks::Holds(HelpLines[0], "1-11,"));
static_assert(help_checks::Holds(HelpLines[5], "10,000") && help_checks::Holds(HelpLines[5], "50,000"));
static_assert(help_checks::Holds(HelpLines[6], "25,000"));
static_assert(help_checks::HoldsLoneDigit(HelpLines[2], '1') && help_checks::HoldsLoneDigit(HelpLines[3], '2') &&
              help_checks::HoldsLoneDigit(HelpLines[4], '3'));
static_assert(help_checks::Holds(HelpLines[8], "Ctrl-P"));
// The title is centred by CentredTextX, which must count it as its cells.
static_assert(CentresByItsCells(HelpTitle));
// The hint starts at x 293, right of the Enter button, and ends on the screen.
static_assert(293 + 8 * Cells(HelpEnterHint) <= 635);

}  // namespace paycalc::texts
