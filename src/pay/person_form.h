// The person's data form: nine labelled fields in a panel on the left of the screen.
#pragma once

#include <cstdint>

#include "common/short_text.h"
#include "pay/person_record.h"

namespace paycalc {

inline constexpr int FormFieldCount = 9;
// x where a field's value (or its entry field) starts, and where a suffix stands.
inline constexpr int FieldValueX = 140;
inline constexpr int FieldSuffixX = 220;

struct LabelBox {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// The label box of field 1..9: (17, y1)-(130, y1 + 28) with y1 = 70 + 30 (n - 1).
LabelBox FieldLabelBox(int field);
// The baseline of field 1..9: y1 + 9 (79, 109, ... 319).
int FieldBaseline(int field);
// Where the field's caption starts: centred in the box by its cell count, halves
// away from zero (30 for 11 cells, 26 for 12, 22 for 13, 18 for 14).
int FieldCaptionX(int field);
// The suffix after field 1..9: the money unit (2, 3, 8, 9), the head-count unit (6,
// 7), or nothing.
const ShortText* FieldSuffix(int field);

// The caption field 4 shows for familyStatus 1..3, and field 5 for spouseCode 1..2;
// empty for any other code.
ShortText StatusCaption(std::int16_t familyStatus);
ShortText SpouseCaption(std::int16_t spouseCode);

// Lit: the whole box filled in colour 7 with a black caption, then the colour
// current before the call set again. Plain: the box's interior blanked in colour 0
// with a white caption, so only a box drawn earlier leaves its outline. Either way
// a suffix follows in white.
enum class LabelLook { Lit, Plain };
void DrawFieldLabel(int field, LabelLook look);
// The look follows the drawing colour at the call: 0 plain, any other lit.
void DrawFieldLabel(int field);

// Fields 1 to 9 in the plain look, colour 0 set before each (the printout's form).
void DrawPlainLabels();

// The nine labels lit, each with the record's value beside it in colour 14: the
// texts as typed, and for fields 4 and 5 the status and spouse captions. Works on a
// copy, so drawing cannot alter the record. The caller draws the panel first.
void ShowFilledForm(PersonRecord record);

// The form panel while a person is entered (its foot left for the prompt bar), the
// shorter panel of a stored person shown again, and the yellow prompt bar on which
// the caller draws a prompt in colour 1 at y FormPromptY.
void DrawFormPanel();
void DrawStoredFormPanel();
void DrawFormPromptBar();
inline constexpr int FormPromptY = 351;

}  // namespace paycalc
