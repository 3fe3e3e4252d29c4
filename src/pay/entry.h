// The entry of the person's data: the grade (or the cancel answer) on an empty form,
// then fields 2 to 9, each checked by the form's answer rules and asked again until
// accepted. Wrong answers beep, show a timed message where they have one, and are
// drawn over in black.
#pragma once

#include <cstdint>

#include "common/amount.h"
#include "common/short_text.h"

namespace paycalc {

// Draws the form panel with its nine lit labels and the grade prompt, and reads the
// grade until it is 1 to 11 or the cancel answer 0. Returns the text typed; sets
// Person.grade when it is a grade.
ShortText EnterGrade();

// Fills fields 2 to 9 of Person for the grade typed; returns when all are accepted.
void EnterPersonData(const ShortText& gradeText);

// Converts a typed amount (at most its first 10 characters): accepted when it
// converts and is not negative; otherwise sounds the alert beep. The number is
// stored in every case (0 when it does not convert).
void ReadAmountField(const ShortText& typed, bool& accepted, Amount& value);

enum class TimedMessage : std::uint8_t {
  GradeOutOfRange,
  PayNotOnLadder,
  NotANumber,
  TooManyHigherRate,
  TooManyDependants,
};
// Where a message stands: the rectangle saved and restored, its panel and caption.
struct TimedMessageLayout {
  int saveX1, saveY1, saveX2, saveY2;
  int panelX1, panelY1, panelX2, panelY2;
  int captionX, captionY;
};
TimedMessageLayout LayoutOf(TimedMessage message);
// How long a message stays: 20000 ms, 20020 ms in edition C.
int TimedMessageMs();

// Saves the message's rectangle into ScreenSaveB, draws its panel and caption,
// waits without reading keys, and puts the saved pixels back.
void ShowTimedMessage(TimedMessage message);

}  // namespace paycalc
