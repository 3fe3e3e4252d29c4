// The sheets of an .ods workbook are the tables of content.xml. A row or a cell can
// stand for several alike (number-rows-repeated, number-columns-repeated): that is how
// empty rows to the sheet's end are written, and how a run of equal rows is kept.
import { attribute, hasAttribute } from './workbook_xml.mjs';
import { MaxCellBytes, MaxCellUnits, MaxSheetColumns, bytePrefix, parseCount, plainNumber, utf8Length } from './workbook_rows.mjs';

const OdsMimeType = 'application/vnd.oasis.opendocument.spreadsheet';
export const OdsContentMember = 'content.xml';

// A repeat count (1 when absent); 0 with the fault set when it is not a count.
function repeat(events, attributes, name) {
  const text = attribute(attributes, name);
  if (text.length === 0) return 1;
  const count = parseCount(text);
  if (Number.isNaN(count) || count < 1) {
    events.fault = `${name} is "${bytePrefix(text, 20)}"`;
    return 0;
  }
  return count;
}

class OdsSheet {
  constructor(sheetName, rows) {
    this.fault = '';
    this.sheetName = sheetName;
    this.rows = rows;
    this.tableDepth = 0;
    this.found = false;
    this.done = false;
    this.inTable = false;
    this.inCell = false;
    this.hasValue = false;
    this.paragraphs = 0;
    this.annotation = 0;
    this.rowRepeat = 1;
    this.cellRepeat = 1;
    this.column = 0;
    this.text_ = '';
    this.textBytes = 0;
    this.value = '';
    this.names = '';
  }

  start(name, attributes) {
    if (name === 'table') {
      ++this.tableDepth;
      if (
        this.tableDepth === 1 &&
        !this.found &&
        !this.done &&
        (!this.sheetName || attribute(attributes, 'name') === this.sheetName)
      ) {
        this.found = true;
        this.inTable = true;
      } else if (this.tableDepth === 1 && utf8Length(this.names) < 200) {
        if (this.names.length > 0) this.names += ', ';
        this.names += `"${attribute(attributes, 'name')}"`;
      }
      return;
    }
    if (!this.inTable || this.tableDepth !== 1) return;
    if (name === 'table-row') {
      this.rowRepeat = repeat(this, attributes, 'number-rows-repeated');
      if (this.rowRepeat > 0) this.fault = this.fault || this.rows.beginRow(this.rows.lastRow + 1);
      this.column = 0;
    } else if (name === 'table-cell' || name === 'covered-table-cell') {
      this.startCell(attributes);
    } else if (this.inCell) {
      if (name === 'annotation') ++this.annotation;
      if (this.annotation > 0) return;
      if (name === 'p' && this.paragraphs++ > 0) this.keep('\n');
      if (name === 's') {
        const count = attribute(attributes, 'c');
        let spaces = count.length === 0 ? 1 : parseCount(count);
        if (Number.isNaN(spaces)) spaces = 1;
        // The spaces it stands for, up to the bytes a cell keeps.
        const room = MaxCellBytes - this.textBytes;
        if (room > 0) this.keep(' '.repeat(Math.min(spaces, room)));
      }
      if (name === 'tab') this.keep('\t');
      if (name === 'line-break') this.keep('\n');
    }
  }

  end(name) {
    if (name === 'table') {
      if (this.tableDepth === 1 && this.inTable) {
        this.inTable = false;
        this.done = true;
      }
      --this.tableDepth;
      return;
    }
    if (!this.inTable || this.tableDepth !== 1) return;
    if (name === 'table-row') {
      if (this.rowRepeat > 0) this.fault = this.rows.endRow(this.rowRepeat);
    } else if (name === 'table-cell' || name === 'covered-table-cell') {
      this.endCell();
    } else if (name === 'annotation' && this.inCell) {
      --this.annotation;
    }
  }

  text(text) {
    if (this.inCell && this.annotation === 0 && this.paragraphs > 0) this.keep(text);
  }

  missing() {
    if (this.found) return '';
    if (!this.sheetName) return 'the workbook has no sheet';
    return `no sheet named "${this.sheetName}" (the sheets: ${this.names})`;
  }

  keep(text) {
    if (this.text_.length >= MaxCellUnits) return;
    const piece = text.slice(0, MaxCellUnits - this.text_.length);
    this.text_ += piece;
    this.textBytes += utf8Length(piece);
  }

  startCell(attributes) {
    this.cellRepeat = repeat(this, attributes, 'number-columns-repeated');
    this.inCell = true;
    this.paragraphs = 0;
    this.annotation = 0;
    this.text_ = '';
    this.textBytes = 0;
    // The value a typed cell holds, rather than the text it shows in its format.
    const type = attribute(attributes, 'value-type');
    this.value = '';
    this.hasValue = true;
    if (type === 'float' || type === 'percentage' || type === 'currency') {
      this.value = plainNumber(attribute(attributes, 'value'));
    } else if (type === 'date') {
      this.value = attribute(attributes, 'date-value');
    } else if (type === 'time') {
      this.value = attribute(attributes, 'time-value');
    } else if (type === 'boolean') {
      this.value = attribute(attributes, 'boolean-value') === 'true' ? 'TRUE' : 'FALSE';
    } else if (type === 'string' && hasAttribute(attributes, 'string-value')) {
      this.value = attribute(attributes, 'string-value');
    } else {
      this.hasValue = false;
    }
  }

  endCell() {
    this.inCell = false;
    const text = this.hasValue ? this.value : this.text_;
    if (text.length === 0) {
      // Empty cells repeated to the sheet's right edge are usual: only counted.
      this.column = Math.min(MaxSheetColumns, this.column + this.cellRepeat);
      return;
    }
    for (let i = 0; i < this.cellRepeat && !this.fault; ++i) this.fault = this.rows.cell(this.column++, text);
  }
}

// '' when the archive is an .ods workbook, or why not.
export function checkOdsBook(archive) {
  const mimetype = archive.open('mimetype');
  if (mimetype.member) {
    let type = new Uint8Array(0);
    // Its first 128 bytes, as many as a type can take.
    const fault = mimetype.member.read((chunk) => {
      type = chunk;
      return false;
    }, 128);
    if (fault) return fault;
    if (new TextDecoder('latin1').decode(type) !== OdsMimeType) {
      return `not a spreadsheet workbook (its type is not ${OdsMimeType})`;
    }
  }
  if (!archive.has(OdsContentMember)) return `not a workbook of this kind (no ${OdsContentMember} in it)`;
  return '';
}

// The table named `sheetName` (the first when empty) of content.xml.
export function odsSheetEvents(sheetName, rows) {
  return new OdsSheet(sheetName, rows);
}
