/*
 * Finds cut points in sheet text by scanning for line ends, backwards for the last one and
 * forwards for the n-th.
 */
#include "batch/batch_split.h"

#include <algorithm>
#include <cstring>

namespace paycalc {

std::size_t LastRowEnd(std::string_view text) {
  // Up to a last CR, every CR has its next character in the text.
  std::string_view decided = text;
  if (decided.ends_with('\r')) decided.remove_suffix(1);
  std::size_t last = 0;
  if (const void* lf = memrchr(decided.data(), '\n', decided.size()))
    last = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
  if (const void* found = memrchr(decided.data(), '\r', decided.size())) {
    const std::size_t cr = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    // Looks in `text`, not `decided`, for the next character: in "a\r\r" the first CR ends a line
    // at 2, while the last stays undecided.
    if (text[cr + 1] != '\n') last = std::max(last, cr + 1);
  }
  return last;
}

std::size_t RowEndAfter(std::string_view text, std::size_t rows) {
  std::size_t ended = 0;
  for (std::size_t i = 0; i < text.size() && rows > 0; ++i) {
    if (text[i] == '\r') {
      if (i + 1 == text.size()) break;  // a LF may follow
      if (text[i + 1] == '\n') ++i;
    } else if (text[i] != '\n') {
      continue;
    }
    // For "a\r\nb" and one row, the CR LF pair counts once and the result is 3.
    if (++ended == rows) return i + 1;
  }
  return 0;
}

}  // namespace paycalc
