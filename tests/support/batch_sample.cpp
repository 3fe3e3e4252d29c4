/*
 * Generates CSV staff lists from a seeded random stream. Sheet writes the header, then calls a row
 * function that builds an accepted row, spoils some of them and joins the fields with commas. One
 * 64-bit state passes by reference through all the steps, so adding, removing or reordering a draw
 * changes the rest of the sheet. Spoil expects a row that AcceptedRow has filled, because it reads
 * the pay and tests which optional fields are empty.
 */
#include "support/batch_sample.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "pay/ladder.h"

namespace paycalc {
namespace {

// splitmix64: small, fast, and the same on every machine (the standard
// distributions are not).
std::uint64_t Next(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Gives 0 to n - 1, so n must be above zero: zero would divide by zero.
long Below(std::uint64_t& state, long n) { return static_cast<long>(Next(state) % static_cast<std::uint64_t>(n)); }

constexpr std::array<std::string_view, 8> ThaiNames{
    "สมชาย ใจดี", "มาลี", "สมศรี มีสุข", "ประเสริฐ", "วิไล", "กิตติ", "น้ำใจ", "ชูศักดิ์",
};
constexpr std::array<std::string_view, 6> Surnames{"Smith", "Jaidee", "Doe", "Wong", "Suk", "Li"};

constexpr std::array<std::string_view, 24> ThaiGivenNames{
    "สมชาย",  "สมศักดิ์",  "ประเสริฐ", "วิไลวรรณ", "กิตติพงษ์", "ณัฐวุฒิ",  "สุภาพร", "ปิยะนุช", "ธนากร", "จิราพร", "อำนาจ", "พรทิพย์",
    "ศิริลักษณ์", "วีระศักดิ์", "บุญเรือน",  "สุรชัย",    "นงลักษณ์", "ชัยวัฒน์", "รัตนา",  "เพ็ญศรี", "ทองใบ", "มณีรัตน์", "อนุชา",  "ยุพิน",
};
constexpr std::array<std::string_view, 24> ThaiFamilyNames{
    "ใจดี",      "ศรีสุข",   "วงศ์สวัสดิ์", "เจริญรุ่งเรือง", "สุขสวัสดิ์",  "แก้วมณี",    "ทองประเสริฐ", "รัตนวงศ์",
    "ศรีสุวรรณ",  "บุญมี",    "พึ่งบุญ",    "จันทร์เพ็ญ",    "สมบูรณ์ชัย", "ธนวัฒน์กุล",  "ปัญญาวงศ์",    "นาคสวัสดิ์",
    "เหลืองอ่อน", "พรหมมา", "มั่นคง",    "กาญจนวิไล",   "อินทร์แก้ว", "ชัยประสิทธิ์", "ศักดิ์สิทธิ์ภักดี",  "ลิ้มเจริญ",
};

template <std::size_t N>
std::string_view Pick(std::uint64_t& state, const std::array<std::string_view, N>& names) {
  return names[static_cast<std::size_t>(Below(state, static_cast<long>(N)))];
}

std::string ThaiName(std::uint64_t& state) {
  std::string name(Pick(state, ThaiGivenNames));
  name.append(" ").append(Pick(state, ThaiFamilyNames));
  return name;
}

// The text is already in CSV form, quotes included, because Line joins fields without escaping
// them. Seven draws in ten fall to the plain default.
std::string Name(std::uint64_t& state, long serial) {
  std::string name;
  switch (Below(state, 10)) {
    case 0: name = ThaiNames[static_cast<std::size_t>(Below(state, ThaiNames.size()))]; break;
    case 1:  // a comma: quoted
      name.append("\"").append(Surnames[static_cast<std::size_t>(Below(state, Surnames.size()))]);
      name.append(", ").append(std::to_string(serial % 1000)).append("\"");
      break;
    case 2:  // quotes inside: doubled
      // Serial 1245 gives "Q ""45""", which a CSV reader takes as Q "45".
      name.append("\"Q \"\"").append(std::to_string(serial % 100)).append("\"\"\"");
      break;
    default: name.append("Person ").append(std::to_string(serial)); break;
  }
  return name;
}

// A whole number below `limit`, now and then with one or two decimals, in at most
// `characters` characters.
std::string AmountText(std::uint64_t& state, long limit, std::size_t characters) {
  std::string text = std::to_string(Below(state, limit));
  if (Below(state, 4) == 0) {
    const long cents = Below(state, 100);
    // Cents 70 become "7" and 0 becomes "0"; adding 100 and cutting the first digit keeps the
    // leading zero, so 5 becomes "05".
    const std::string decimals = cents % 10 == 0 ? std::to_string(cents / 10) : std::to_string(100 + cents).substr(1);
    // Decimals that do not fit are dropped, not cut: with 5 characters 123 can take ".5" but not
    // ".45". The draws are spent either way.
    if (text.size() + 1 + decimals.size() <= characters) text += "." + decimals;
  }
  return text;
}

struct SampleFields {
  std::array<std::string, 10> field;
  bool tenFields = true;
};

SampleFields AcceptedRow(std::uint64_t& state, std::string name) {
  SampleFields row;
  auto& f = row.field;
  f[0] = std::move(name);
  const int grade = static_cast<int>(Below(state, HighestGrade)) + LowestGrade;
  f[1] = std::to_string(grade);
  const auto rungs = LadderRungs(grade);
  const Amount pay = rungs[static_cast<std::size_t>(Below(state, static_cast<long>(rungs.size())))];
  f[2] = std::to_string(static_cast<long>(pay.Raw() / Amount::Scale));
  if (grade > 5) f[3] = AmountText(state, 20000, 5);
  const int status = static_cast<int>(Below(state, 3)) + 1;
  f[4] = std::to_string(status);
  if (status == 2) f[5] = std::to_string(Below(state, 2) + 1);
  if (status != 1) {
    const long dependants = Below(state, 4);
    f[6] = std::to_string(dependants);
    // The higher-rate count is at most the dependants: 3 dependants draw 0 to 3, and none leaves
    // the field blank.
    if (dependants > 0) f[7] = std::to_string(Below(state, dependants + 1));
  }
  f[8] = AmountText(state, 15000, 9);
  f[9] = AmountText(state, 60000, 9);
  return row;
}

// Refusals that replace a field with a fixed text.
struct FixedSpoil {
  std::size_t column;
  std::string_view text;
};
// The wide name has to stay last, since ThaiStaffRow recognises it through back().
constexpr std::array<FixedSpoil, 6> FixedSpoils{{
    {1, "12"},                          // grade out of range
    {4, "4"},                           // not a family status
    {0, "0"},                           // the cancel answer as the name
    {8, "-5"},                          // negative
    {8, "1234567890"},                  // longer than the field
    {0, "abcdefghijklmnopqrstuvwxyz"},  // a name wider than its field
}};

// An accepted row with one thing wrong.
void Spoil(std::uint64_t& state, SampleFields& row) {
  auto& f = row.field;
  // Twelve equally likely kinds: 0 to 5 index FixedSpoils, 6 to 11 reach the switch as 0 to 5. A
  // new case needs the 6 raised.
  const long kind = Below(state, static_cast<long>(FixedSpoils.size()) + 6);
  if (kind < static_cast<long>(FixedSpoils.size())) {
    const FixedSpoil& spoil = FixedSpoils[static_cast<std::size_t>(kind)];
    f[spoil.column] = spoil.text;
    return;
  }
  switch (kind - static_cast<long>(FixedSpoils.size())) {
    case 0: f[2] = std::to_string(std::stol(f[2]) + 10); break;  // between rungs
    case 1: f[9].clear(); break;                                 // missing
    case 2:                                                      // not asked, or missing
      if (f[3].empty())
        f[3] = std::to_string(100);
      else
        f[3].clear();
      break;
    // AcceptedRow gives at most 3 dependants, so 4 is one too many; a blank field, left by status
    // 1, is filled instead.
    case 3: f[6].assign(1, f[6].empty() ? '1' : '4'); break;  // not asked, or too many
    case 4: f[2].push_back('x'); break;                       // not number keys
    default: row.tenFields = false; break;                    // a field short
  }
}

std::string Line(const SampleFields& row) {
  std::string line;
  // Dropping the tenth field also drops its comma, so the row really is short instead of ending in
  // a blank field.
  const std::size_t fields = row.tenFields ? 10 : 9;
  for (std::size_t i = 0; i < fields; ++i) {
    if (i > 0) line += ',';
    line += row.field[i];
  }
  return line;
}

std::string Sheet(long rows, std::uint64_t seed, std::string (*row)(std::uint64_t&), std::size_t rowSize) {
  std::string sheet = "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n";
  sheet.reserve(static_cast<std::size_t>(rows) * rowSize + sheet.size());
  std::uint64_t state = seed;
  for (long i = 0; i < rows; ++i) {
    sheet += row(state);
    // Rows 50, 100 and so on end in CR LF, so a sheet of 50 rows or more mixes both line endings.
    sheet += i % 50 == 49 ? "\r\n" : "\n";
  }
  return sheet;
}

}  // namespace

std::string BatchSampleRow(std::uint64_t& state) {
  // Drawn in a statement of its own before the name, and spent even when the chosen name form
  // ignores it, which keeps the order of draws fixed.
  const long serial = Below(state, 1000000);
  SampleFields row = AcceptedRow(state, Name(state, serial));
  if (Below(state, 3) == 0) Spoil(state, row);
  return Line(row);
}

std::string BatchSampleSheet(long rows, std::uint64_t seed) { return Sheet(rows, seed, BatchSampleRow, 48); }

std::string ThaiStaffRow(std::uint64_t& state) {
  SampleFields row = AcceptedRow(state, ThaiName(state));
  if (Below(state, 5) == 0) {
    Spoil(state, row);
    // The sample's name too wide for the field, in Thai: at least 29 cells.
    if (row.field[0] == FixedSpoils.back().text) {
      row.field[0] = ThaiName(state);
      // Entry 22 is used for all three additions, not drawn, so the added width is the same in
      // each such row.
      for (int i = 0; i < 3; ++i) row.field[0].append(" ").append(ThaiFamilyNames[22]);
    }
  }
  return Line(row);
}

std::string ThaiStaffSheet(long rows, std::uint64_t seed) { return Sheet(rows, seed, ThaiStaffRow, 150); }

}  // namespace paycalc
