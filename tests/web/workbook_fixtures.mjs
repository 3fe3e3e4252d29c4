// Workbooks made for the browser reader's tests, and the desktop program's reading
// of the same file to compare with: its reader's sheet text (workbook_sheet_text)
// and its batch run.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const site = process.env.PAYCALC_SITE;
export const apps = process.env.PAYCALC_APPS;
export const sheetTextTool = process.env.PAYCALC_SHEET_TEXT;
export const work = process.env.PAYCALC_WORK;
if (!site) throw new Error('PAYCALC_SITE must name the web folder (CTest sets it, with PAYCALC_APPS, PAYCALC_SHEET_TEXT and PAYCALC_WORK)');
const staff = (name) => pathToFileURL(join(site, 'staff', name)).href;
export const { workbookToCsv } = await import(staff('workbook_in.mjs'));
export const { sheetsWorkbook } = await import(staff('workbook_out.mjs'));
export const fflate = await import(staff('vendor/fflate.mjs'));

export const repository = fileURLToPath(new URL('../..', import.meta.url));
const encoder = new TextEncoder();
export const utf8 = (text) => encoder.encode(text);
export const text = (bytes) => new TextDecoder().decode(bytes);

export function scratch(name) {
  if (!work) throw new Error('PAYCALC_WORK must name a folder for the tests\' files');
  const dir = join(work, name);
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  return dir;
}

// A zip archive of the members ({name, data, stored}), in their order.
export function zip(members) {
  const files = {};
  for (const m of members) files[m.name] = [typeof m.data === 'string' ? utf8(m.data) : m.data, { level: m.stored ? 0 : 6 }];
  return fflate.zipSync(files, { mtime: new Date(2024, 0, 5) });
}

// An .xlsx whose first sheet ("Staff") holds the XML given, a second ("Other") one
// cell, and the shared strings given (none when empty).
export function xlsxWithSheetXml(sheetXml, sharedXml = '', otherXml = null) {
  const members = [
    { name: '[Content_Types].xml', data: '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>' },
    {
      name: 'xl/workbook.xml',
      data:
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' +
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>' +
        '<sheet name="Staff" sheetId="1" r:id="rId1"/><sheet name="Other" sheetId="2" r:id="rId2"/></sheets></workbook>',
    },
    {
      name: 'xl/_rels/workbook.xml.rels',
      data:
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
        '<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>' +
        '<Relationship Id="rId2" Type="worksheet" Target="/xl/worksheets/other.xml"/></Relationships>',
    },
    { name: 'xl/worksheets/sheet1.xml', data: sheetXml },
    {
      name: 'xl/worksheets/other.xml',
      data:
        otherXml ??
        '<worksheet><sheetData><row r="1"><c t="inlineStr"><is><t>other</t></is></c></row></sheetData></worksheet>',
    },
  ];
  if (sharedXml) members.push({ name: 'xl/sharedStrings.xml', data: sharedXml });
  return zip(members);
}

export function odsWithContentXml(contentXml) {
  return zip([
    { name: 'mimetype', data: 'application/vnd.oasis.opendocument.spreadsheet', stored: true },
    {
      name: 'META-INF/manifest.xml',
      data: '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"/>',
    },
    { name: 'content.xml', data: contentXml },
  ]);
}

export const sheetXml = (rows) =>
  '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' +
  rows +
  '</sheetData></worksheet>';

export const odsContent = (tables) =>
  '<?xml version="1.0"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" ' +
  'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" ' +
  'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>' +
  tables +
  '</office:spreadsheet></office:body></office:document-content>';

// The member's stated size (when not 0) and flags changed in both its headers.
export function restated(bytes, size, flags) {
  const b = new Uint8Array(bytes);
  for (let at = 0; at + 46 < b.length; ++at) {
    if (b[at] !== 0x50 || b[at + 1] !== 0x4b) continue;
    const local = b[at + 2] === 3 && b[at + 3] === 4;
    const central = b[at + 2] === 1 && b[at + 3] === 2;
    if (!local && !central) continue;
    const sizeAt = at + (local ? 22 : 24);
    if (size !== 0) for (let i = 0; i < 4; ++i) b[sizeAt + i] = (size >>> (8 * i)) & 0xff;
    b[at + (local ? 6 : 8)] |= flags;
  }
  return b;
}

const escaped = (t) => t.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
export { escaped };

// splitmix64 over BigInt, the same sequence on every machine.
export function random(seed) {
  let state = BigInt(seed);
  const mask = (1n << 64n) - 1n;
  const next = () => {
    state = (state + 0x9e3779b97f4a7c15n) & mask;
    let z = state;
    z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & mask;
    z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & mask;
    return z ^ (z >> 31n);
  };
  return (n) => Number(next() % BigInt(n));
}

// The pay ladders as docs/staff-lists.md lists them: each grade's rungs.
export function ladders() {
  const doc = readFileSync(join(repository, 'docs', 'staff-lists.md'), 'utf8');
  const rungs = {};
  for (const [, grade, list] of doc.matchAll(/^\| (\d+) \| ([\d, ]+) \| (?:yes|no) \|$/gm)) {
    rungs[grade] = list.split(', ').map(Number);
  }
  return rungs;
}

const givenNames = ['สมชาย', 'ประเสริฐ', 'วิไลวรรณ', 'กิตติพงษ์', 'ณัฐวุฒิ', 'สุภาพร', 'ปิยะนุช', 'น้ำใจ', 'ชูศักดิ์', 'เพ็ญศรี'];
const familyNames = ['ใจดี', 'ศรีสุข', 'วงศ์สวัสดิ์', 'เจริญรุ่งเรือง', 'แก้วมณี', 'ทองประเสริฐ', 'ศักดิ์สิทธิ์ภักดี'];
export const Header = 'name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b';

// A staff list of `count` people as rows of fields: Thai names (some with a comma or
// quotes), every grade and family status, amounts with decimals, and now and then a
// row the dialogue refuses.
export function staffRows(count, seed) {
  const below = random(seed);
  const rungs = ladders();
  const rows = [Header.split(',')];
  for (let i = 0; i < count; ++i) {
    const f = new Array(10).fill('');
    f[0] = `${givenNames[below(givenNames.length)]} ${familyNames[below(familyNames.length)]}`;
    if (below(20) === 0) f[0] = `${f[0]}, "${i % 100}"`;
    const grade = below(11) + 1;
    f[1] = String(grade);
    f[2] = String(rungs[grade][below(rungs[grade].length)]);
    // A whole number below `limit`, now and then with decimals, in at most `characters`.
    const amount = (limit, characters) => {
      const whole = String(below(limit));
      const decimals = below(4) === 0 ? `.${String(below(100)).padStart(2, '0')}` : '';
      return whole.length + decimals.length <= characters ? whole + decimals : whole;
    };
    if (grade > 5) f[3] = amount(20000, 5);
    const status = below(3) + 1;
    f[4] = String(status);
    if (status === 2) f[5] = String(below(2) + 1);
    if (status !== 1) {
      const dependants = below(4);
      f[6] = String(dependants);
      if (dependants > 0) f[7] = String(below(dependants + 1));
    }
    f[8] = amount(15000, 9);
    f[9] = amount(60000, 9);
    switch (below(12)) {
      case 0: f[1] = '12'; break; // no such grade
      case 1: f[2] = String(Number(f[2]) + 10); break; // between rungs
      case 2: f[8] = '-5'; break;
      default: break;
    }
    rows.push(f);
  }
  return rows;
}

export function csvOfRows(rows) {
  const field = (f) => (/[",\n]/.test(f) ? `"${f.replace(/"/g, '""')}"` : f);
  return rows.map((r) => r.map(field).join(',')).join('\n') + '\n';
}

const columnName = (c) => {
  let name = '';
  for (let n = c + 1; n > 0; n = Math.floor((n - 1) / 26)) name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
  return name;
};
export { columnName };

const isFigure = (t) => /^-?[0-9]+(\.[0-9]+)?$/.test(t);

// The rows as an .xlsx sheet, each cell in one of the ways a spreadsheet keeps it,
// chosen by `below`: a number (now and then with an exponent, or as a formula's
// value last worked out), a shared or an inline string, a formula's text result.
// Empty cells are left out; a row without cells is still written, now and then.
export function xlsxOfRows(rows, below, otherRows = null) {
  const shared = [];
  const indexOf = new Map();
  const sheetOf = (list) => {
    let xml = sheetXml('').replace('</sheetData></worksheet>', '');
    list.forEach((row, r) => {
      xml += `<row r="${r + 1}">`;
      let last = -1;
      row.forEach((field, c) => {
        if (field === '') return;
        // A cell right after the one before may leave out its reference.
        const ref = c === last + 1 && below(5) === 0 ? '' : ` r="${columnName(c)}${r + 1}"`;
        last = c;
        if (isFigure(field) && below(3) !== 0) {
          const kind = below(4);
          if (kind === 0 && !field.includes('.') && !field.startsWith('-') && field.length > 1) {
            xml += `<c${ref}><v>${field[0]}.${field.slice(1)}E${field.length - 1}</v></c>`;
          } else if (kind === 1) {
            xml += `<c${ref}><f>${field}*1</f><v>${field}</v></c>`;
          } else {
            xml += `<c${ref} t="n"><v>${field}</v></c>`;
          }
        } else if (below(3) === 0) {
          xml += `<c${ref} t="inlineStr"><is><t xml:space="preserve">${escaped(field)}</t></is></c>`;
        } else if (below(5) === 0) {
          xml += `<c${ref} t="str"><f>A${r + 1}</f><v>${escaped(field)}</v></c>`;
        } else {
          if (!indexOf.has(field)) {
            indexOf.set(field, shared.length);
            shared.push(field);
          }
          xml += `<c${ref} t="s"><v>${indexOf.get(field)}</v></c>`;
        }
      });
      xml += '</row>';
    });
    return xml + '</sheetData></worksheet>';
  };
  const sheet = sheetOf(rows);
  const other = otherRows ? sheetOf(otherRows) : null;
  const sst =
    '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' +
    shared.map((s, i) => (i % 7 === 3 ? `<si><r><t>${escaped(s.slice(0, 2))}</t></r><r><t xml:space="preserve">${escaped(s.slice(2))}</t></r><rPh><t>x</t></rPh></si>` : `<si><t xml:space="preserve">${escaped(s)}</t></si>`)).join('') +
    '</sst>';
  return xlsxWithSheetXml(sheet, sst, other);
}

// The rows as the table "Staff" of an .ods (and "Other", when given), with the empty
// cells and rows to the sheet's edge that a spreadsheet writes, runs of equal cells
// as one repeated cell, and a cell's text sometimes in two paragraphs or with an
// annotation.
export function odsOfRows(rows, below, otherRows = null) {
  const tableOf = (name, list) => {
    let xml = `<table:table table:name="${name}">`;
    for (const row of list) {
      xml += '<table:table-row>';
      for (let c = 0; c < row.length; ) {
        const field = row[c];
        let run = 1;
        while (c + run < row.length && row[c + run] === field) ++run;
        const repeat = run > 1 ? ` table:number-columns-repeated="${run}"` : '';
        if (field === '') {
          xml += `<table:table-cell${repeat}/>`;
        } else if (isFigure(field) && below(4) !== 0) {
          xml += `<table:table-cell${repeat} office:value-type="float" office:value="${field}"><text:p>${field}</text:p></table:table-cell>`;
        } else if (below(6) === 0) {
          xml += `<table:table-cell${repeat} office:value-type="string"><office:annotation><text:p>note</text:p></office:annotation><text:p>${escaped(field)}</text:p></table:table-cell>`;
        } else {
          xml += `<table:table-cell${repeat} office:value-type="string"><text:p>${escaped(field)}</text:p></table:table-cell>`;
        }
        c += run;
      }
      xml += '<table:table-cell table:number-columns-repeated="1014"/></table:table-row>';
    }
    return (
      xml +
      '<table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="1024"/>' +
      '</table:table-row></table:table>'
    );
  };
  return odsWithContentXml(odsContent(tableOf('Staff', rows) + (otherRows ? tableOf('Other', otherRows) : '')));
}

// What the desktop reader gives for a workbook file: {out: bytes, err: text, status}.
export function nativeSheetText(file, sheet) {
  const args = sheet === undefined ? [file] : [file, sheet];
  const r = spawnSync(sheetTextTool, args, { maxBuffer: 1 << 30 });
  return { out: new Uint8Array(r.stdout), err: r.stderr.toString(), status: r.status };
}

// The batch run of the edition on a file: {out, err, status}.
export function batch(edition, args, cwd) {
  const r = spawnSync(join(apps, `paycalc_${edition}`), ['--batch', ...args], { cwd, maxBuffer: 1 << 30 });
  return { out: r.stdout.toString(), err: r.stderr.toString(), status: r.status };
}

export function write(dir, name, bytes) {
  const path = join(dir, name);
  writeFileSync(path, bytes);
  return path;
}
