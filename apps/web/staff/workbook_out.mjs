// The sheets of a batch run and the rows it refused, as a workbook (.xlsx or .ods),
// the same cells and formats as the desktop program's `--out sheets.xlsx|.ods`: the
// sheet "sheets" with the run's CSV lines (a bold heading row, names as text,
// figures as numbers shown with the decimals their text has, columns wide enough)
// and the sheet "refused" with each refused row's number and reason. fflate packs
// the archive. Runs in a Web Worker as in node: no DOM.
import { zipSync } from './vendor/fflate.mjs';

// Wide enough for a name the form takes (35 cells) and for any figure the sheet shows.
const NameWidth = 36;
const FigureWidth = 14;
const ReasonWidth = 60;
const MaxXlsxDecimals = 6;
const MaxStyledDecimals = 6;
const MaxStyledWidth = 60;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// How many decimals a figure's text shows (12.50: 2), or -1 when it is not a plain
// decimal number (digits, at most one point, perhaps a minus).
export function figureDecimals(text) {
  if (text.startsWith('-')) text = text.slice(1);
  const point = text.indexOf('.');
  const whole = point < 0 ? text : text.slice(0, point);
  const decimals = point < 0 ? '' : text.slice(point + 1);
  const digits = (part) => /^[0-9]*$/.test(part);
  if (whole.length === 0 || !digits(whole) || !digits(decimals) || (point >= 0 && decimals.length === 0)) return -1;
  // More figures than a number cell keeps exactly: the text is kept as it is.
  if (whole.length + decimals.length > 15) return -1;
  return decimals.length;
}

// Text as a cell may hold it: without the control characters XML 1.0 has no place
// for (each becomes U+FFFD), escaped for XML.
function cellXml(text) {
  // eslint-disable-next-line no-control-regex
  return text.replace(/[\x00-\x08\x0b-\x1f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, '\ufffd').replace(
    /[&<>"]/g,
    (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c],
  );
}

// The fields of one of the run's CSV lines: commas between fields, a quoted field
// with its quotes doubled (no field holds a line break).
export function splitCsvLine(line) {
  const fields = [];
  let at = 0;
  for (;;) {
    let field = '';
    if (at < line.length && line[at] === '"') {
      for (++at; at < line.length; ++at) {
        if (line[at] !== '"') {
          field += line[at];
        } else if (at + 1 < line.length && line[at + 1] === '"') {
          field += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    }
    const comma = line.indexOf(',', at);
    field += line.slice(at, comma < 0 ? undefined : comma);
    fields.push(field);
    if (comma < 0) return fields;
    at = comma + 1;
  }
}

// The lines of the run's sheets: each ended by a line break (a last piece without one
// is not a line), a mark of UTF-8 at the start left out.
function csvLines(bytes) {
  let text = decoder.decode(bytes);
  const lines = text.split('\n');
  lines.pop();
  return lines;
}

// The refused rows among the run's report lines ("line N: COLUMN: REASON"): the
// row's number, and what is wrong with it.
function refusedRows(refusalLines) {
  const rows = [];
  for (const entry of refusalLines) {
    for (const line of String(entry).split('\n')) {
      if (!line.startsWith('line ')) continue;
      const colon = line.indexOf(': ');
      rows.push(colon < 0 ? [line.slice(5), line] : [line.slice(5, colon), line.slice(colon + 2)]);
    }
  }
  return rows;
}

// The sheets of the workbook: a name, its columns ({heading, figure, width}) and its
// rows of fields.
function sheetsOf(sheetsCsv, refusalLines) {
  const sheets = [];
  const lines = csvLines(sheetsCsv);
  if (lines.length > 0) {
    const headings = splitCsvLine(lines[0]);
    const columns = headings.map((heading) => {
      const name = heading === 'name';
      return { heading, figure: !name, width: Math.max(encoder.encode(heading).length, name ? NameWidth : FigureWidth) };
    });
    sheets.push({ name: 'sheets', columns, rows: { length: lines.length - 1, at: (i) => splitCsvLine(lines[i + 1]) } });
  }
  const refused = refusedRows(refusalLines);
  sheets.push({
    name: 'refused',
    columns: [
      { heading: 'row', figure: true, width: 6 },
      { heading: 'reason', figure: false, width: ReasonWidth },
    ],
    rows: { length: refused.length, at: (i) => refused[i] },
  });
  return sheets;
}

// Text put together in pieces and made UTF-8 a block at a time.
class XmlText {
  constructor() {
    this.pieces = [];
    this.length = 0;
    this.blocks = [];
    this.size = 0;
  }
  add(text) {
    this.pieces.push(text);
    this.length += text.length;
    if (this.length > 1 << 20) this.flush();
  }
  flush() {
    const block = encoder.encode(this.pieces.join(''));
    this.blocks.push(block);
    this.size += block.length;
    this.pieces = [];
    this.length = 0;
  }
  bytes() {
    this.flush();
    const all = new Uint8Array(this.size);
    let at = 0;
    for (const block of this.blocks) {
      all.set(block, at);
      at += block.length;
    }
    return all;
  }
}

function columnLetters(column) {
  let letters = '';
  for (let n = column + 1; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + ((n - 1) % 26)) + letters;
  return letters;
}

const xmlHead = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
const main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main';
const officeRelations = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const packageRelations = 'http://schemas.openxmlformats.org/package/2006/relationships';

function xlsxStyles() {
  let text = `${xmlHead}<styleSheet xmlns="${main}"><numFmts count="6">`;
  for (let decimals = 1; decimals <= MaxXlsxDecimals; ++decimals) {
    text += `<numFmt numFmtId="${164 + decimals}" formatCode="0.${'0'.repeat(decimals)}"/>`;
  }
  text +=
    '</numFmts><fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/>' +
    '<name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill>' +
    '<patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/>' +
    '<diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>' +
    `</cellStyleXfs><cellXfs count="${3 + MaxXlsxDecimals}"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" ` +
    'xfId="0"/><xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/><xf numFmtId="1" ' +
    'fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>';
  for (let decimals = 1; decimals <= MaxXlsxDecimals; ++decimals) {
    text += `<xf numFmtId="${164 + decimals}" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>`;
  }
  return (
    text + '</cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>'
  );
}

function xlsxSheet(sheet) {
  const out = new XmlText();
  out.add(
    `${xmlHead}<worksheet xmlns="${main}"><sheetViews><sheetView workbookViewId="0"><pane ySplit="1" ` +
      'topLeftCell="A2" activePane="bottomLeft" state="frozen"/></sheetView></sheetViews><cols>',
  );
  sheet.columns.forEach((column, i) => {
    out.add(`<col min="${i + 1}" max="${i + 1}" width="${column.width + 2}" customWidth="1"/>`);
  });
  out.add('</cols><sheetData>');
  const letters = sheet.columns.map((_, i) => columnLetters(i));
  const row = (fields, r, heading) => {
    let text = `<row r="${r}">`;
    for (let i = 0; i < fields.length; ++i) {
      const field = fields[i];
      if (field.length === 0) continue;
      const reference = (letters[i] ?? columnLetters(i)) + r;
      const decimals = !heading && i < sheet.columns.length && sheet.columns[i].figure ? figureDecimals(field) : -1;
      if (decimals >= 0) {
        // The figure's own text is the value: a decimal number exactly.
        text += `<c r="${reference}" s="${2 + Math.min(decimals, MaxXlsxDecimals)}"><v>${field}</v></c>`;
      } else {
        text += `<c r="${reference}"${heading ? ' s="1"' : ''} t="inlineStr"><is><t xml:space="preserve">${cellXml(field)}</t></is></c>`;
      }
    }
    out.add(text + '</row>');
  };
  row(
    sheet.columns.map((column) => column.heading),
    1,
    true,
  );
  for (let i = 0; i < sheet.rows.length; ++i) row(sheet.rows.at(i), i + 2, false);
  out.add('</sheetData></worksheet>');
  return out.bytes();
}

function xlsxWorkbook(sheets) {
  let types =
    `${xmlHead}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default ` +
    'Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default ' +
    'Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ' +
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override ' +
    'PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>';
  let book = `${xmlHead}<workbook xmlns="${main}" xmlns:r="${officeRelations}"><sheets>`;
  let relations = `${xmlHead}<Relationships xmlns="${packageRelations}">`;
  sheets.forEach((sheet, i) => {
    const n = i + 1;
    types +=
      `<Override PartName="/xl/worksheets/sheet${n}.xml" ` +
      'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>';
    book += `<sheet name="${cellXml([...sheet.name].slice(0, 31).join(''))}" sheetId="${n}" r:id="rId${n}"/>`;
    relations += `<Relationship Id="rId${n}" Type="${officeRelations}/worksheet" Target="worksheets/sheet${n}.xml"/>`;
  });
  types += '</Types>';
  book += '</sheets></workbook>';
  relations += `<Relationship Id="rIdStyles" Type="${officeRelations}/styles" Target="styles.xml"/></Relationships>`;
  const root =
    `${xmlHead}<Relationships xmlns="${packageRelations}"><Relationship Id="rId1" ` +
    `Type="${officeRelations}/officeDocument" Target="xl/workbook.xml"/></Relationships>`;
  const members = {
    '[Content_Types].xml': encoder.encode(types),
    '_rels/.rels': encoder.encode(root),
    'xl/workbook.xml': encoder.encode(book),
    'xl/_rels/workbook.xml.rels': encoder.encode(relations),
    'xl/styles.xml': encoder.encode(xlsxStyles()),
  };
  // The fastest packing for the sheets: sheet XML packs about as tightly at any level.
  sheets.forEach((sheet, i) => {
    members[`xl/worksheets/sheet${i + 1}.xml`] = [xlsxSheet(sheet), { level: 1 }];
  });
  return zipSync(members, { level: 6 });
}

function odsContentStart() {
  let text =
    '<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content' +
    ' xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"' +
    ' xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"' +
    ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"' +
    ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"' +
    ' xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"' +
    ' xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"' +
    ' office:version="1.2"><office:automatic-styles>';
  // A cell style per number of decimals, a column style per width: all of them, as
  // the styles come before the sheets.
  for (let n = 0; n <= MaxStyledDecimals; ++n) {
    text +=
      `<number:number-style style:name="N${n}"><number:number number:decimal-places="${n}" ` +
      `number:min-decimal-places="${n}" number:min-integer-digits="1"/></number:number-style>` +
      `<style:style style:name="ce${n}" style:family="table-cell" style:data-style-name="N${n}"/>`;
  }
  for (let width = 1; width <= MaxStyledWidth; ++width) {
    text +=
      `<style:style style:name="co${width}" style:family="table-column"><style:table-column-properties ` +
      `style:column-width="${(0.25 + 0.21 * width).toFixed(2)}cm"/></style:style>`;
  }
  return (
    text +
    '<style:style style:name="hd" style:family="table-cell"><style:text-properties fo:font-weight="bold"/>' +
    '</style:style></office:automatic-styles><office:body><office:spreadsheet>'
  );
}

const odsMime = 'application/vnd.oasis.opendocument.spreadsheet';
const odsManifest =
  '<?xml version="1.0" encoding="UTF-8"?>\n' +
  '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">' +
  '<manifest:file-entry manifest:full-path="/" manifest:version="1.2" ' +
  `manifest:media-type="${odsMime}"/>` +
  '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>' +
  '</manifest:manifest>';

function odsWorkbook(sheets) {
  const out = new XmlText();
  out.add(odsContentStart());
  for (const sheet of sheets) {
    let text = `<table:table table:name="${cellXml(sheet.name)}">`;
    for (const column of sheet.columns) {
      text += `<table:table-column table:style-name="co${Math.min(Math.max(column.width + 1, 1), MaxStyledWidth)}"/>`;
    }
    text += '<table:table-row>';
    for (const column of sheet.columns) {
      text += `<table:table-cell table:style-name="hd" office:value-type="string"><text:p>${cellXml(column.heading)}</text:p></table:table-cell>`;
    }
    out.add(text + '</table:table-row>');
    for (let r = 0; r < sheet.rows.length; ++r) {
      const fields = sheet.rows.at(r);
      text = '<table:table-row>';
      for (let i = 0; i < fields.length; ++i) {
        const field = fields[i];
        const decimals = i < sheet.columns.length && sheet.columns[i].figure ? figureDecimals(field) : -1;
        if (field.length === 0) {
          text += '<table:table-cell/>';
        } else if (decimals >= 0) {
          // The figure's own text is the value: a decimal number exactly.
          text +=
            `<table:table-cell table:style-name="ce${Math.min(decimals, MaxStyledDecimals)}" ` +
            `office:value-type="float" office:value="${field}"><text:p>${field}</text:p></table:table-cell>`;
        } else {
          text += `<table:table-cell office:value-type="string"><text:p>${cellXml(field)}</text:p></table:table-cell>`;
        }
      }
      out.add(text + '</table:table-row>');
    }
    out.add('</table:table>');
  }
  out.add('</office:spreadsheet></office:body></office:document-content>');
  // The type first and not packed, so that it can be recognised from the file's start.
  return zipSync(
    {
      mimetype: [encoder.encode(odsMime), { level: 0 }],
      'META-INF/manifest.xml': encoder.encode(odsManifest),
      'content.xml': [out.bytes(), { level: 1 }],
    },
    { level: 6 },
  );
}

// The workbook of a run's sheets (its CSV text, the heading line first) and the
// report lines it gave (those of refused rows, "line N: COLUMN: REASON", are kept;
// the others are not rows). kind: 'xlsx' or 'ods'.
export function sheetsWorkbook(sheetsCsv, refusalLines, kind) {
  if (kind !== 'xlsx' && kind !== 'ods') throw new TypeError(`a workbook is .xlsx or .ods, not "${kind}"`);
  const sheets = sheetsOf(sheetsCsv, refusalLines ?? []);
  return kind === 'xlsx' ? xlsxWorkbook(sheets) : odsWorkbook(sheets);
}
