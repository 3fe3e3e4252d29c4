// Random rows through the batch row reader, once with its quick steps for the nine
// figures and once the long way: the decision, the reasons and every text and
// amount of the record must come out the same. The input is the row's fields,
// separated by commas (missing ones empty).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "batch/batch_row.h"

namespace {

bool SameRecord(const paycalc::PersonRecord& a, const paycalc::PersonRecord& b) {
  return a.gradeText.Text() == b.gradeText.Text() && a.payText.Text() == b.payText.Text() &&
         a.allowanceText.Text() == b.allowanceText.Text() && a.statusText.Text() == b.statusText.Text() &&
         a.spouseText.Text() == b.spouseText.Text() && a.dependantsText.Text() == b.dependantsText.Text() &&
         a.higherRateText.Text() == b.higherRateText.Text() && a.deductionAText.Text() == b.deductionAText.Text() &&
         a.deductionBText.Text() == b.deductionBText.Text() && a.grade == b.grade && a.monthlyPay == b.monthlyPay &&
         a.monthlyAllowance == b.monthlyAllowance && a.familyStatus == b.familyStatus && a.spouseCode == b.spouseCode &&
         a.dependants == b.dependants && a.higherRateDependants == b.higherRateDependants &&
         a.deductionA == b.deductionA && a.deductionB == b.deductionB && a.deductionBEntered == b.deductionBEntered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::array<std::string_view, 10> fields{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < fields.size() && at <= input.size(); ++i) {
    const std::size_t comma = std::min(input.find(',', at), input.size());
    fields[i] = input.substr(at, comma - at);
    at = comma + 1;
  }
  // Kept from one input to the next, as a batch keeps its result from row to row.
  static paycalc::BatchRowResult quick, slow;
  paycalc::ReadBatchRow(fields, quick, false);
  paycalc::detail::ReadBatchRowTheLongWay(fields, slow, false);
  if (quick.accepted != slow.accepted || quick.column != slow.column || quick.reason != slow.reason) std::abort();
  if (!SameRecord(quick.person, slow.person)) std::abort();
  return 0;
}
