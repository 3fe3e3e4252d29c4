/*
 * Checks one sheet row against the rules of the entry form and builds the person record from it.
 * The name goes through caption conversion; for each later field that is asked, Typed loads the
 * text into typed_ and Take stores the answer or refuses it, while Unasked insists that a field
 * the form skips is empty. Grade, family status and dependants are read back from the record to
 * decide what is asked next, so the steps cannot be reordered. The first refusal ends the row.
 */
#include "pay/batch_row.h"

#include <span>

#include "font/pair_rules.h"
#include "font/program_text.h"

namespace paycalc {
namespace {

// Takes the bytes as codes one for one, with no UTF-8 decoding; the shape check that follows lets
// through digits, '-' and '.' alone.
ShortText CodesOf(std::string_view field) {
  return ShortText(std::span(reinterpret_cast<const std::uint8_t*>(field.data()), field.size()));
}

std::string Quoted(std::string_view typed) { return " (" + std::string(typed) + ")"; }

// Walks the fields in the dialogue's order; each step either stores its answer or
// leaves the row's refusal.
class RowReader {
 public:
  explicit RowReader(const std::array<std::string_view, 10>& fields) : fields_(fields) {}

  BatchRowResult Read() {
    const NameReading name = ReadBatchName(fields_[0]);
    if (!name.accepted) return Refused(0, std::string(name.reason));
    result_.name = name.name;

    if (!Typed(1, EntryField::Grade)) return result_;
    // Comes before the grade check, which would report 0 as a grade out of range and not as the
    // cancel answer.
    if (IsSingleZero(typed_)) return Refused(1, std::string(RefusalWords(Refusal::Cancelled)));
    if (!Take(1, EntryField::Grade, CheckGradeAnswer(typed_))) return result_;
    const std::int16_t grade = person().grade;

    if (!Typed(2, EntryField::Pay)) return result_;
    const Answer pay = CheckPayAnswer(grade, typed_);
    // Handled ahead of Take so that the message can name the grade.
    if (pay.refusal == Refusal::PayNotOnLadder) {
      return Refused(2, "not a pay on grade " + std::to_string(grade) + "'s ladder" + Quoted(fields_[2]));
    }
    if (!Take(2, EntryField::Pay, pay)) return result_;

    if (AsksAllowance(grade)) {
      // The && matters: typed_ must hold this field's text before the check reads it and Take
      // stores it.
      if (!Typed(3, EntryField::Allowance) || !Take(3, EntryField::Allowance, CheckAllowanceAnswer(typed_)))
        return result_;
    } else if (!Unasked(3, "the form asks for it only above grade 5")) {
      return result_;
    }

    if (!Typed(4, EntryField::FamilyStatus)) return result_;
    if (!Take(4, EntryField::FamilyStatus, CheckChoiceAnswer(typed_, FamilyStatusChoices), "must be 1, 2 or 3"))
      return result_;
    const std::int16_t status = person().familyStatus;

    if (AsksSpouseCode(status)) {
      if (!Typed(5, EntryField::SpouseCode) ||
          !Take(5, EntryField::SpouseCode, CheckChoiceAnswer(typed_, SpouseCodeChoices), "must be 1 or 2"))
        return result_;
    } else if (!Unasked(5, "the form asks for it only for family status 2")) {
      return result_;
    }

    if (AsksDependants(status)) {
      if (!Typed(6, EntryField::Dependants) || !Take(6, EntryField::Dependants, CheckDependantsAnswer(typed_)))
        return result_;
    } else if (!Unasked(6, "the form does not ask for it for family status 1")) {
      return result_;
    }

    // The dependants' text is consulted only when the status asks for dependants, since otherwise
    // this row has not filled it. With status 3 and dependants 0, column 7 must be empty.
    if (AsksDependants(status) && AsksHigherRate(person().dependantsText)) {
      if (!Typed(7, EntryField::HigherRate) ||
          !Take(7, EntryField::HigherRate, CheckHigherRateAnswer(typed_, person().dependants)))
        return result_;
    } else if (!Unasked(7, AsksDependants(status) ? "the form does not ask for it when the dependants are 0"
                                                  : "the form does not ask for it for family status 1")) {
      return result_;
    }

    if (!Typed(8, EntryField::DeductionA) ||
        !Take(8, EntryField::DeductionA, CheckDeductionAnswer(typed_, DeductionACap)))
      return result_;
    if (!Typed(9, EntryField::DeductionB) ||
        !Take(9, EntryField::DeductionB, CheckDeductionAnswer(typed_, DeductionBCap)))
      return result_;
    // Reached only when the name and all nine answers have passed.
    result_.accepted = true;
    return result_;
  }

 private:
  PersonRecord& person() { return result_.person; }

  // Hands back result_ so that Read can refuse and return in one statement. Answers stored before
  // the refusal stay in the record, so the person of a refused row is incomplete.
  BatchRowResult& Refused(std::size_t column, std::string reason) {
    result_.accepted = false;
    result_.column = BatchInputColumns[column];
    result_.reason = std::move(reason);
    return result_;
  }

  // The field has the shape of something the entry field lets through.
  bool Typed(std::size_t column, EntryField field) {
    const std::string_view raw = fields_[column];
    const std::size_t characters = LayoutOf(field).characters;
    // Measured in bytes before conversion, so the message can give the limit: a grade of 123 is
    // "longer than the entry field's 2 characters (123)".
    if (raw.size() > characters) {
      Refused(column, "longer than the entry field's " + std::to_string(characters) +
                          (characters == 1 ? " character" : " characters") + Quoted(raw));
      return false;
    }
    typed_ = CodesOf(raw);
    if (const Refusal shape = CheckTypedShape(field, typed_); shape != Refusal::None) {
      Refused(column, std::string(RefusalWords(shape)) + (raw.empty() ? "" : Quoted(raw)));
      return false;
    }
    return true;
  }

  // `words` replaces the general phrase for the refusal when a field has a clearer one; the typed
  // text follows in brackets either way.
  bool Take(std::size_t column, EntryField field, const Answer& answer, std::string_view words = {}) {
    if (!answer.Accepted()) {
      Refused(column, std::string(words.empty() ? RefusalWords(answer.refusal) : words) + Quoted(fields_[column]));
      return false;
    }
    // Stores typed_ as it stands, so Typed must have been called last for this same column.
    StoreAnswer(person(), field, typed_, answer.value);
    return true;
  }

  bool Unasked(std::size_t column, std::string_view why) {
    // A single blank already counts as filled and is refused.
    if (fields_[column].empty()) return true;
    Refused(column, "must be empty: " + std::string(why) + Quoted(fields_[column]));
    return false;
  }

  // A reference, so the caller's array must outlive the reader.
  const std::array<std::string_view, 10>& fields_;
  BatchRowResult result_;
  ShortText typed_;
};

}  // namespace

NameReading ReadBatchName(std::string_view utf8) {
  NameReading reading;
  // A UTF-8 character takes at most 4 bytes, so more than 4 * 135 = 540 bytes means more than 135
  // characters, and the conversion can be spared.
  if (utf8.size() > 4 * NameWorkCapacity) {
    reading.reason = "longer than the name field's " + std::to_string(NameFieldCells) + " cells";
    return reading;
  }
  const detail::CaptionResult converted = detail::ConvertCaption(utf8);
  switch (converted.fault) {
    case detail::CaptionFault::None: break;
    case detail::CaptionFault::InvalidUtf8:
      reading.reason = "not valid UTF-8";
      return reading;
    case detail::CaptionFault::CharacterWithoutCode:
      reading.reason = "holds a character the keyboard layout cannot type";
      return reading;
    case detail::CaptionFault::TooLong:
      reading.reason = "longer than the name field's " + std::to_string(NameFieldCells) + " cells";
      return reading;
    // Every other conversion fault ends here, including any added to CaptionFault later.
    default:
      reading.reason = "holds marks that cannot be typed in that order";
      return reading;
  }
  const ShortText& codes = converted.text;
  // The empty test protects codes[0]; an empty name passes this step and the ones below and is
  // accepted.
  if (!codes.empty() && IsNoStartCode(codes[0])) {
    reading.reason = "begins with a character no text may begin with";
    return reading;
  }
  // Two separate limits: (393 - 193) / 8 = 25 cells of width, and 135 codes of working text.
  if (Cells(codes) > NameFieldCells || codes.size() > NameWorkCapacity) {
    reading.reason = "longer than the name field's " + std::to_string(NameFieldCells) + " cells";
    return reading;
  }
  // The name 0 is the cancel answer, whereas 00 is taken as a name.
  if (IsSingleZero(codes)) {
    reading.reason = std::string(RefusalWords(Refusal::Cancelled));
    return reading;
  }
  reading.accepted = true;
  reading.name = codes;
  // Cut after the checks, so a name of 40 codes that fits the cells is accepted and loses its last
  // 5.
  reading.name.truncate(StoredNameCodes);
  return reading;
}

BatchRowResult ReadBatchRow(const std::array<std::string_view, 10>& fields) {
  return RowReader(fields).Read();
}

}  // namespace paycalc
