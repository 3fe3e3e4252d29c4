// The main screen: header with caption, clock and title; the menu bar of three
// buttons; the work area with weekday, date, F1 hint and status line.
#pragma once

#include <cstdint>

#include "common/session.h"
#include "common/short_text.h"

namespace paycalc {

// The menu's share of the session.
struct MenuShare {
  static constexpr SessionShare share = SessionShare::Menu;
  int item = 1;
  std::uint8_t choice = 0;
  ShortText statusText;
};

// The highlighted item (1..3), kept between passes, and what the menu returned:
// 59 (F1), '1', '2' or '3'.
inline int& MenuItem() { return SessionShareOf<MenuShare>().item; }
inline std::uint8_t& MenuChoice() { return SessionShareOf<MenuShare>().choice; }
// The status line of the item last shown (at most 135 codes).
inline ShortText& StatusText() { return SessionShareOf<MenuShare>().statusText; }

inline constexpr int MenuButtonX1[4] = {0, 0, 250, 535};
inline constexpr int MenuButtonX2[4] = {0, 125, 390, 639};

void ShowMainMenu();
void DrawHeader();
void DrawStatusLine(int item);
void FormatDate(int year, int month, int day, int weekday, ShortText& dateText, ShortText& weekdayText);
// The status-line width in cells of an item (1..3) in the current edition.
int StatusWidth(int item);

}  // namespace paycalc
