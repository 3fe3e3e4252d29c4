// One row of a batch sheet: the ten fields as a user would type them into the name
// entry and the person's form, put through the same decisions as the dialogue, in
// the dialogue's order. The first refusal stops the row, as the dialogue would stop
// at that field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/short_text.h"
#include "pay/answer_rules.h"
#include "pay/person_record.h"

namespace paycalc {

inline constexpr std::array<std::string_view, 10> BatchInputColumns{
    "name", "grade", "pay", "allowance", "status", "spouse", "dependants", "higher_rate", "deduction_a", "deduction_b",
};

struct BatchRowResult {
  bool accepted = false;
  PersonRecord person;
  ShortText name;            // as it would be stored in PersonName (35 codes at most); see ReadBatchRow
  bool nameAsTyped = false;  // name read back as UTF-8 is the name field exactly
  std::string_view column;   // the field refused
  std::string reason;        // in words

  // The reader's working texts: a result read into row after row keeps them, and
  // their storage, instead of making them anew for each row.
  struct Workings {
    ShortText typed;
    std::string nameReason;
    std::string plain;
    std::string words;
  } workings;
};

// The name as the name entry would take it, into `name` (as PersonName stores it);
// false, with the reason in `reason`, when it could not be typed. `asTyped` tells
// whether `name` read back as UTF-8 gives `utf8` byte for byte (nothing cut,
// reordered or left out), so that a writer can copy the field instead.
//
// With `wantCodes` false, a name that is known to be accepted as typed without
// building its codes is left as an empty `name` with `asTyped` true: a writer that
// copies the field needs no codes.
bool ReadBatchName(std::string_view utf8, ShortText& name, std::string& reason, bool& asTyped, bool wantCodes = true);

// Printable ASCII other than the two characters the program code gives other
// meanings (92 draws an underline, 96 nothing): each such character is its own code,
// takes one cell, begins a text and follows any other of them without a refusal, and
// comes back as itself.
constexpr bool IsPlainAsciiCode(std::uint8_t c) { return c >= 0x20 && c <= 0x7E && c != '\\' && c != '`'; }

// How much of a refused field its report quotes, in characters.
inline constexpr std::size_t QuotedFieldCharacters = 40;

// Appends the field as a refusal quotes it: at most 40 characters, then "..." when
// there is more; control characters and bytes that are not UTF-8 as \xNN, so that
// a hostile field can neither flood the report nor act on the terminal.
void AppendFieldQuote(std::string& out, std::string_view field);

// Reads one row into `result`, which is reset first: a caller reading many rows can
// keep one result and its reason's storage. With `wantNameCodes` false the name's
// codes are left out where the name is as typed (see ReadBatchName).
void ReadBatchRow(const std::array<std::string_view, 10>& fields, BatchRowResult& result, bool wantNameCodes = true);
BatchRowResult ReadBatchRow(const std::array<std::string_view, 10>& fields);

namespace detail {
// ReadBatchRow without its quick steps for the nine figures: every field is trimmed,
// freed of separators, checked for its shape and put to the answer rules. It gives
// the same result; the tests hold the quick steps to it.
void ReadBatchRowTheLongWay(const std::array<std::string_view, 10>& fields, BatchRowResult& result,
                            bool wantNameCodes = true);
}  // namespace detail

}  // namespace paycalc
