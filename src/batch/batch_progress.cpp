/*
 * Builds the progress text from a batch's running counts; Grouped and Duration only format the
 * numbers that DescribeProgress derives.
 */
#include "batch/batch_progress.h"

#include <cmath>
#include <cstdio>

namespace paycalc {
namespace {

// 1234567 as "1,234,567"; the counts are never negative.
std::string Grouped(long value) {
  std::string digits = std::to_string(value);
  // Works from the right, so earlier insertions don't shift later ones: 1234567 gets its commas at
  // 4, then at 1.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// Seconds as "m:ss", or "h:mm:ss" from an hour on.
std::string Duration(double seconds) {
  const long total = std::lround(seconds);
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

}  // namespace

std::string DescribeProgress(const BatchProgress& progress, bool withPages, double seconds, std::uint64_t sheetBytes) {
  const long rows = progress.rowsComputed + progress.rowsRefused;
  std::string text =
      Grouped(rows) + (rows == 1 ? " row done, " : " rows done, ") + Grouped(progress.rowsRefused) + " refused";
  if (withPages)
    text += ", " + Grouped(progress.pagesWritten) + (progress.pagesWritten == 1 ? " page" : " pages") + " written";
  // The bound keeps the division away from zero and near-zero times; refused rows count towards
  // the rate too.
  if (seconds >= 0.05) text += ", " + Grouped(std::lround(rows / seconds)) + " rows/s";
  if (sheetBytes > 0 && progress.bytesRead > 0 && progress.bytesRead <= sheetBytes && seconds >= 0.05) {
    // Assumes the rest reads at the pace so far: 250 of 1000 bytes in 10 s gives 10 * 750 / 250,
    // shown as "0:30 left".
    const double left =
        seconds * static_cast<double>(sheetBytes - progress.bytesRead) / static_cast<double>(progress.bytesRead);
    text += ", " + Duration(left) + " left";
  }
  return text;
}

}  // namespace paycalc
