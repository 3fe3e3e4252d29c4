// The parts of an .xlsx workbook: xl/workbook.xml names the sheets, its relations
// say which member holds each, xl/sharedStrings.xml holds the texts the cells refer
// to by number, and a sheet's member holds its rows of cells.
import { attribute, readXmlMember } from './workbook_xml.mjs';
import { MaxSheetColumns, bytePrefix, keep, parseCount, plainNumber, utf8Length } from './workbook_rows.mjs';

const WorkbookMember = 'xl/workbook.xml';
const RelationsMember = 'xl/_rels/workbook.xml.rels';
const SharedStringsMember = 'xl/sharedStrings.xml';
const MaxSheets = 4096;

// The shared strings are kept up to this size, text and index together: the names of
// half a million staff, within the memory of a batch run.
export const MaxSharedStringBytes = 24 * 1024 * 1024;

class WorkbookEvents {
  constructor() {
    this.fault = '';
    this.sheets = [];
  }
  start(name, attributes) {
    if (name === 'sheet' && this.sheets.length < MaxSheets) {
      this.sheets.push({ name: attribute(attributes, 'name'), relation: attribute(attributes, 'id') });
    }
  }
  end() {}
  text() {}
}

class RelationEvents {
  constructor(id) {
    this.fault = '';
    this.id = id;
    this.target = '';
  }
  start(name, attributes) {
    if (name === 'Relationship' && attribute(attributes, 'Id') === this.id) this.target = attribute(attributes, 'Target');
  }
  end() {}
  text() {}
}

// The text runs of a shared string (<si>) or an inline one (<is>): every <t>, but
// not those of a phonetic reading (<rPh>), which the cell does not show.
class RunText {
  constructor() {
    this.phonetic = 0;
    this.inText = false;
  }
  start(name) {
    if (name === 'rPh') ++this.phonetic;
    if (name === 't' && this.phonetic === 0) this.inText = true;
  }
  end(name) {
    if (name === 'rPh') --this.phonetic;
    if (name === 't') this.inText = false;
  }
}

class SharedStringEvents {
  constructor(book) {
    this.fault = '';
    this.book = book;
    this.run = new RunText();
    this.inString = false;
    this.current = '';
  }
  start(name) {
    if (name === 'si') {
      this.inString = true;
      this.current = '';
    }
    if (this.inString) this.run.start(name);
  }
  end(name) {
    if (!this.inString) return;
    this.run.end(name);
    if (name === 'si') {
      this.inString = false;
      this.book.shared.push(this.current);
      this.current = '';
      this.check(0);
    }
  }
  text(text) {
    if (!this.inString || !this.run.inText) return;
    const bytes = utf8Length(text);
    if (this.check(bytes)) return;
    this.book.sharedBytes += bytes;
    this.current += text;
  }
  check(more) {
    if (this.book.sharedBytes + more + 4 * this.book.shared.length > MaxSharedStringBytes) {
      this.fault = `the shared strings are more than ${MaxSharedStringBytes >> 20} MiB, more than a staff list has`;
      return true;
    }
    return false;
  }
}

// A cell reference's column letters (B7 -> 1); -1 when there are none.
function columnOf(reference) {
  let column = 0;
  let letters = 0;
  for (; letters < reference.length && reference[letters] >= 'A' && reference[letters] <= 'Z'; ++letters) {
    if (letters === 4) return MaxSheetColumns; // past the last column XFD
    column = column * 26 + (reference.charCodeAt(letters) - 64);
  }
  return letters === 0 ? -1 : column - 1;
}

class XlsxSheet {
  constructor(book, rows) {
    this.fault = '';
    this.book = book;
    this.rows = rows;
    this.inData = false;
    this.inCell = false;
    this.inInline = false;
    this.hasValue = false;
    this.column = 0;
    this.nextColumn = 0;
    this.type = '';
    this.value = '';
    this.formula = '';
    this.capture = null; // 'value' or 'formula'
    this.run = new RunText();
  }

  missing() {
    return '';
  }

  start(name, attributes) {
    if (name === 'sheetData') {
      this.inData = true;
    } else if (!this.inData) {
      return;
    } else if (name === 'row') {
      const number = attribute(attributes, 'r');
      let row = this.rows.lastRow + 1;
      if (number.length > 0) {
        row = parseCount(number);
        if (Number.isNaN(row)) row = 0;
      }
      if (row <= 0) {
        this.fault = `a row with the number "${bytePrefix(number, 20)}"`;
        return;
      }
      this.fault = this.rows.beginRow(row);
      this.nextColumn = 0;
    } else if (name === 'c') {
      const reference = attribute(attributes, 'r');
      this.column = reference.length === 0 ? this.nextColumn : columnOf(reference);
      if (this.column < 0) {
        this.fault = `a cell with the reference "${bytePrefix(reference, 20)}"`;
        return;
      }
      this.type = attribute(attributes, 't');
      this.value = '';
      this.formula = '';
      this.hasValue = false;
      this.inCell = true;
    } else if (this.inCell) {
      if (name === 'v') {
        this.capture = 'value';
        this.hasValue = true;
      } else if (name === 'f') {
        this.capture = 'formula';
      } else if (name === 'is') {
        this.inInline = true;
      }
      if (this.inInline) this.run.start(name);
    }
  }

  end(name) {
    if (!this.inData) return;
    if (name === 'sheetData') {
      this.inData = false;
    } else if (name === 'row') {
      this.fault = this.rows.endRow(1);
    } else if (name === 'c') {
      this.inCell = false;
      this.endCell();
    } else if (name === 'v' || name === 'f') {
      this.capture = null;
    } else if (this.inInline) {
      this.run.end(name);
      if (name === 'is') this.inInline = false;
    }
  }

  text(text) {
    if (this.capture === 'value') this.value = keep(this.value, text);
    else if (this.capture === 'formula') this.formula = keep(this.formula, text);
    else if (this.inInline && this.run.inText) this.value = keep(this.value, text);
  }

  endCell() {
    const rows = this.rows;
    const type = this.type;
    this.nextColumn = this.column + 1;
    if (type === 's') {
      const index = parseCount(this.value);
      if (Number.isNaN(index) || index >= this.book.shared.length) {
        this.fault = `a cell refers to shared string "${bytePrefix(this.value, 20)}", which is not there`;
        return;
      }
      this.fault = rows.cell(this.column, this.book.shared[index]);
    } else if (type === 'inlineStr' || type === 'str' || type === 'e' || type === 'd') {
      // Text, a formula's text result as last worked out, an error (#N/A) or a date
      // in ISO form: each as the cell shows it, for the row's checks to judge.
      this.fault = rows.cell(this.column, this.value);
    } else if (type === 'b') {
      this.fault = rows.cell(this.column, this.value === '1' ? 'TRUE' : 'FALSE');
    } else if (this.hasValue) {
      // A number, a formula's result as last worked out included.
      this.fault = rows.cell(this.column, plainNumber(this.value));
    } else if (this.formula.length > 0) {
      // A formula never worked out: its text, which no field takes.
      this.fault = rows.cell(this.column, '=' + this.formula);
    } else {
      this.fault = rows.cell(this.column, '');
    }
  }
}

function sheetNames(sheets) {
  let names = '';
  for (const sheet of sheets) {
    if (names.length > 0) names += ', ';
    names += `"${sheet.name}"`;
    if (utf8Length(names) > 200) return names + ', ...';
  }
  return names;
}

// Finds the sheet named `sheetName` (the first sheet when empty) and reads the shared
// strings: {book} or {error}.
export function readXlsxBook(archive, sheetName) {
  const workbook = new WorkbookEvents();
  let error = readXmlMember(archive, WorkbookMember, workbook);
  if (error) return { error };
  const sheet = workbook.sheets.find((entry) => !sheetName || entry.name === sheetName);
  if (!sheet) {
    return {
      error:
        workbook.sheets.length === 0
          ? 'the workbook has no sheet'
          : `no sheet named "${sheetName}" (the sheets: ${sheetNames(workbook.sheets)})`,
    };
  }
  const relations = new RelationEvents(sheet.relation);
  error = readXmlMember(archive, RelationsMember, relations);
  if (error) return { error };
  if (!relations.target) return { error: `the sheet "${sheet.name}" has no member in the workbook` };
  // A target is relative to the workbook's folder, or from the archive's root.
  const target = relations.target;
  const book = { sheetMember: target[0] === '/' ? target.slice(1) : 'xl/' + target, shared: [], sharedBytes: 0 };
  if (archive.has(SharedStringsMember)) {
    error = readXmlMember(archive, SharedStringsMember, new SharedStringEvents(book));
    if (error) return { error };
  }
  return { book };
}

export function xlsxSheetEvents(book, rows) {
  return new XlsxSheet(book, rows);
}
