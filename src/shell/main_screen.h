// The main screen: header with caption, clock and title; the menu bar of three
// buttons; the work area with weekday, date, F1 hint and status line.
#pragma once

#include <cstdint>

#include "common/short_text.h"

namespace paycalc {

// The highlighted item (1..3), kept between passes, and what the menu returned:
// 59 (F1), '1', '2' or '3'.
extern int MenuItem;
extern std::uint8_t MenuChoice;
// The status line of the item last shown (at most 135 codes).
extern ShortText StatusText;

inline constexpr int MenuButtonX1[4] = {0, 0, 250, 535};
inline constexpr int MenuButtonX2[4] = {0, 125, 390, 639};

void ShowMainMenu();
void DrawHeader();
void DrawStatusLine(int item);
void FormatDate(int year, int month, int day, int weekday, ShortText& dateText, ShortText& weekdayText);
// The status-line width in cells of an item (1..3) in the current edition.
int StatusWidth(int item);

}  // namespace paycalc
