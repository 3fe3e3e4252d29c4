#include "batch/batch_row.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "font/exact_text.h"
#include "font/pair_rules.h"
#include "font/program_text.h"
#include "pay/ladder.h"

namespace paycalc {
namespace {

// The field's bytes as codes, written over `text` in place (a new text would be
// zeroed first, and copied again): a row sets ten of them.
void AssignCodes(ShortText& text, std::string_view field) {
  text.length = static_cast<std::uint8_t>(std::min(field.size(), ShortTextCapacity));
  // A byte at a time: the fields are a few characters, shorter than a call to copy them.
  for (std::size_t i = 0; i < text.length; ++i) text.codes[i] = static_cast<std::uint8_t>(field[i]);
}

// Empties the record as PersonRecord{} would, but without clearing the storage of
// its nine texts: a row would otherwise zero and copy 1.5 KB.
void ClearRecord(PersonRecord& person) {
  // The record is reused from row to row, so a member missing from this list would carry the
  // previous person's value into the next row.
  person.gradeText.clear();
  person.payText.clear();
  person.allowanceText.clear();
  person.statusText.clear();
  person.spouseText.clear();
  person.dependantsText.clear();
  person.higherRateText.clear();
  person.deductionAText.clear();
  person.deductionBText.clear();
  person.grade = 0;
  person.monthlyPay = Amount{};
  person.monthlyAllowance = Amount{};
  person.familyStatus = 0;
  person.spouseCode = 0;
  person.dependants = Amount{};
  person.higherRateDependants = Amount{};
  person.deductionA = Amount{};
  person.deductionB = Amount{};
  person.deductionBEntered = Amount{};
}

// Blanks around a figure, as a spreadsheet may leave them, are no part of it.
// (A loop of its own: the set search would call a search of the set per character.)
std::string_view Trimmed(std::string_view field) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t first = 0;
  std::size_t last = field.size();
  while (first < last && blank(field[first])) ++first;
  while (last > first && blank(field[last - 1])) --last;
  return field.substr(first, last - first);
}

// A zero as a spreadsheet writes an empty amount (0, 00, 0.00): where the form does
// not ask, it stands for nothing.
bool IsZero(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const auto zeros = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c == '0'; });
  };
  return !whole.empty() && zeros(whole) && zeros(decimals);
}

// An amount with thousands separators (21,550 or 1,234,567.50) written into `plain`
// without them; false for any other text.
bool WithoutThousands(std::string_view text, std::string& plain) {
  // Most amounts have no separator: a loop over their few characters tells so
  // without the two searches below.
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == ','; })) return false;
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (whole.find(',') == std::string_view::npos) return false;
  const std::size_t firstGroup = whole.find(',');
  if (firstGroup == 0 || firstGroup > 3) return false;
  plain.assign(whole.substr(0, firstGroup));
  for (std::size_t at = firstGroup; at < whole.size(); at += 4) {
    if (whole[at] != ',' || at + 4 > whole.size()) return false;
    plain.append(whole.substr(at + 1, 3));
  }
  if (!std::all_of(plain.begin(), plain.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  if (point != std::string_view::npos) plain.append(text.substr(point));
  return true;
}

// What each byte is to the quick look at a figure: a key of the number field, or
// anything that needs the whole of Typed (a blank to trim, a thousands separator, a
// character the field refuses).
constexpr std::array<bool, 256> MakeNumberKeys() {
  std::array<bool, 256> keys{};
  for (char c = '0'; c <= '9'; ++c) keys[static_cast<unsigned char>(c)] = true;
  keys['-'] = true;
  keys['.'] = true;
  return keys;
}
constexpr std::array<bool, 256> NumberKeys = MakeNumberKeys();

// The field's bytes as codes, as AssignCodes, when it is typed as it stands: not
// empty, no longer than `characters`, and only digits, '-' and '.'. One pass copies
// and looks at each byte; when the field is not so, `text` keeps its length (some
// codes past it may have been written).
bool AssignPlainEntry(ShortText& text, std::string_view field, std::size_t characters) {
  if (field.empty() || field.size() > characters) return false;
  bool plain = true;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    text.codes[i] = c;
    plain &= NumberKeys[c];
  }
  if (plain) text.length = static_cast<std::uint8_t>(field.size());
  return plain;
}

bool IsPlainFigure(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// The quick steps: each decides a field from its bytes as they stand, for the
// answers the form takes so (a figure of digits and at most one point that fits
// the entry field, a choice or count typed as its one digit), writing its codes
// into the record's text while it reads them. They only ever accept: a field they
// do not take goes the long way, which takes it or words its refusal as before.

// The field is a plain figure that fits its entry field; its codes are written into
// the room of `text`, which the caller keeps once it has taken the answer.
template <EntryField Field, std::size_t Capacity>
bool ReadPlainEntry(std::string_view raw, CappedText<Capacity>& text, PlainFigure& figure) {
  static_assert(LayoutOf(Field).characters <= Capacity);
  return raw.size() <= LayoutOf(Field).characters &&
         ReadPlainFigure(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size(), figure, text.Room());
}

// A grade typed as digits from 1 to 11 (0 and 00 are the cancel answer and a
// refusal).
bool QuickGrade(std::string_view raw, PersonRecord& person) {
  static_assert(LayoutOf(EntryField::Grade).characters == 2 && HighestGrade < 100);
  const auto digit = [](char c) { return static_cast<unsigned>(c) - unsigned{'0'}; };
  unsigned grade = 0;
  if (raw.size() == 1 && digit(raw[0]) < 10) {
    grade = digit(raw[0]);
  } else if (raw.size() == 2 && digit(raw[0]) < 10 && digit(raw[1]) < 10) {
    grade = digit(raw[0]) * 10 + digit(raw[1]);
  } else {
    return false;
  }
  if (grade < LowestGrade || grade > HighestGrade) return false;
  std::uint8_t* codes = person.gradeText.Room();
  codes[0] = static_cast<std::uint8_t>(raw[0]);
  codes[1] = static_cast<std::uint8_t>(raw.back());
  person.gradeText.Keep(raw.size());
  person.grade = static_cast<std::int16_t>(grade);
  return true;
}

// A whole pay on the grade's ladder, other than the single digit 0.
bool QuickPay(std::string_view raw, std::int16_t grade, PersonRecord& person) {
  PlainFigure figure;
  if (!ReadPlainEntry<EntryField::Pay>(raw, person.payText, figure) || figure.decimals != 0 ||
      (raw.size() == 1 && figure.count == 0))
    return false;
  std::int64_t twoRungsUp = 0;
  std::int64_t oneRungUp = 0;
  LadderLookupWhole(grade, static_cast<std::int64_t>(figure.count), twoRungsUp, oneRungUp);
  if (twoRungsUp == NotOnLadder) return false;
  person.payText.Keep(raw.size());
  person.monthlyPay = ValueOf(figure);
  return true;
}

// An amount the form takes whatever its size (the allowance, the deductions before
// they are capped).
template <EntryField Field, std::size_t Capacity>
[[gnu::always_inline]] inline bool QuickAmount(std::string_view raw, CappedText<Capacity>& text, Amount& value) {
  PlainFigure figure;
  if (!ReadPlainEntry<Field>(raw, text, figure)) return false;
  text.Keep(raw.size());
  value = ValueOf(figure);
  return true;
}

// A choice or count typed as one digit from `lowest` to `highest`: the digit's
// value, or -1 for a field left to the long way.
int QuickDigit(std::string_view raw, CappedText<2>& text, int lowest, int highest) {
  if (raw.size() != 1) return -1;
  const int digit = raw[0] - '0';
  if (digit < lowest || digit > highest) return -1;
  text.Room()[0] = static_cast<std::uint8_t>(raw[0]);
  text.Keep(1);
  return digit;
}

// Walks the fields in the dialogue's order. Each step stores its answer or adds the
// field's refusal; a refused field does not stop the row, so that every field that
// is wrong is named, once and in field order. A field whose check needs an earlier
// answer (the pay the grade, the spouse the family status) is judged only when that
// answer was taken.
//
// Most fields are answers the form takes as they stand; the quick steps decide those
// from the field's bytes in one pass (reading the figure while writing its codes
// into the record) and leave every other field, and every refusal, to the steps
// that trim, take out separators, check the shape and word the reason.
class RowReader {
 public:
  RowReader(const std::array<std::string_view, 10>& fields, BatchRowResult& result, bool wantNameCodes, bool quick)
      : fields_(fields),
        result_(result),
        wantNameCodes_(wantNameCodes),
        quick_(quick),
        typed_(result.workings.typed),
        plain_(result.workings.plain),
        words_(result.workings.words) {}

  BatchRowResult& Read() {
    result_.accepted = false;
    ClearRecord(result_.person);
    result_.name.clear();
    result_.nameAsTyped = false;
    result_.column = {};
    result_.reason.clear();
    faults_ = 0;

    std::string& nameReason = result_.workings.nameReason;
    if (!ReadBatchName(fields_[0], result_.name, nameReason, result_.nameAsTyped, wantNameCodes_)) {
      Refused(0, {nameReason});
    }

    // Locals, not members: the codes written into the record could otherwise be
    // taken to change them, and they would be read again after each.
    const bool quick = quick_;
    const std::array<std::string_view, 10>& fields = fields_;
    PersonRecord& person = result_.person;

    bool gradeTaken = quick && QuickGrade(fields[1], person);
    if (!gradeTaken && Typed(1, EntryField::Grade)) {
      if (IsSingleZero(typed_)) {
        Refused(1, {RefusalWords(Refusal::Cancelled)});
      } else {
        gradeTaken = Take(1, EntryField::Grade, CheckGradeAnswer(typed_));
      }
    }
    const std::int16_t grade = person.grade;

    const bool payTaken = quick && gradeTaken && QuickPay(fields[2], grade, person);
    if (!payTaken && Typed(2, EntryField::Pay) && gradeTaken) {
      const Answer pay = CheckPayAnswer(grade, typed_);
      if (pay.refusal == Refusal::PayNotOnLadder) {
        Refused(2, {"not a pay on grade ", std::to_string(grade), "'s ladder"}, fields_[2]);
      } else {
        Take(2, EntryField::Pay, pay);
      }
    }

    if (gradeTaken && AsksAllowance(grade)) {
      if (!(quick && QuickAmount<EntryField::Allowance>(fields[3], person.allowanceText, person.monthlyAllowance)) &&
          Typed(3, EntryField::Allowance))
        Take(3, EntryField::Allowance, CheckAllowanceAnswer(typed_));
    } else if (gradeTaken) {
      Unasked(3, "the form asks for it only above grade 5");
    }

    const int statusDigit = quick ? QuickDigit(fields[4], person.statusText, 1, FamilyStatusChoices) : -1;
    if (statusDigit > 0) person.familyStatus = static_cast<std::int16_t>(statusDigit);
    bool statusTaken = statusDigit > 0;
    if (!statusTaken && Typed(4, EntryField::FamilyStatus)) {
      statusTaken =
          Take(4, EntryField::FamilyStatus, CheckChoiceAnswer(typed_, FamilyStatusChoices), "must be 1, 2 or 3");
    }
    const std::int16_t status = person.familyStatus;

    if (statusTaken && AsksSpouseCode(status)) {
      const int spouseDigit = quick ? QuickDigit(fields[5], person.spouseText, 1, SpouseCodeChoices) : -1;
      if (spouseDigit > 0) {
        person.spouseCode = static_cast<std::int16_t>(spouseDigit);
      } else if (Typed(5, EntryField::SpouseCode)) {
        Take(5, EntryField::SpouseCode, CheckChoiceAnswer(typed_, SpouseCodeChoices), "must be 1 or 2");
      }
    } else if (statusTaken) {
      Unasked(5, "the form asks for it only for family status 2");
    }

    bool dependantsTaken = false;
    if (statusTaken && AsksDependants(status)) {
      const int count = quick ? QuickDigit(fields[6], person.dependantsText, 0, MaxDependants) : -1;
      if (count >= 0) person.dependants = count;
      dependantsTaken = count >= 0 || (Typed(6, EntryField::Dependants) &&
                                       Take(6, EntryField::Dependants, CheckDependantsAnswer(typed_)));
    } else if (statusTaken) {
      Unasked(6, "the form does not ask for it for family status 1");
    }

    if (dependantsTaken && AsksHigherRate(person.dependantsText)) {
      const int count = quick ? QuickDigit(fields[7], person.higherRateText, 0, AnswerCode(person.dependants)) : -1;
      if (count >= 0) {
        person.higherRateDependants = count;
      } else if (Typed(7, EntryField::HigherRate)) {
        Take(7, EntryField::HigherRate, CheckHigherRateAnswer(typed_, person.dependants));
      }
    } else if (statusTaken && (dependantsTaken || !AsksDependants(status))) {
      Unasked(7, AsksDependants(status) ? "the form does not ask for it when the dependants are 0"
                                        : "the form does not ask for it for family status 1");
    }

    if (quick && QuickAmount<EntryField::DeductionA>(fields[8], person.deductionAText, person.deductionA)) {
      person.deductionA = std::min(person.deductionA, Amount(DeductionACap));
    } else if (Typed(8, EntryField::DeductionA)) {
      Take(8, EntryField::DeductionA, CheckDeductionAnswer(typed_, DeductionACap));
    }
    if (quick && QuickAmount<EntryField::DeductionB>(fields[9], person.deductionBText, person.deductionB)) {
      person.deductionB = std::min(person.deductionB, Amount(DeductionBCap));
      person.deductionBEntered = person.deductionB;
    } else if (Typed(9, EntryField::DeductionB)) {
      Take(9, EntryField::DeductionB, CheckDeductionAnswer(typed_, DeductionBCap));
    }
    result_.accepted = faults_ == 0;
    return result_;
  }

 private:
  PersonRecord& person() { return result_.person; }

  // The reason is built in the result's own string, which keeps its storage from
  // row to row; the field as typed follows in brackets, when there is one. The
  // first refused field is the result's column; each further one follows its
  // reason as "; COLUMN: REASON".
  void Refused(std::size_t column, std::initializer_list<std::string_view> words, std::string_view typed = {}) {
    if (faults_++ == 0) {
      result_.column = BatchInputColumns[column];
    } else {
      result_.reason += "; ";
      result_.reason += BatchInputColumns[column];
      result_.reason += ": ";
    }
    for (std::string_view w : words) result_.reason += w;
    if (!typed.empty()) {
      result_.reason += " (";
      AppendFieldQuote(result_.reason, typed);
      result_.reason += ')';
    }
  }

  // The field as the form would take it: without blanks around it, and an amount
  // without its thousands separators.
  std::string_view Figure(std::size_t column, EntryField field) {
    const std::string_view text = Trimmed(fields_[column]);
    const bool amount = field == EntryField::Pay || field == EntryField::Allowance || field == EntryField::DeductionA ||
                        field == EntryField::DeductionB;
    if (amount && WithoutThousands(text, plain_)) return plain_;
    return text;
  }

  // The field has the shape of something the entry field lets through. A number
  // longer than the entry field is refused by the rule it breaks.
  bool Typed(std::size_t column, EntryField field) {
    const std::string_view raw = fields_[column];
    const std::size_t characters = LayoutOf(field).characters;
    // Nearly every field is such a figure: nothing to trim or take out, and every
    // check below would pass.
    if (AssignPlainEntry(typed_, raw, characters)) return true;
    const std::string_view text = Figure(column, field);
    if (text.size() > characters) {
      if (!IsPlainFigure(text)) {
        Refused(column, {RefusalWords(Refusal::NotNumberKeys)}, raw);
      } else {
        Refused(column, {TooLongWords(field, characters)}, raw);
      }
      return false;
    }
    AssignCodes(typed_, text);
    if (const Refusal shape = CheckTypedShape(field, typed_); shape != Refusal::None) {
      Refused(column, {RefusalWords(shape)}, raw);
      return false;
    }
    return true;
  }

  // What a number too long for its field breaks: the field's own rule where it has
  // one, else the most figures the form takes.
  std::string_view TooLongWords(EntryField field, std::size_t characters) {
    switch (field) {
      case EntryField::Grade: return RefusalWords(Refusal::GradeOutOfRange);
      case EntryField::Pay:
        words_ = person().grade != 0 ? "not a pay on grade " + std::to_string(person().grade) + "'s ladder"
                                     : "not a pay on any grade's ladder";
        return words_;
      case EntryField::FamilyStatus: return "must be 1, 2 or 3";
      case EntryField::SpouseCode: return "must be 1 or 2";
      case EntryField::Dependants:
      case EntryField::HigherRate: return RefusalWords(Refusal::TooManyDependants);
      default: words_ = "more than the " + std::to_string(characters) + " figures the form takes"; return words_;
    }
  }

  // Must follow Typed for the same column, because it stores typed_ along with the value.
  // Non-empty `words` replace the refusal's standard text.
  bool Take(std::size_t column, EntryField field, const Answer& answer, std::string_view words = {}) {
    if (!answer.Accepted()) {
      Refused(column, {words.empty() ? RefusalWords(answer.refusal) : words}, fields_[column]);
      return false;
    }
    StoreAnswer(person(), field, typed_, answer.value);
    return true;
  }

  // A field the form does not ask: empty, blank or a zero.
  bool Unasked(std::size_t column, std::string_view why) {
    if (fields_[column].empty()) return true;
    const std::string_view text = Trimmed(fields_[column]);
    if (text.empty() || IsZero(text)) return true;
    Refused(column, {"must be empty: ", why}, fields_[column]);
    return false;
  }

  const std::array<std::string_view, 10>& fields_;
  BatchRowResult& result_;
  bool wantNameCodes_;
  bool quick_;
  int faults_ = 0;
  // Kept in the result, which a batch reads row after row into.
  ShortText& typed_;
  std::string& plain_;
  std::string& words_;
};

// The field's width in words; the number follows NameFieldCells.
constexpr std::string_view TooWideForTheName() { return "longer than the name field's 25 cells"; }
static_assert(NameFieldCells == 25);

constexpr std::string_view BeginsWithNoStartWords = "begins with a character no text may begin with";

// The checks of the name entry on the name's codes; a kept name is cut to what
// PersonName stores.
bool CheckName(ShortText& name, std::string& reason) {
  if (!name.empty() && IsNoStartCode(name[0])) {
    reason = BeginsWithNoStartWords;
  } else if (Cells(name) > NameFieldCells || name.size() > NameWorkCapacity) {
    reason = TooWideForTheName();
  } else if (IsSingleZero(name)) {
    reason = RefusalWords(Refusal::Cancelled);
  } else {
    name.truncate(StoredNameCodes);
    return true;
  }
  return false;
}

bool IsPlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsPlainAsciiCode(static_cast<std::uint8_t>(c)); });
}

// The name as the converter gives its codes, checked as the name entry checks them.
bool ReadNameThroughCodes(std::string_view utf8, ShortText& name, std::string& reason, bool& asTyped) {
  // Most names are plain ASCII, which the caption converter would give back byte
  // for byte; it is needed for the rest.
  if (utf8.size() <= NameWorkCapacity && IsPlainAscii(utf8)) {
    AssignCodes(name, utf8);
    if (!CheckName(name, reason)) return false;
    asTyped = name.size() == utf8.size();
    return true;
  }
  const detail::CaptionResult converted = detail::ConvertCaption(utf8);
  switch (converted.fault) {
    case detail::CaptionFault::None:
      name = converted.text;
      if (!CheckName(name, reason)) return false;
      asTyped = converted.exact && name.size() == converted.text.size();
      return true;
    case detail::CaptionFault::InvalidUtf8: reason = "not valid UTF-8"; break;
    case detail::CaptionFault::CharacterWithoutCode:
      reason = "holds a character the keyboard layout cannot type";
      break;
    case detail::CaptionFault::TooLong: reason = TooWideForTheName(); break;
    default: reason = "holds marks that cannot be typed in that order"; break;
  }
  return false;
}

enum class ExactName { Kept, Refused, Cut };

// A name the one pass takes, decided as the converter and CheckName would decide
// it: the converter's codes give the name back exactly. A kept name longer than
// PersonName stores is Cut: its codes are needed.
ExactName DecideExactName(std::string_view utf8, const TypedTextCheck& check, std::string& reason) {
  // A name has at most as many codes and cells as characters: one of no more
  // characters than the field's cells fits, uncounted.
  static_assert(NameFieldCells <= StoredNameCodes);
  std::size_t codes = check.characters;
  int cells = static_cast<int>(check.characters);
  if (check.characters > NameFieldCells) {
    const std::optional<ExactTextShape> shape = ShapeOfTypedText(utf8);
    if (!shape) return ExactName::Cut;  // the two passes disagree: the converter decides
    codes = shape->codes;
    cells = shape->cells;
    if (codes > ShortTextCapacity) {  // the converter stops there
      reason = TooWideForTheName();
      return ExactName::Refused;
    }
  }
  if (codes != 0 && IsNoStartCode(check.firstCode)) {
    reason = BeginsWithNoStartWords;
  } else if (cells > NameFieldCells || codes > NameWorkCapacity) {
    reason = TooWideForTheName();
  } else if (utf8.size() == 1 && utf8[0] == '0') {
    reason = RefusalWords(Refusal::Cancelled);
  } else {
    return codes <= StoredNameCodes ? ExactName::Kept : ExactName::Cut;
  }
  return ExactName::Refused;
}

// Every name but a short one the one pass takes and keeps. `check` is the pass's
// answer (not taken when the codes are wanted). Kept out of ReadBatchName: the
// storage for the converter would otherwise be set up for every name.
[[gnu::noinline]] bool ReadOtherName(std::string_view utf8, ShortText& name, std::string& reason, bool& asTyped,
                                     TypedTextCheck check) {
  asTyped = false;
  if (utf8.size() > 4 * NameWorkCapacity) {
    reason = TooWideForTheName();
    return false;
  }
  // A name the pass takes is decided without its codes, refused ones too, unless
  // it is kept but cut; the converter words the refusal of the rest.
  if (check.taken) {
    switch (DecideExactName(utf8, check, reason)) {
      case ExactName::Kept:
        name.clear();
        asTyped = true;
        return true;
      case ExactName::Refused: return false;
      case ExactName::Cut: break;
    }
  }
  return ReadNameThroughCodes(utf8, name, reason, asTyped);
}

}  // namespace

void AppendFieldQuote(std::string& out, std::string_view field) {
  constexpr char Hex[] = "0123456789ABCDEF";
  const auto escape = [&](std::string_view bytes) {
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      out += "\\x";
      out += Hex[byte >> 4];
      out += Hex[byte & 15];
    }
  };
  // Most fields quoted are short and printable ASCII, a character a byte shown as
  // it is: that part goes in at once.
  std::size_t at = 0;
  const std::size_t most = std::min(field.size(), QuotedFieldCharacters);
  while (at < most && field[at] >= 0x20 && field[at] <= 0x7E) ++at;
  out += field.substr(0, at);
  for (std::size_t shown = at; at < field.size() && shown < QuotedFieldCharacters; ++shown) {
    char32_t ch = 0;
    const std::size_t length = detail::Utf8SequenceAt(field, at, ch);
    const bool control = ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
    if (length == 0) {
      escape(field.substr(at, 1));
      at += 1;
    } else {
      if (control) escape(field.substr(at, length));
      if (!control) out += field.substr(at, length);
      at += length;
    }
  }
  if (at < field.size()) out += "...";
}

bool ReadBatchName(std::string_view utf8, ShortText& name, std::string& reason, bool& asTyped, bool wantCodes) {
  // Most names are typed exactly as they come back, and are short: one pass tells
  // so without their codes. (A name over the byte limit has more characters.)
  static_assert(4 * NameWorkCapacity / 3 > NameFieldCells);
  if (!wantCodes) {
    const TypedTextCheck check = CheckTypedText(utf8);
    if (check.taken && check.characters <= NameFieldCells && !IsNoStartCode(check.firstCode) && utf8 != "0") {
      name.clear();
      asTyped = true;
      return true;
    }
    return ReadOtherName(utf8, name, reason, asTyped, check);
  }
  return ReadOtherName(utf8, name, reason, asTyped, TypedTextCheck{});
}

void ReadBatchRow(const std::array<std::string_view, 10>& fields, BatchRowResult& result, bool wantNameCodes) {
  RowReader(fields, result, wantNameCodes, true).Read();
}

void detail::ReadBatchRowTheLongWay(const std::array<std::string_view, 10>& fields, BatchRowResult& result,
                                    bool wantNameCodes) {
  RowReader(fields, result, wantNameCodes, false).Read();
}

BatchRowResult ReadBatchRow(const std::array<std::string_view, 10>& fields) {
  BatchRowResult result;
  ReadBatchRow(fields, result);
  return result;
}

}  // namespace paycalc
