// Persons for the tax sheet tests, filled as a completed entry leaves the record:
// the numbers as accepted and the texts as typed.
#pragma once

#include <string>

#include "common/amount.h"
#include "pay/person_record.h"

namespace paycalc::testing {

struct TypedPerson {
  int grade = 1;
  const char* pay = "0";
  const char* allowance = "";  // empty when not asked
  int familyStatus = 1;
  int spouseCode = 0;
  const char* dependants = "";
  const char* higherRate = "";
  const char* deductionA = "0";
  const char* deductionB = "0";
};

inline Amount Typed(const char* text) {
  if (text[0] == '\0') return 0;
  return *ParseAmount(text);
}

inline PersonRecord MakePerson(const TypedPerson& t) {
  PersonRecord p;
  p.gradeText = AsciiText(std::to_string(t.grade));
  p.grade = static_cast<std::int16_t>(t.grade);
  p.payText = AsciiText(t.pay);
  p.monthlyPay = Typed(t.pay);
  p.allowanceText = AsciiText(t.allowance);
  p.monthlyAllowance = Typed(t.allowance);
  p.statusText = AsciiText(std::to_string(t.familyStatus));
  p.familyStatus = static_cast<std::int16_t>(t.familyStatus);
  if (t.spouseCode != 0) p.spouseText = AsciiText(std::to_string(t.spouseCode));
  p.spouseCode = static_cast<std::int16_t>(t.spouseCode);
  p.dependantsText = AsciiText(t.dependants);
  p.dependants = Typed(t.dependants);
  p.higherRateText = AsciiText(t.higherRate);
  p.higherRateDependants = Typed(t.higherRate);
  p.deductionAText = AsciiText(t.deductionA);
  p.deductionA = std::min(Typed(t.deductionA), Amount(10000));
  p.deductionBText = AsciiText(t.deductionB);
  p.deductionB = std::min(Typed(t.deductionB), Amount(50000));
  p.deductionBEntered = p.deductionB;
  return p;
}

// Grade 1 at 6980 (7120, 7260), single, nothing else.
inline const TypedPerson GradeOnePerson{1, "6980"};
// Grade 11 at 43050 (43980, 44910), allowance 5600, married to an earning spouse,
// two children of whom one in education, both deductions at their caps.
inline const TypedPerson GradeElevenPerson{11, "43050", "5600", 2, 1, "2", "1", "10000", "50000"};

}  // namespace paycalc::testing
