/*
 * Draws the nine-field form in its different looks and supplies the positions that data entry
 * shares with it. Everything vertical derives from FieldLabelBox, so labels, values and suffixes
 * stay on one line when the layout constants change. Captions and units come from fixed tables,
 * values from the record passed in. The drawing colour is shared screen state, and the label
 * functions change it, so callers set their own colour before drawing text.
 */
#include "pay/person_form.h"

#include "display/display.h"
#include "display/text.h"
#include "pay/pay_texts.h"
#include "platform/platform.h"

namespace paycalc {

namespace {

constexpr int LabelX1 = 17;
constexpr int LabelX2 = 130;
constexpr int FirstLabelY = 70;
constexpr int LabelStep = 30;
// The bottom row is drawn too, so a box takes 29 rows and leaves one free before the next, 30
// further down.
constexpr int LabelHeight = 28;
constexpr int BaselineOffset = 9;

bool ValidField(int field) { return field >= 1 && field <= FormFieldCount; }

// x1 + (x2 - x1 - 8 cells) / 2, halves away from zero.
int CentredInBox(int x1, int x2, int cells) {
  const int twice = x2 - x1 - CellWidth * cells;  // twice the offset
  // Integer division drops the fraction, so 1 is added first, on the absolute value for a negative
  // offset. With 8-pixel cells, 14 cells leave 1 and give offset 1; 15 cells leave -7 and give -4.
  const int offset = twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
  return x1 + offset;
}

ShortText FieldValue(const PersonRecord& record, int field) {
  switch (field) {
    case 1: return record.gradeText;
    case 2: return record.payText;
    case 3: return record.allowanceText;
    case 4: return StatusCaption(record.familyStatus);
    case 5: return SpouseCaption(record.spouseCode);
    case 6: return record.dependantsText;
    case 7: return record.higherRateText;
    case 8: return record.deductionAText;
    case 9: return record.deductionBText;
    default: return {};
  }
}

}  // namespace

LabelBox FieldLabelBox(int field) {
  const int y1 = FirstLabelY + LabelStep * (field - 1);
  return {LabelX1, y1, LabelX2, y1 + LabelHeight};
}

int FieldBaseline(int field) { return FieldLabelBox(field).y1 + BaselineOffset; }

int FieldCaptionX(int field) {
  if (!ValidField(field)) return LabelX1;
  return CentredInBox(LabelX1, LabelX2, FieldCaptionCells[static_cast<std::size_t>(field - 1)]);
}

const ShortText* FieldSuffix(int field) {
  switch (field) {
    case 2:
    case 3:
    case 8:
    case 9: return &MoneyUnit;
    case 6:
    case 7: return &HeadCountUnit;
    default: return nullptr;
  }
}

ShortText StatusCaption(std::int16_t familyStatus) {
  // A code that was never set, such as 0, gives an empty text here instead of an index below the
  // table.
  if (familyStatus < 1 || familyStatus > 3) return {};
  return StatusCaptions[static_cast<std::size_t>(familyStatus - 1)];
}

ShortText SpouseCaption(std::int16_t spouseCode) {
  if (spouseCode < 1 || spouseCode > 2) return {};
  return SpouseCaptions[static_cast<std::size_t>(spouseCode - 1)];
}

void DrawFieldLabel(int field, LabelLook look) {
  if (!ValidField(field)) return;
  const LabelBox box = FieldLabelBox(field);
  const std::uint8_t colourAtCall = Screen().DrawColour();

  if (look == LabelLook::Lit) {
    SetColor(7);
    for (int y = box.y1; y <= box.y2; ++y) DrawHLine(box.x1, box.x2, y);
    SetBlack();
  } else {
    SetBlack();
    // Stays one pixel inside the box on every side, which keeps an outline drawn earlier.
    for (int y = box.y1 + 1; y <= box.y2 - 1; ++y) DrawHLine(box.x1 + 1, box.x2 - 1, y);
    SetWhite();
  }
  DrawText(FieldCaptionX(field), box.y1 + BaselineOffset, FieldCaptions[static_cast<std::size_t>(field - 1)]);
  // Restored before the suffix, which then sets white. After a lit label the caller's colour is
  // therefore back only for fields 1, 4 and 5, which have no suffix.
  if (look == LabelLook::Lit) Screen().SetDrawColour(colourAtCall);

  if (const ShortText* suffix = FieldSuffix(field)) {
    SetWhite();
    DrawText(FieldSuffixX, box.y1 + BaselineOffset, *suffix);
  }
}

void DrawFieldLabel(int field) {
  DrawFieldLabel(field, Screen().DrawColour() == 0 ? LabelLook::Plain : LabelLook::Lit);
}

void DrawPlainLabels() {
  for (int field = 1; field <= FormFieldCount; ++field) {
    SetBlack();
    DrawFieldLabel(field, LabelLook::Plain);
  }
}

void ShowFilledForm(PersonRecord record) {
  constexpr std::uint8_t ValueColour = 14;
  for (int field = 1; field <= FormFieldCount; ++field) {
    Screen().SetDrawColour(ValueColour);
    DrawFieldLabel(field, LabelLook::Lit);
    // Set again because a label with a suffix leaves white behind.
    Screen().SetDrawColour(ValueColour);
    DrawText(FieldValueX, FieldBaseline(field), FieldValue(record, field));
  }
}

// The last label box ends at y 338 and the prompt bar takes y 341 to 372, so this panel runs to
// 380; the stored form has no bar and stops at 348.
void DrawFormPanel() { DrawWindow(5, 61, 300, 380, 7, 15, 0, 1); }

void DrawStoredFormPanel() { DrawWindow(5, 61, 300, 348, 7, 15, 0, 1); }

void DrawFormPromptBar() {
  SetColor(14);
  DrawFilledFrame(15, 341, 290, 372);
}

}  // namespace paycalc
