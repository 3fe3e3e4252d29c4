// A staff list cut into parts that the batch reads on their own: each part ends at
// a line end (LF, CR LF or a CR alone, as the batch's reader ends a record at each),
// and knows how many line ends come before it, so that the lines its refusals name
// can be counted from the top of the whole list.
const LF = 0x0a;
const CR = 0x0d;

// The header the batch expects; it goes before every part but the first so that
// each part reads as a list of its own.
export const ListHeader = 'name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b';

// Where the line that holds `at` ends (just past its line end), or bytes.length.
function lineEndFrom(bytes, at) {
  for (let i = at; i < bytes.length; ++i) {
    if (bytes[i] === LF) return i + 1;
    if (bytes[i] === CR) return i + 1 < bytes.length && bytes[i + 1] === LF ? i + 2 : i + 1;
  }
  return bytes.length;
}

// The line ends in bytes[start, end).
export function countLineEnds(bytes, start = 0, end = bytes.length) {
  let lines = 0;
  for (let i = start; i < end; ++i) {
    if (bytes[i] === LF) ++lines;
    else if (bytes[i] === CR && !(i + 1 < end && bytes[i + 1] === LF)) ++lines;
  }
  return lines;
}

// Whether bytes[start, end) holds a character that is not a line end (after a
// byte-order mark): the first part must hold the list's first record, its header.
function holdsRecord(bytes, start, end) {
  let i = start;
  if (end - i >= 3 && bytes[i] === 0xef && bytes[i + 1] === 0xbb && bytes[i + 2] === 0xbf) i += 3;
  for (; i < end; ++i)
    if (bytes[i] !== LF && bytes[i] !== CR) return true;
  return false;
}

// The parts of the list: about `partBytes` bytes each, at most `partLines` lines
// (0: any number), never cutting a line. Each part is {start, end, linesBefore}.
export function splitList(bytes, { partBytes = 256 * 1024, partLines = 0 } = {}) {
  const parts = [];
  let start = 0;
  let linesBefore = 0;
  while (start < bytes.length || parts.length === 0) {
    let end = start;
    let lines = 0;
    for (;;) {
      if (end >= bytes.length) break;
      end = lineEndFrom(bytes, end);
      ++lines;
      const full = end - start >= partBytes || (partLines > 0 && lines >= partLines);
      if (full && (parts.length > 0 || holdsRecord(bytes, start, end))) break;
    }
    const ends = countLineEnds(bytes, start, end);
    parts.push({ start, end, linesBefore });
    linesBefore += ends;
    start = end;
    if (end >= bytes.length) break;
  }
  return parts;
}
