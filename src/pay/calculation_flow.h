// Menu items 1 and 2: a new person entered and shown on the tax sheet, and the last
// person shown again.
#pragma once

namespace paycalc {

// The screen that shows the person's tax sheet and waits in it. The flow belongs to
// the pay subsystem and the sheet to the tax subsystem, which builds on pay; the
// caller hands the sheet screen in so that pay needs nothing from tax.
using SheetScreen = void (*)();

// Resets the record, takes the grade (the cancel answer 0 returns to the menu with
// the record reset) and the other fields, then asks for Enter (the tax sheet) or Esc
// (the whole form again from an empty record; the name is kept); Enter shows the sheet.
void RunPayCalculation(SheetScreen showSheet);

// The stored person's filled form and tax sheet again, deduction B as entered; the
// no-result message when nobody has been entered since the last reset.
void ShowLastResult(SheetScreen showSheet);

// Beep and a message box that only Enter leaves.
void ShowNoResultMessage();

}  // namespace paycalc
