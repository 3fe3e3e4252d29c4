/*
 * Paints the main screen and runs the menu's key loop. ShowMainMenu has DrawHeader lay out the
 * whole screen, then moves a local highlight until Enter, Esc or F1 ends the loop. The answer goes
 * back through MenuChoice and the highlighted item through MenuItem, which the next pass starts
 * from. The captions of the three buttons are one text across the bar, so it has to be drawn again
 * after buttons are repainted.
 */
#include "shell/main_screen.h"

#include <string>

#include "common/edition.h"
#include "common/edition_traits.h"
#include "display/display.h"
#include "display/text.h"
#include "keyboard/key_read.h"
#include "platform/platform.h"
#include "shell/main_texts.h"
#include "widgets/clock.h"

namespace paycalc {

namespace {

// StatusCellsHold in main_texts.h checks the texts against the same 135 codes, so the cut leaves
// them whole.
constexpr std::size_t StatusTextCapacity = 135;

void DrawMenuCaptions() { DrawText(2, 46, texts::MenuCaptions); }

// Swapping the two edge colours, 15 and 8, makes the button look pressed. Items count from 1;
// entry 0 of the coordinate tables is a filler.
void DrawButton(int item, bool pressed) {
  if (pressed) {
    DrawPanel(MenuButtonX1[item], 37, MenuButtonX2[item], 65, 7, 8, 15);
  } else {
    DrawPanel(MenuButtonX1[item], 37, MenuButtonX2[item], 65, 7, 15, 8);
  }
}

void ShowHighlighted(int item) { ShowHighlightedChoice(MenuButtonX1[item], 37, MenuButtonX2[item], 65); }

// Takes steps of one only: left from 1 gives 0 and wraps to 3, right from 3 gives 4 and wraps to
// 1.
void MoveHighlight(int& current, int step) {
  DrawButton(current, false);
  current += step;
  if (current == 0) current = 3;
  if (current == 4) current = 1;
  DrawButton(current, true);
  DrawMenuCaptions();
  DrawStatusLine(current);
  ShowHighlighted(current);
}

}  // namespace

int StatusWidth(int item) { return TraitsOf(CurrentEdition()).statusCells[static_cast<std::size_t>(item - 1)]; }

// The year is shown in the Buddhist era, 543 ahead: 2024 becomes 2567. The month must be at least
// 1, since 0 would give a negative index.
void FormatDate(int year, int month, int day, int weekday, ShortText& dateText, ShortText& weekdayText) {
  const ShortText& monthName = texts::MonthNames[static_cast<std::size_t>((month - 1) % 12)];
  dateText = AsciiText(std::to_string(day)) + AsciiText(" ") + monthName + AsciiText(" ") +
             AsciiText(std::to_string(year + 543));
  weekdayText = texts::WeekdayNames[static_cast<std::size_t>(weekday % 7)];
}

void DrawStatusLine(int item) {
  SetColor(7);
  DrawFilledFrame(4, 447, 635, 477);
  SetColor(0);
  StatusText() = texts::StatusTexts[EditionIndex(CurrentEdition())][static_cast<std::size_t>(item - 1)];
  StatusText().truncate(StatusTextCapacity);
  DrawText(CentredX(StatusWidth(item)), 457, StatusText());
  SetWhite();
}

void DrawHeader() {
  SetColor(7);
  DrawDoubleFrame(0, 0, 639, 35);
  DrawFilledFrame(4, 2, 635, 33);
  SetColor(0);
  DrawText(15, 14, texts::VersionCaption[EditionIndex(CurrentEdition())]);
  DrawText(445, 14, texts::Title);
  // The second drawing, one pixel to the right, thickens the strokes into bold.
  DrawText(446, 14, texts::Title);
  for (int item = 1; item <= 3; ++item) DrawButton(item, false);
  DrawMenuCaptions();
  SetColor(7);
  DrawDoubleFrame(0, 66, 639, 479);
  const CalendarDate today = TodayDate();
  ShortText dateText, weekdayText;
  FormatDate(today.year, today.month, today.day, today.weekday, dateText, weekdayText);
  SetColor(10);
  DrawText(14, 402, weekdayText);
  SetColor(13);
  DrawText(14, 420, dateText);
  DrawPanel(550, 420, 586, 445, 7, 15, 8);
  SetColor(0);
  DrawText(553, 425, AsciiText(" F1 "));
  SetColor(11);
  DrawText(588, 425, AsciiText("-Help"));
  DrawStatusLine(MenuItem());
}

void ShowMainMenu() {
  SetFullViewport();
  ClearScreen();
  SetBackgroundColour(1);
  DrawHeader();
  MenuChoice() = 0;
  int current = MenuItem();
  DrawButton(current, true);
  DrawMenuCaptions();
  ShowHighlighted(current);
  for (;;) {
    SetColor(7);
    RunClock(260, 10);
    ReadKeyCodes();
    if (LastKeyScan() == Scan::F1) {
      MenuChoice() = Scan::F1;
      MenuItem() = current;
    } else if (LastKeyScan() == Scan::Left) {
      MoveHighlight(current, -1);
    } else if (LastKeyScan() == Scan::Right) {
      MoveHighlight(current, +1);
    }
    if (LastKeyChar() == KeyChar::Enter || LastKeyChar() == KeyChar::Esc || LastKeyScan() == Scan::F1) break;
  }
  // This rectangle is empty, its right edge at -1 and its left at 0, so it covers no button.
  ShowHighlightedChoice(0, 0, -1, -1);
  DrawFilledFrame(4, 2, 635, 33);
  SetColor(0);
  DrawText(15, 14, texts::ShortCaption);
  DrawText(445, 14, texts::Title);
  DrawText(446, 14, texts::Title);
  // Esc means the exit whichever item is highlighted: on item 1 it returns '3' but keeps 1 as the
  // item.
  if (LastKeyChar() == KeyChar::Esc) {
    MenuItem() = current;
    MenuChoice() = '3';
  } else if (LastKeyChar() == KeyChar::Enter) {
    MenuItem() = current;
    MenuChoice() = static_cast<std::uint8_t>('0' + current);
  }
}

}  // namespace paycalc
