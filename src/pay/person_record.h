// The record of the one person being worked on: what was typed on the form and the
// numbers taken from it. There is exactly one, `Person()`, in each thread's session
// (the dialogue's; a batch's threads each print persons of their own); it outlives
// every screen.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/amount.h"
#include "common/session.h"
#include "common/short_text.h"

namespace paycalc {

// A text with a capacity below ShortText's: a longer value is cut to its first codes
// when it is stored, so the record never holds more than its field allows.
template <std::size_t Capacity>
class CappedText {
 public:
  static constexpr std::size_t capacity = Capacity;

  constexpr CappedText() = default;
  constexpr CappedText(const ShortText& value) { Assign(value); }
  constexpr CappedText& operator=(const ShortText& value) {
    Assign(value);
    return *this;
  }

  constexpr const ShortText& Text() const { return text_; }
  constexpr operator const ShortText&() const { return text_; }
  constexpr std::size_t size() const { return text_.size(); }
  constexpr bool empty() const { return text_.empty(); }
  constexpr void clear() { text_.clear(); }

  // For a reader that writes a text's codes in place while it looks at them, and
  // only then knows whether to keep them: the room for Capacity codes, and the
  // length that keeps the first of them. An empty text stays empty until Keep.
  constexpr std::uint8_t* Room() { return text_.codes.data(); }
  constexpr void Keep(std::size_t length) { text_.length = static_cast<std::uint8_t>(std::min(length, Capacity)); }

 private:
  // Only the codes kept are copied: a whole text is 161 bytes, most answers one to
  // five codes.
  constexpr void Assign(const ShortText& value) {
    text_.length = static_cast<std::uint8_t>(std::min(value.size(), Capacity));
    if (!std::is_constant_evaluated() && Capacity <= ShortCopy) {
      // A short field's whole room at once, a few moves where a loop would take a
      // few instructions a code; the codes past the length mean nothing.
      std::memcpy(text_.codes.data(), value.codes.data(), ShortCopy);
    } else {
      for (std::size_t i = 0; i < text_.length; ++i) text_.codes[i] = value.codes[i];
    }
  }
  static constexpr std::size_t ShortCopy = 16;
  static_assert(ShortCopy <= ShortTextCapacity);
  ShortText text_;
};

struct PersonRecord {
  // The nine fields as typed (fields 1 to 9 of the form).
  CappedText<2> gradeText;
  CappedText<10> payText;
  CappedText<5> allowanceText;  // empty when not asked
  CappedText<2> statusText;
  CappedText<2> spouseText;       // empty when not asked
  CappedText<2> dependantsText;   // empty when not asked
  CappedText<2> higherRateText;   // empty when not asked
  CappedText<10> deductionAText;  // as typed, before capping
  CappedText<10> deductionBText;  // as typed, before capping

  // The numbers taken from them.
  std::int16_t grade = 0;         // 1 to 11
  Amount monthlyPay;              // a rung of the grade; 0: nobody since the reset
  Amount monthlyAllowance;        // grades 6 to 11 only, otherwise 0
  std::int16_t familyStatus = 0;  // 1, 2 or 3; 0 before entry
  std::int16_t spouseCode = 0;    // 1 or 2 when familyStatus is 2, else 0
  Amount dependants;              // 0 to 3
  Amount higherRateDependants;    // 0 to dependants
  Amount deductionA;              // yearly, at most 10000
  Amount deductionB;              // yearly, at most 50000; the tax sheet may halve it
  Amount deductionBEntered;       // deductionB as accepted; restored before each sheet

  // What the tax sheet keeps after it is drawn: the fund total and its text (for the
  // printout's fund note) and the monthly tax.
  Amount fundTotal;
  ShortText fundTotalText;
  Amount monthlyTax;
};

// The person's share of the session: the record and the name.
struct PersonShare {
  static constexpr SessionShare share = SessionShare::Person;
  PersonRecord record;
  ShortText name;
};

inline PersonRecord& Person() { return SessionShareOf<PersonShare>().record; }

// The name of the person of the current calculation, at most 35 codes; empty at
// start-up, replaced by every name entry; "0" means the entry was cancelled. The
// printout reads it.
inline constexpr std::size_t PersonNameCapacity = 35;
inline ShortText& PersonName() { return SessionShareOf<PersonShare>().name; }

// Empties every text and sets every number and code to 0, the figures the tax sheet
// keeps between showings (the fund total and the monthly tax) included.
void ResetPersonRecord();

}  // namespace paycalc
