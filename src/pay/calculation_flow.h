// Menu items 1 and 2: a new person entered and shown on the tax sheet, and the last
// person shown again.
#pragma once

namespace paycalc {

// Resets the record, takes the grade (the cancel answer 0 returns to the menu with
// the record reset) and the other fields, then asks for Enter (the tax sheet) or Esc
// (the whole form again from an empty record; the name is kept).
void RunPayCalculation();

// The stored person's filled form and tax sheet again, deduction B as entered; the
// no-result message when nobody has been entered since the last reset.
void ShowLastResult();

// Beep and a message box that only Enter leaves.
void ShowNoResultMessage();

}  // namespace paycalc
