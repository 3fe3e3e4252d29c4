/*
 * Runs the dialogue that fills the record of one person from the keyboard. EnterGrade draws the
 * form and has to come first, because EnterPersonData takes the grade from the record to choose
 * the ladder and the fields to ask. Amounts and counts go through AskAmount, which types, converts
 * and applies a rule until an answer passes; the accepted text and value are then stored together.
 * Two buffers hold covered pixels: A keeps what lies under the ladder, while B is shared by the
 * timed messages and the choice hints, so those two must not be up at once.
 */
#include "pay/entry.h"

#include <array>

#include "common/edition.h"
#include "common/edition_traits.h"
#include "display/display.h"
#include "display/text.h"
#include "editor/edit_line.h"
#include "pay/answer_rules.h"
#include "pay/entry_texts.h"
#include "pay/ladder_view.h"
#include "pay/person_form.h"
#include "pay/person_record.h"
#include "pay/screen_save.h"
#include "platform/platform.h"
#include "sound/beeps.h"

namespace paycalc {
namespace {

constexpr std::uint8_t FieldColour = 14;

// Indexed by TimedMessage, like MessageCaptions below, so both must keep the enum's order. The
// saved rectangle has to contain the panel, or traces of it would stay behind. The first three end
// at y 135, clear of the ladder window that starts at 140.
constexpr std::array<TimedMessageLayout, 5> MessageLayouts{{
    {310, 85, 612, 135, 320, 85, 612, 135, 340, 105},
    {310, 85, 612, 135, 320, 85, 612, 135, 340, 105},
    {320, 85, 528, 135, 320, 85, 528, 135, 340, 105},
    {310, 239, 606, 289, 310, 239, 606, 289, 330, 259},
    {310, 209, 598, 259, 310, 209, 598, 259, 330, 229},
}};

constexpr std::array<const ShortText*, 5> MessageCaptions{
    &texts::GradeRangeMessage,        &texts::PayNotOnLadderMessage,    &texts::NotANumberMessage,
    &texts::TooManyHigherRateMessage, &texts::TooManyDependantsMessage,
};

// The hint window of a choice field and the rectangle it covers.
struct ChoiceHint {
  int x1, y1, x2, y2;
  int textX, textY;
  const ShortText* text;
};
// Each text sits on its field's baseline, 169 for field 4 and 199 for field 5.
constexpr ChoiceHint StatusHintWindow{200, 149, 474, 199, 220, 169, &texts::StatusHint};
constexpr ChoiceHint SpouseHintWindow{200, 179, 320, 229, 220, 199, &texts::SpouseHint};

// Removes a rejected answer from the field: drawn again in black.
void Overdraw(EntryField field, const ShortText& rejected) {
  SetBlack();
  DrawText(FieldValueX, LayoutOf(field).baseline, rejected);
  SetWhite();
}

// Runs the field's editor until something is typed; an empty answer is asked again
// without a sound.
ShortText TypeAnswer(EntryField field) {
  const EntryFieldLayout layout = LayoutOf(field);
  ShortText typed;
  do {
    SetColor(FieldColour);
    EditLine(EditMode::Number, FieldValueX, layout.baseline, layout.rightLimit, typed, layout.capacity);
  } while (typed.empty());
  return typed;
}

// Reads an amount or count until the rule accepts it. `limitMessage` is shown when
// the rule refuses a number for being too large (after the alert beep).
Answer AskAmount(EntryField field, Answer (*rule)(const ShortText&, Amount), Amount ruleArgument,
                 TimedMessage limitMessage, ShortText& typed) {
  for (;;) {
    typed = TypeAnswer(field);
    bool accepted = false;
    Amount value;
    ReadAmountField(typed, accepted, value);
    // ReadAmountField has already beeped by now, so only the message follows; a refusal by the
    // rule needs its own beep below.
    if (!accepted) {
      ShowTimedMessage(TimedMessage::NotANumber);
      Overdraw(field, typed);
      continue;
    }
    const Answer answer = rule(typed, ruleArgument);
    if (answer.Accepted()) return answer;
    AlertBeep();
    ShowTimedMessage(limitMessage);
    Overdraw(field, typed);
  }
}

// The rules in the one shape AskAmount calls.
Answer PayRule(const ShortText& typed, Amount grade) {
  // The grade travels as an Amount only to fit the shared signature; dividing the raw value by
  // Scale gives the whole number back.
  return CheckPayAnswer(static_cast<std::int16_t>(Int(grade).Raw() / Amount::Scale), typed);
}
Answer AnyAmountRule(const ShortText& typed, Amount) { return CheckAllowanceAnswer(typed); }
Answer DependantsRule(const ShortText& typed, Amount) { return CheckDependantsAnswer(typed); }
Answer HigherRateRule(const ShortText& typed, Amount dependants) { return CheckHigherRateAnswer(typed, dependants); }
Answer DeductionRule(const ShortText& typed, Amount cap) {
  return CheckDeductionAnswer(typed, static_cast<std::int64_t>(Int(cap).Raw() / Amount::Scale));
}

// Writes to the record only after acceptance, so a refused answer leaves it untouched. Calls that
// name no limit message fall back on NotANumber.
void EnterAmount(EntryField field, Answer (*rule)(const ShortText&, Amount), Amount ruleArgument,
                 TimedMessage limitMessage = TimedMessage::NotANumber) {
  ShortText typed;
  const Answer answer = AskAmount(field, rule, ruleArgument, limitMessage, typed);
  StoreAnswer(Person(), field, typed, answer.value);
}

// A choice field: its hint window while it is typed, a beep for anything but one of
// its digits, and the chosen code's caption in place of the digit.
void EnterChoice(EntryField field, const ChoiceHint& hint, int choices) {
  SaveScreenRect(ScreenSaveB(), hint.x1, hint.y1, hint.x2, hint.y2);
  DrawWindow(hint.x1, hint.y1, hint.x2, hint.y2, 7, 15, 0, 0);
  SetColor(11);
  DrawText(hint.textX, hint.textY, *hint.text);
  for (;;) {
    const ShortText typed = TypeAnswer(field);
    const Answer answer = CheckChoiceAnswer(typed, choices);
    // No timed message here: the pixels under the hint are in ScreenSaveB, and a message would
    // overwrite them before they are put back.
    if (!answer.Accepted()) {
      AlertBeep();
      Overdraw(field, typed);
      continue;
    }
    // The hint comes down before the caption is drawn, since restoring its pixels afterwards would
    // wipe any caption that reaches x 200.
    RestoreScreenRect(ScreenSaveB(), hint.x1, hint.y1);
    Overdraw(field, typed);
    StoreAnswer(Person(), field, typed, answer.value);
    // The code is read back from the record, so StoreAnswer has to run first.
    const ShortText caption =
        field == EntryField::FamilyStatus ? StatusCaption(Person().familyStatus) : SpouseCaption(Person().spouseCode);
    SetColor(FieldColour);
    DrawText(FieldValueX, LayoutOf(field).baseline, caption);
    return;
  }
}

}  // namespace

TimedMessageLayout LayoutOf(TimedMessage message) { return MessageLayouts[static_cast<std::size_t>(message)]; }

int TimedMessageMs() { return TraitsOf(CurrentEdition()).messageWaitMs; }

void ShowTimedMessage(TimedMessage message) {
  const TimedMessageLayout at = LayoutOf(message);
  SaveScreenRect(ScreenSaveB(), at.saveX1, at.saveY1, at.saveX2, at.saveY2);
  DrawWindow(at.panelX1, at.panelY1, at.panelX2, at.panelY2, 7, 15, 0, 11);
  SetColor(1);
  DrawText(at.captionX, at.captionY, *MessageCaptions[static_cast<std::size_t>(message)]);
  // Keys pressed meanwhile stay waiting for the field that is asked next.
  PauseMs(TimedMessageMs(), PauseKind::HoldsUser);
  RestoreScreenRect(ScreenSaveB(), at.saveX1, at.saveY1);
}

void ReadAmountField(const ShortText& typed, bool& accepted, Amount& value) {
  const AmountReading reading = ConvertAmountText(typed);
  accepted = reading.accepted;
  value = reading.value;
  if (!accepted) AlertBeep();
}

ShortText EnterGrade() {
  DrawFormPanel();
  for (int field = 1; field <= FormFieldCount; ++field) {
    SetColor(7);
    DrawFieldLabel(field, LabelLook::Lit);
  }
  DrawFormPromptBar();
  SetColor(1);
  DrawText(24, FormPromptY, texts::GradePrompt);
  for (;;) {
    const ShortText typed = TypeAnswer(EntryField::Grade);
    // The cancel answer is taken before the range check and returns without writing a grade.
    if (IsSingleZero(typed)) return typed;
    const Answer answer = CheckGradeAnswer(typed);
    Person().grade = static_cast<std::int16_t>(Int(answer.value).Raw() / Amount::Scale);
    if (answer.Accepted()) return typed;
    AlertBeep();
    ShowTimedMessage(TimedMessage::GradeOutOfRange);
    Overdraw(EntryField::Grade, typed);
  }
}

void EnterPersonData(const ShortText& gradeText) {
  Person().gradeText = gradeText;
  const std::int16_t grade = Person().grade;

  // Buffer A rather than B, because a wrong pay shows a timed message while the ladder is still
  // up.
  SaveScreenRect(ScreenSaveA(), 320, 140, 612, 325);
  ShowLadderView(grade);
  ShortText payTyped;
  const Answer pay = AskAmount(EntryField::Pay, PayRule, grade, TimedMessage::PayNotOnLadder, payTyped);
  RestoreScreenRect(ScreenSaveA(), 320, 140);
  StoreAnswer(Person(), EntryField::Pay, payTyped, pay.value);

  // Grades that are not asked for an allowance skip the entry below, so an earlier value has to be
  // cleared first.
  Person().allowanceText.clear();
  Person().monthlyAllowance = 0;
  if (AsksAllowance(grade)) EnterAmount(EntryField::Allowance, AnyAmountRule, 0);

  EnterChoice(EntryField::FamilyStatus, StatusHintWindow, FamilyStatusChoices);
  // This question and the next depend on the status just stored, so field 4 has to be finished
  // first.
  if (AsksSpouseCode(Person().familyStatus)) EnterChoice(EntryField::SpouseCode, SpouseHintWindow, SpouseCodeChoices);
  if (AsksDependants(Person().familyStatus)) {
    EnterAmount(EntryField::Dependants, DependantsRule, 0, TimedMessage::TooManyDependants);
    // The answer to field 6 decides whether field 7 is asked, and its number is handed to the rule
    // as the limit: with 2 dependants, at most 2 can have the higher rate.
    if (AsksHigherRate(Person().dependantsText))
      EnterAmount(EntryField::HigherRate, HigherRateRule, Person().dependants, TimedMessage::TooManyHigherRate);
  }
  EnterAmount(EntryField::DeductionA, DeductionRule, DeductionACap);
  EnterAmount(EntryField::DeductionB, DeductionRule, DeductionBCap);
}

}  // namespace paycalc
