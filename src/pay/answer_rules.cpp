/*
 * Decides whether a typed answer is acceptable and what value it stands for, returning both in an
 * Answer and storing nothing. Pay, allowance, counts and deductions first go through
 * ConvertAmountText and then meet their own limit, if they have one, so a text that does not
 * convert is refused before a limit is looked at. Grades and choices read their digits directly.
 */
#include "pay/answer_rules.h"

#include <algorithm>
#include <array>

#include "pay/ladder.h"

namespace paycalc {
namespace {

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

Answer Refuse(Refusal refusal, Amount value = 0) { return {refusal, value}; }

// A count or amount: converted, then refused when it does not convert or is negative.
Answer ReadAmountAnswer(const ShortText& typed) {
  const AmountReading reading = ConvertAmountText(typed);
  if (!reading.accepted) return Refuse(Refusal::NotANumber, reading.value);
  return {Refusal::None, reading.value};
}

}  // namespace

AmountReading ConvertAmountText(const ShortText& typed) {
  // Characters past the tenth are not parsed: of twelve digits, the first ten make the value.
  const std::span<const std::uint8_t> looked = typed.view().first(std::min(typed.size(), AmountFieldLookedAt));
  const std::optional<Amount> value = ParseAmount(looked);
  if (!value) return {false, 0};
  // A negative number is refused but its value is passed on: -5 gives {false, -5}, where an
  // unreadable text gives 0.
  return {*value >= 0, *value};
}

Answer CheckGradeAnswer(const ShortText& typed) {
  // A whole number: an optional minus sign and at least one digit, nothing else.
  std::size_t i = typed.size() > 0 && typed[0] == '-' ? 1 : 0;
  const bool negative = i == 1;
  // Stops the empty text and a lone minus sign, which have no digit.
  if (i == typed.size()) return Refuse(Refusal::GradeOutOfRange);
  int grade = 0;
  for (; i < typed.size(); ++i) {
    if (!IsDigit(typed[i])) return Refuse(Refusal::GradeOutOfRange);
    // The ceiling prevents overflow while the remaining characters are still checked: 99999 runs
    // 9, 99, 999, 1000, 1000 and is then refused as too high.
    grade = std::min(grade * 10 + (typed[i] - '0'), 1000);
  }
  if (negative) grade = -grade;
  if (grade < LowestGrade || grade > HighestGrade) return Refuse(Refusal::GradeOutOfRange, grade);
  return {Refusal::None, grade};
}

Answer CheckPayAnswer(std::int16_t grade, const ShortText& typed) {
  const Answer amount = ReadAmountAnswer(typed);
  if (!amount.Accepted()) return amount;
  // Must test the text before the ladder is asked: by value alone, 0 and 00 are the same.
  if (IsSingleZero(typed)) return Refuse(Refusal::PayNotOnLadder, amount.value);
  Amount twoRungsUp = 0;
  Amount oneRungUp = 0;
  LadderLookup(grade, amount.value, twoRungsUp, oneRungUp);
  if (twoRungsUp == NotOnLadder) return Refuse(Refusal::PayNotOnLadder, amount.value);
  return amount;
}

Answer CheckAllowanceAnswer(const ShortText& typed) { return ReadAmountAnswer(typed); }

Answer CheckChoiceAnswer(const ShortText& typed, int choices) {
  // With 3 choices, '1' to '3' pass. One character is compared, so choices must stay within 1 to
  // 9.
  if (typed.size() != 1 || typed[0] < '1' || typed[0] > '0' + choices) return Refuse(Refusal::NotAChoice);
  return {Refusal::None, typed[0] - '0'};
}

Answer CheckDependantsAnswer(const ShortText& typed) {
  const Answer count = ReadAmountAnswer(typed);
  if (count.Accepted() && count.value > MaxDependants) return Refuse(Refusal::TooManyDependants, count.value);
  return count;
}

Answer CheckHigherRateAnswer(const ShortText& typed, Amount dependants) {
  const Answer count = ReadAmountAnswer(typed);
  if (count.Accepted() && count.value > dependants) return Refuse(Refusal::TooManyHigherRate, count.value);
  return count;
}

Answer CheckDeductionAnswer(const ShortText& typed, std::int64_t cap) {
  Answer amount = ReadAmountAnswer(typed);
  // Going over the cap is no refusal: 12000 against DeductionACap is accepted as 10000.
  if (amount.Accepted() && amount.value > cap) amount.value = cap;
  return amount;
}

std::string_view RefusalWords(Refusal refusal) {
  // The limits 11 and 3 are written into the words, so they must change together with HighestGrade
  // and MaxDependants.
  switch (refusal) {
    case Refusal::None: return "accepted";
    case Refusal::GradeOutOfRange: return "not a whole number from 1 to 11";
    case Refusal::NotANumber: return "not a number, or negative";
    case Refusal::PayNotOnLadder: return "not a pay on the grade's ladder";
    case Refusal::NotAChoice: return "not one of the choices";
    case Refusal::TooManyDependants: return "more than 3 dependants";
    case Refusal::TooManyHigherRate: return "more higher-rate dependants than dependants";
    case Refusal::Missing: return "empty, but the form asks for it";
    case Refusal::NotAsked: return "must be empty: the form does not ask for it here";
    case Refusal::TooLong: return "longer than the entry field";
    case Refusal::NotNumberKeys: return "holds a character other than digits, '-' and '.'";
    case Refusal::Cancelled: return "0 is the cancel answer";
  }
  return "refused";
}

}  // namespace paycalc
