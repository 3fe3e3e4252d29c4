// What the person's data form accepts: one decision per field, from the text as it
// was typed (and what the record holds so far) to the value stored or the reason the
// answer is refused. The entry dialogue answers a refusal with its beep and message,
// the batch sheets with words; both take their decisions from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/amount.h"
#include "common/short_text.h"
#include "pay/person_record.h"

namespace paycalc {

enum class Refusal : std::uint8_t {
  None,
  GradeOutOfRange,    // not a whole number from 1 to 11
  NotANumber,         // an amount or count that does not convert, or is negative
  PayNotOnLadder,     // not a rung of the grade, or typed as the single digit 0
  NotAChoice,         // a choice field given anything but one of its digits
  TooManyDependants,  // more than MaxDependants
  TooManyHigherRate,  // more higher-rate dependants than dependants
  // The entry field itself never lets these through; a batch row can hold them.
  Missing,        // empty where the form asks
  NotAsked,       // filled where the form does not ask
  TooLong,        // more characters than the entry field holds
  NotNumberKeys,  // a character other than digits, '-' and '.'
  Cancelled,      // the cancel answer 0 where a person is wanted
};

inline constexpr int MaxDependants = 3;
inline constexpr std::int64_t DeductionACap = 10000;
inline constexpr std::int64_t DeductionBCap = 50000;
inline constexpr int FamilyStatusChoices = 3;
inline constexpr int SpouseCodeChoices = 2;
// ReadAmountField looks at no more than this many characters.
inline constexpr std::size_t AmountFieldLookedAt = 10;

// The fields of the form that the entry types, numbered as the form numbers them.
enum class EntryField : std::uint8_t {
  Grade = 1,
  Pay,
  Allowance,
  FamilyStatus,
  SpouseCode,
  Dependants,
  HigherRate,
  DeductionA,
  DeductionB,
};

// Where a field is typed and how many characters its entry field holds, which is
// (rightLimit - 140) / 8.
struct EntryFieldLayout {
  int baseline = 0;
  int rightLimit = 0;
  std::size_t characters = 0;
  std::size_t capacity = 0;  // of the text it is typed into
};
namespace detail {
inline constexpr int FieldX = 140;
inline constexpr int CellWidthPx = 8;
constexpr EntryFieldLayout Layout(int baseline, int rightLimit, std::size_t capacity) {
  return {baseline, rightLimit, static_cast<std::size_t>((rightLimit - FieldX) / CellWidthPx), capacity};
}
// Fields 1 to 9: baselines of the form, right limits of the entry fields, and the
// capacity of the text each one is typed into (a record text or a working text).
// In the header, so that a batch row's checks look them up without a call.
inline constexpr std::array<EntryFieldLayout, 9> EntryLayouts{{
    Layout(79, 156, 2),
    Layout(109, 180, 10),
    Layout(139, 180, 5),
    Layout(169, 148, 2),
    Layout(199, 148, 2),
    Layout(229, 148, 2),
    Layout(259, 148, 2),
    Layout(289, 212, 10),
    Layout(319, 212, 10),
}};
static_assert(EntryLayouts[0].characters == 2 && EntryLayouts[1].characters == 5 && EntryLayouts[3].characters == 1 &&
              EntryLayouts[7].characters == 9);
}  // namespace detail

constexpr EntryFieldLayout LayoutOf(EntryField field) {
  return detail::EntryLayouts[static_cast<std::size_t>(field) - 1];
}

// The answer typed is the single digit 0 (the cancel answer at the grade, the
// answer that skips the higher-rate count, the pay that is refused).
constexpr bool IsSingleZero(const ShortText& typed) { return typed.size() == 1 && typed[0] == '0'; }

// An amount or count typed: the first AmountFieldLookedAt characters must convert as
// a whole (leading blanks allowed); a text that does not convert gives 0. Accepted
// when it converts and is not below 0.
struct AmountReading {
  bool accepted = false;
  Amount value;
};
AmountReading ConvertAmountText(const ShortText& typed);

// A decision: the value to store when refusal is None.
struct Answer {
  Refusal refusal = Refusal::None;
  Amount value;
  bool Accepted() const { return refusal == Refusal::None; }
};

// Grade: a whole number (digits after an optional minus sign) from 1 to 11. The
// cancel answer is not a grade; callers test IsSingleZero first.
Answer CheckGradeAnswer(const ShortText& typed);
// Monthly pay: an amount that is a rung of the grade's ladder (0 typed as 00 or 0.0
// is on every ladder, the single digit 0 is not).
Answer CheckPayAnswer(std::int16_t grade, const ShortText& typed);
// Monthly allowance, asked above grade 5: any amount, no upper limit.
Answer CheckAllowanceAnswer(const ShortText& typed);
constexpr bool AsksAllowance(std::int16_t grade) { return grade > 5; }
// Family status 1..3 and spouse code 1..2: exactly one of the digits.
Answer CheckChoiceAnswer(const ShortText& typed, int choices);
constexpr bool AsksSpouseCode(std::int16_t familyStatus) { return familyStatus == 2; }
constexpr bool AsksDependants(std::int16_t familyStatus) { return familyStatus == 2 || familyStatus == 3; }
// Dependants: a count of at most 3. Higher-rate dependants: at most the dependants;
// not asked when the dependants were typed as the single digit 0.
Answer CheckDependantsAnswer(const ShortText& typed);
Answer CheckHigherRateAnswer(const ShortText& typed, Amount dependants);
constexpr bool AsksHigherRate(const ShortText& dependantsTyped) { return !IsSingleZero(dependantsTyped); }
// The two deductions: any amount, stored at most at the cap.
Answer CheckDeductionAnswer(const ShortText& typed, std::int64_t cap);

// What only a text from outside the entry field can get wrong: empty, longer than
// the field, or holding a character the number field does not take.
constexpr Refusal CheckTypedShape(EntryField field, const ShortText& typed) {
  if (typed.empty()) return Refusal::Missing;
  if (typed.size() > LayoutOf(field).characters) return Refusal::TooLong;
  for (std::uint8_t c : typed.view())
    if ((c < '0' || c > '9') && c != '-' && c != '.') return Refusal::NotNumberKeys;
  return Refusal::None;
}

// The name entry: a free-text field from x 193 to the right limit 393 (25 advancing
// codes) typed into a text of 135 codes, of which the first 35 are stored.
inline constexpr int NameFieldX = 193;
inline constexpr int NameFieldRightLimit = 393;
inline constexpr int NameFieldCells = (NameFieldRightLimit - NameFieldX) / 8;
inline constexpr std::size_t NameWorkCapacity = 135;
inline constexpr std::size_t StoredNameCodes = 35;

// The whole part of an answer's value as a field's code (a grade, a choice).
constexpr std::int16_t AnswerCode(Amount value) {
  // Every code the form takes is a few units: a 64-bit division then, where the
  // 128-bit one would be a chain of multiplications.
  const AmountRaw raw = value.Raw();
  if (raw >= 0 && raw <= static_cast<AmountRaw>(INT64_MAX))
    return static_cast<std::int16_t>(static_cast<std::uint64_t>(raw) / static_cast<std::uint64_t>(Amount::Scale));
  return static_cast<std::int16_t>(DivideByPowerOfTen(raw, Amount::Decimals).quotient);
}

// Stores an accepted answer where the form keeps it: the text as typed and the
// number taken from it (for the choices, the digit's value as the code). In the
// header, so that a caller naming the field stores straight into its place.
constexpr void StoreAnswer(PersonRecord& person, EntryField field, const ShortText& typed, Amount value) {
  switch (field) {
    case EntryField::Grade:
      person.gradeText = typed;
      person.grade = AnswerCode(value);
      break;
    case EntryField::Pay:
      person.payText = typed;
      person.monthlyPay = value;
      break;
    case EntryField::Allowance:
      person.allowanceText = typed;
      person.monthlyAllowance = value;
      break;
    case EntryField::FamilyStatus:
      person.statusText = typed;
      person.familyStatus = AnswerCode(value);
      break;
    case EntryField::SpouseCode:
      person.spouseText = typed;
      person.spouseCode = AnswerCode(value);
      break;
    case EntryField::Dependants:
      person.dependantsText = typed;
      person.dependants = value;
      break;
    case EntryField::HigherRate:
      person.higherRateText = typed;
      person.higherRateDependants = value;
      break;
    case EntryField::DeductionA:
      person.deductionAText = typed;
      person.deductionA = value;
      break;
    case EntryField::DeductionB:
      person.deductionBText = typed;
      person.deductionB = value;
      // The amount entered is kept apart: the tax sheet may halve the working one.
      person.deductionBEntered = value;
      break;
  }
}

// A few words for a refusal, as the batch sheets report it.
std::string_view RefusalWords(Refusal refusal);

}  // namespace paycalc
