// The cells of a sheet, as its rows are read, written as comma-separated UTF-8
// text: one line per sheet row (an empty row an empty line), so that the line a row
// reader counts is the sheet's row number. Every row has at least as many fields as
// the first row that holds anything (the header), as a row saved to CSV would.
// Lengths are in UTF-8 bytes, as the desktop program counts them.

// The limits of a sheet as spreadsheets have them; beyond them a sheet is refused.
export const MaxSheetRows = 1048576;
export const MaxSheetColumns = 16384;
// A cell's text is kept up to this many bytes (more than any field of a row takes).
export const MaxCellBytes = 64 * 1024;
// A row's line is cut after this many bytes: a row reader refuses such a row as too
// long without reading its fields.
export const MaxRowLineBytes = 1024 * 1024 + 1;
// The whole text of a sheet is held in the browser: past this it is refused rather
// than exhausting the tab (a list of a million rows is about a tenth of it).
export const MaxSheetTextBytes = 512 * 1024 * 1024;

// A JavaScript string holding a cell's text is kept to this many code units: never
// fewer bytes than MaxCellBytes, and a pair of surrogates is never split before it.
export const MaxCellUnits = MaxCellBytes + 1;

// Appends `text` to a cell's kept text, no longer than MaxCellUnits.
export function keep(into, text) {
  return into.length >= MaxCellUnits ? into : into + text.slice(0, MaxCellUnits - into.length);
}

export function utf8Length(text) {
  let bytes = 0;
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (c < 0x80) bytes += 1;
    else if (c < 0x800) bytes += 2;
    else if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next < 0xe000) {
        bytes += 4;
        ++i;
      } else {
        bytes += 3;
      }
    } else bytes += 3;
  }
  return bytes;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The text of the first `count` bytes of `text` (a character cut short shows as U+FFFD).
export function bytePrefix(text, count) {
  if (text.length <= count / 3) return text;
  const bytes = encoder.encode(text);
  return bytes.length <= count ? text : decoder.decode(bytes.subarray(0, count));
}

// Bytes appended one piece at a time, in blocks, and joined once at the end.
export class ByteSink {
  constructor() {
    this.blocks = [];
    this.block = new Uint8Array(1 << 20);
    this.at = 0;
    this.size = 0;
  }
  append(bytes, length = bytes.length) {
    let from = 0;
    while (from < length) {
      if (this.at === this.block.length) this.flush();
      const n = Math.min(length - from, this.block.length - this.at);
      this.block.set(bytes.subarray(from, from + n), this.at);
      this.at += n;
      from += n;
    }
    this.size += length;
  }
  repeatByte(byte, count) {
    while (count > 0) {
      if (this.at === this.block.length) this.flush();
      const n = Math.min(count, this.block.length - this.at);
      this.block.fill(byte, this.at, this.at + n);
      this.at += n;
      count -= n;
      this.size += n;
    }
  }
  flush() {
    this.blocks.push(this.block.subarray(0, this.at));
    this.block = new Uint8Array(1 << 20);
    this.at = 0;
  }
  bytes() {
    const all = new Uint8Array(this.size);
    let at = 0;
    for (const b of [...this.blocks, this.block.subarray(0, this.at)]) {
      all.set(b, at);
      at += b.length;
    }
    this.blocks = [];
    this.block = new Uint8Array(0);
    this.at = 0;
    return all;
  }
}

// A line being made, in bytes.
class Line {
  constructor() {
    this.bytes = new Uint8Array(4096);
    this.length = 0;
  }
  room(more) {
    if (this.length + more <= this.bytes.length) return;
    let size = this.bytes.length * 2;
    while (size < this.length + more) size *= 2;
    const grown = new Uint8Array(size);
    grown.set(this.bytes.subarray(0, this.length));
    this.bytes = grown;
  }
  commas(count) {
    this.room(count);
    this.bytes.fill(0x2c, this.length, this.length + count);
    this.length += count;
  }
  byte(b) {
    this.room(1);
    this.bytes[this.length++] = b;
  }
}

let scratch = new Uint8Array(3 * MaxCellUnits + 8);

// Appends a field: quoted when it holds a comma or a quote, its quotes doubled. A line
// break cannot be in a field of a row's line: it is written as the sign for a new
// line (U+2424), which no field takes, so that the row is refused and shows where.
function appendField(line, text) {
  if (text.length > MaxCellUnits) text = text.slice(0, MaxCellUnits);
  if (scratch.length < 3 * text.length) scratch = new Uint8Array(3 * text.length);
  const count = Math.min(encoder.encodeInto(text, scratch).written, MaxCellBytes);
  const b = scratch;
  let quoted = false;
  let special = 0;
  for (let i = 0; i < count; ++i) {
    const c = b[i];
    if (c === 0x2c || c === 0x22) quoted = true;
    if (c === 0x22 || c === 0x0a || c === 0x0d) ++special;
  }
  line.room(count + 2 * special + 2);
  const out = line.bytes;
  let at = line.length;
  if (quoted) out[at++] = 0x22;
  if (special === 0) {
    out.set(b.subarray(0, count), at);
    at += count;
  } else {
    for (let i = 0; i < count; ++i) {
      const c = b[i];
      if (c === 0x22) {
        out[at++] = 0x22;
        out[at++] = 0x22;
      } else if (c === 0x0a || c === 0x0d) {
        out[at++] = 0xe2;
        out[at++] = 0x90;
        out[at++] = 0xa4;
      } else {
        out[at++] = c;
      }
    }
  }
  if (quoted) out[at++] = 0x22;
  line.length = at;
}

export class SheetRows {
  // The text goes to `out` (a ByteSink); with `out` null the rows are only checked.
  constructor(out) {
    this.out = out;
    this.row = 0;
    this.emptyRows = 0; // empty rows not yet written: only rows that hold something follow
    this.headerFields = 0;
    this.nextColumn = 0; // the column after the last cell of the row
    this.fields = 0; // fields of the row so far (up to its last filled cell)
    this.line = new Line();
  }

  get lastRow() {
    return this.row;
  }

  // Row `row` (from 1, below every earlier one) begins; '' or why it cannot.
  beginRow(row) {
    if (row <= this.row) return `row ${row} comes after row ${this.row}`;
    if (row > MaxSheetRows) return `a row below row ${MaxSheetRows}, more than a sheet holds`;
    this.emptyRows += row - this.row - 1;
    this.row = row;
    this.nextColumn = 0;
    this.fields = 0;
    this.line.length = 0;
    return '';
  }

  // The cell in `column` (from 0, right of every earlier one in the row) holds `text`.
  cell(column, text) {
    if (column < this.nextColumn) return `row ${this.row} has its cells out of order`;
    if (column >= MaxSheetColumns) {
      return `row ${this.row} has a cell right of column ${MaxSheetColumns}, more than a sheet holds`;
    }
    this.nextColumn = column + 1;
    if (text.length === 0) return '';
    const line = this.line;
    if (this.out && line.length < MaxRowLineBytes) {
      // A comma after each field before this one, the empty ones between included.
      line.commas(column - this.fields + (this.fields > 0 ? 1 : 0));
      appendField(line, text);
      if (line.length > MaxRowLineBytes) line.length = MaxRowLineBytes;
    }
    this.fields = column + 1;
    return '';
  }

  // The row ends; it stands for `repeat` rows alike.
  endRow(repeat) {
    if (repeat > MaxSheetRows - this.row + 1 && this.fields > 0) {
      return `row ${this.row} is repeated past row ${MaxSheetRows}, more than a sheet holds`;
    }
    if (this.fields === 0) {
      // Empty rows repeated to the sheet's end are usual: they are only counted.
      this.emptyRows = Math.min(MaxSheetRows, this.emptyRows + repeat);
      this.row = Math.min(MaxSheetRows, this.row + repeat - 1);
      return '';
    }
    if (this.headerFields === 0) this.headerFields = this.fields;
    this.row += repeat - 1;
    if (!this.out) return '';
    const line = this.line;
    if (this.fields < this.headerFields && line.length < MaxRowLineBytes) line.commas(this.headerFields - this.fields);
    line.byte(0x0a);
    const total = this.out.size + this.emptyRows + repeat * line.length;
    if (total > MaxSheetTextBytes) {
      return `the sheet's text is more than ${MaxSheetTextBytes >> 20} MiB, more than a staff list has`;
    }
    this.out.repeatByte(0x0a, this.emptyRows);
    this.emptyRows = 0;
    for (let i = 0; i < repeat; ++i) this.out.append(line.bytes, line.length);
    return '';
  }
}

// Parses a whole number of at most 18 digits (a minus before 0 alone allowed); NaN
// for anything else.
export function parseCount(text) {
  if (text.length === 0 || text.length > 18 || !/^-?[0-9]+$/.test(text)) return NaN;
  const value = Number(text);
  return value >= 0 ? value : NaN;
}

const allDigits = (text) => /^[0-9]*$/.test(text);

// The text of a number as a cell stores it (43050, 999.5, 4.305E4, 1E-3), written out
// in plain decimals exactly (43050, 999.5, 43050, 0.001); other text as it is.
export function plainNumber(stored) {
  let rest = stored;
  let sign = '';
  if (rest.length > 0 && (rest[0] === '-' || rest[0] === '+')) {
    if (rest[0] === '-') sign = '-';
    rest = rest.slice(1);
  }
  const e = rest.search(/[eE]/);
  if (e < 0) return stored;
  const mantissa = rest.slice(0, e);
  let power = rest.slice(e + 1);
  const negative = power.length > 0 && power[0] === '-';
  if (power.length > 0 && (power[0] === '-' || power[0] === '+')) power = power.slice(1);
  // Only a plain number is rewritten, and only one that a sheet's figure could be.
  const MaxShift = 400;
  let exponent = parseCount(power);
  if (Number.isNaN(exponent) || exponent > MaxShift) return stored;
  if (negative) exponent = -exponent;
  const point = mantissa.indexOf('.');
  const whole = point < 0 ? mantissa : mantissa.slice(0, point);
  const fraction = point < 0 ? '' : mantissa.slice(point + 1);
  if (whole.length === 0 && fraction.length === 0) return stored;
  if (!allDigits(whole) || !allDigits(fraction)) return stored;

  let figures = whole + fraction;
  let pointAt = whole.length + exponent;
  if (pointAt < 0) {
    figures = '0'.repeat(-pointAt) + figures;
    pointAt = 0;
  }
  if (pointAt > figures.length) figures += '0'.repeat(pointAt - figures.length);
  let integer = figures.slice(0, pointAt).replace(/^0+/, '');
  const decimals = figures.slice(pointAt).replace(/0+$/, '');
  if (integer.length === 0) integer = '0';
  return sign + integer + (decimals.length === 0 ? '' : '.' + decimals);
}
