// Where a batch sheet can be cut into blocks that are read on their own: after a
// line end, as the sheet's reader ends a record at every one.
#pragma once

#include <cstddef>
#include <string_view>

namespace paycalc {

// The end of the last complete line in `text`: just past its LF, or past a CR
// known to have no LF after it. 0 when no line ends in it. A CR that is the last
// character is not taken as a line end: a LF may follow it.
std::size_t LastRowEnd(std::string_view text);

// The end of the rows-th line of `text`, as LastRowEnd reads line ends (CR LF, LF
// or CR); 0 when fewer lines than that end in it.
std::size_t RowEndAfter(std::string_view text, std::size_t rows);

}  // namespace paycalc
