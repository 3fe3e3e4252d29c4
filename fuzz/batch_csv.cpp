// Random sheets through the batch run: it must never crash, always give one of its
// three statuses, and never write a result line without its header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "batch/batch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the edition and whether the header is given, so that most
  // inputs reach the rows.
  const auto edition = static_cast<paycalc::Edition>(data[0] % 3);
  std::string sheet;
  if (data[0] & 0x80)
    sheet = "name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n";
  sheet.append(reinterpret_cast<const char*>(data + 1), size - 1);
  std::istringstream in(sheet);
  std::ostringstream out, err;
  const int status = paycalc::RunBatch(in, out, err, edition);
  if (status < 0 || status > 2) std::abort();
  if (status == paycalc::BatchUnreadable && !out.str().empty()) std::abort();
  return 0;
}
