// A staff list kept as a workbook (.xlsx or .ods): one of its sheets read as UTF-8
// comma-separated text, one line per sheet row, exactly as the desktop program hands
// a sheet to its batch, so that the sheet goes through the same reading and checks
// as a list saved as CSV and a row's line number is its row in the sheet. Numbers
// come as the decimal text the cell stores (4.305E4 as 43050), a formula as the value
// last worked out, text as it is. A file that cannot be read gets the one line the
// desktop program gives for it. Runs in a Web Worker as in node: no DOM.
import { ZipArchive } from './workbook_zip.mjs';
import { XmlPart } from './workbook_xml.mjs';
import { ByteSink, SheetRows } from './workbook_rows.mjs';
import { readXlsxBook, xlsxSheetEvents } from './workbook_xlsx.mjs';
import { OdsContentMember, checkOdsBook, odsSheetEvents } from './workbook_ods.mjs';

// The kind a file name's extension says ('xlsx', 'ods', in any case); null for others.
export function workbookKindOf(fileName) {
  const dot = fileName.lastIndexOf('.');
  if (dot < 0) return null;
  const extension = fileName.slice(dot + 1).toLowerCase();
  return extension === 'xlsx' || extension === 'ods' ? extension : null;
}

// The sheet's text, or why it cannot be read (without the file's name).
function sheetText(bytes, kind, sheetName) {
  const opened = ZipArchive.open(bytes);
  if (opened.error) return { reason: opened.error };
  const archive = opened.archive;
  let member;
  let book = null;
  if (kind === 'xlsx') {
    const read = readXlsxBook(archive, sheetName);
    if (read.error) return { reason: read.error };
    book = read.book;
    member = book.sheetMember;
  } else {
    const fault = checkOdsBook(archive);
    if (fault) return { reason: fault };
    member = OdsContentMember;
  }
  // The member is inflated once whole before it is parsed: a member that is damaged,
  // or inflates past its stated size, is refused before any row is read.
  let opening = archive.open(member);
  if (opening.error) return { reason: opening.error };
  const damage = opening.member.read(() => true);
  if (damage) return { reason: damage };

  opening = archive.open(member);
  const out = new ByteSink();
  const rows = new SheetRows(out);
  const events = kind === 'xlsx' ? xlsxSheetEvents(book, rows) : odsSheetEvents(sheetName, rows);
  const part = new XmlPart(member, events);
  let fault = '';
  const zipFault = opening.member.read((chunk) => {
    fault = part.feed(chunk);
    return !fault;
  });
  fault = zipFault || fault || part.finish();
  if (fault) return { reason: fault };
  const missing = events.missing();
  if (missing) return { reason: missing };
  return { csv: out.bytes() };
}

// {csv: Uint8Array} with the sheet's text, or {error: string} with the one line the
// desktop program gives for a workbook it cannot read ("cannot read the sheet NAME:
// why"). options.sheet names the sheet; the first when it is absent or empty.
export async function workbookToCsv(bytes, fileName, options = {}) {
  const kind = workbookKindOf(fileName);
  const sheetName = options.sheet ?? '';
  if (!kind) return { error: `cannot read the sheet ${fileName}: not a workbook (its name ends in neither .xlsx nor .ods)` };
  let result;
  try {
    result = sheetText(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes), kind, sheetName);
  } catch (error) {
    // The tab's memory ran out, or something in the file that nothing above foresaw.
    const why = error instanceof RangeError ? 'out of memory' : `cannot be read (${error.message})`;
    return { error: `cannot read the sheet ${fileName}: ${why}` };
  }
  if (result.reason) return { error: `cannot read the sheet ${fileName}: ${result.reason}` };
  return { csv: result.csv };
}
