// The browser's workbook reader against the desktop program's: for each workbook the
// same sheet text byte for byte, or the same one line for a workbook it refuses, the
// hostile ones among them; and a converted sheet runs through the batch as the
// workbook itself does.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';
import {
  batch,
  csvOfRows,
  nativeSheetText,
  odsContent,
  odsOfRows,
  odsWithContentXml,
  random,
  repository,
  restated,
  scratch,
  sheetXml,
  staffRows,
  text,
  utf8,
  workbookToCsv,
  write,
  xlsxOfRows,
  xlsxWithSheetXml,
  zip,
} from './workbook_fixtures.mjs';

// The desktop reader and the browser's on the same file: the same text, or the same line.
async function agree(dir, name, bytes, sheet) {
  const path = write(dir, name, bytes);
  const native = nativeSheetText(path, sheet);
  const browser = await workbookToCsv(bytes, path, sheet === undefined ? {} : { sheet });
  if (native.status === 0) {
    assert.equal(browser.error, undefined, `${name}: the browser refused what the desktop reads`);
    assert.equal(text(browser.csv), text(native.out), name);
    assert.deepEqual(browser.csv, native.out, `${name}: the same bytes`);
  } else {
    assert.equal(native.status, 2, native.err);
    assert.equal(browser.csv, undefined, `${name}: the browser read what the desktop refuses: ${native.err}`);
    assert.equal(browser.error, native.err.trimEnd(), name);
    assert.doesNotMatch(browser.error, /\n/);
  }
  return { native, browser };
}

const xlsxCells = [
  '<c r="A1"><v>43050</v></c>',
  '<c r="A1" t="n"><v>999.5</v></c>',
  '<c r="A1"><v>4.305E4</v></c>',
  '<c r="A1"><v>1.5E-3</v></c>',
  '<c r="A1"><v>-2.5e+2</v></c>',
  '<c r="A1"><v>1E999</v></c>',
  '<c r="A1" t="s"><v>1</v></c>',
  '<c r="A1" t="inlineStr"><is><r><t>Som</t></r><r><t>chai</t></r><rPh><t>x</t></rPh></is></c>',
  '<c r="A1"><f>B1*12</f><v>516600</v></c>',
  '<c r="A1" t="str"><f>B1</f><v>Malee</v></c>',
  '<c r="A1"><f>B1*12</f></c>',
  '<c r="A1" t="e"><v>#N/A</v></c>',
  '<c r="A1" t="b"><v>1</v></c>',
  '<c r="A1" t="b"><v>0</v></c>',
  '<c r="A1" t="d"><v>2024-01-05</v></c>',
  '<c r="A1" t="inlineStr"><is><t>Doe, "J"</t></is></c>',
  '<c r="A1" t="inlineStr"><is><t>a\nb\r\nc</t></is></c>',
  '<c r="A1" t="inlineStr"><is><t><![CDATA[x<y & "z"]]></t></is></c>',
  '<c r="A1" t="inlineStr"><is><t>&#3626;&#x0E21; &amp; &lt;&gt;</t></is></c>',
  '<c r="A1"/>',
];

const odsCells = [
  '<table:table-cell office:value-type="float" office:value="43050"><text:p>43,050.00</text:p></table:table-cell>',
  '<table:table-cell office:value-type="float" office:value="4.305E4"><text:p>x</text:p></table:table-cell>',
  '<table:table-cell office:value-type="percentage" office:value="0.5"><text:p>50%</text:p></table:table-cell>',
  '<table:table-cell office:value-type="currency" office:value="12.25"><text:p>฿12.25</text:p></table:table-cell>',
  '<table:table-cell office:value-type="date" office:date-value="2024-01-05"><text:p>5/1/24</text:p></table:table-cell>',
  '<table:table-cell office:value-type="time" office:time-value="PT01H00M00S"><text:p>1:00</text:p></table:table-cell>',
  '<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>',
  '<table:table-cell office:value-type="string" office:string-value="given"><text:p>shown</text:p></table:table-cell>',
  '<table:table-cell office:value-type="string"><text:p>สมชาย</text:p><text:p>ใจดี</text:p></table:table-cell>',
  '<table:table-cell><text:p>a<text:s text:c="3"/>b<text:tab/>c<text:line-break/>d<text:s/></text:p></table:table-cell>',
  '<table:table-cell><office:annotation><text:p>note</text:p></office:annotation><text:p>kept</text:p></table:table-cell>',
  '<table:table-cell table:number-columns-repeated="3" office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>',
  '<table:covered-table-cell><text:p>covered</text:p></table:covered-table-cell>',
  '<table:table-cell><text:p><text:span>in a span, "quoted"</text:span></text:p></table:table-cell>',
  '<table:table-cell table:number-columns-repeated="5"/><table:table-cell><text:p>far</text:p></table:table-cell>',
];

const shared = '<sst><si><t>first</t></si><si><r><t>สมชาย </t></r><r><t>ใจดี</t></r></si></sst>';

describe('the browser reads a sheet as the desktop program does', () => {
  it('each kind of cell of an .xlsx, alone and side by side', async () => {
    const dir = scratch('workbook-in-xlsx-cells');
    for (const [i, cell] of xlsxCells.entries()) {
      await agree(dir, `cell${i}.xlsx`, xlsxWithSheetXml(sheetXml(`<row r="1">${cell}</row>`), shared));
    }
    // All of them in one row, each a column further, then as a column of rows with gaps.
    const wide = xlsxCells.map((c, i) => c.replace('r="A1"', `r="${String.fromCharCode(65 + i)}1"`)).join('');
    const tall = xlsxCells.map((c, i) => `<row r="${2 * i + 2}">${c.replace('r="A1"', `r="C${2 * i + 2}"`)}</row>`).join('');
    await agree(dir, 'all.xlsx', xlsxWithSheetXml(sheetXml(`<row r="1">${wide}</row>${tall}`), shared));
    // The words of a document type in a comment or an instruction before the root are no document type.
    const prolog = '<?xml version="1.0"?><!-- <!DOCTYPE x [<!ENTITY a "b">]> --><?note <!DOCTYPE?>';
    await agree(dir, 'prolog.xlsx', xlsxWithSheetXml(`${prolog}<worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>`));
    // Rows and cells without their numbers follow the ones before.
    await agree(dir, 'unnumbered.xlsx', xlsxWithSheetXml(sheetXml('<row><c><v>1</v></c><c><v>2</v></c></row><row r="4"><c r="C4"><v>3</v></c><c><v>4</v></c></row><row><c r="B5"><v>5</v></c></row>')));
  });

  it('each kind of cell of an .ods, repeats and paragraphs included', async () => {
    const dir = scratch('workbook-in-ods-cells');
    for (const [i, cell] of odsCells.entries()) {
      await agree(dir, `cell${i}.ods`, odsWithContentXml(odsContent(`<table:table table:name="S"><table:table-row>${cell}</table:table-row></table:table>`)));
    }
    const rows =
      `<table:table-row><table:table-cell><text:p>name</text:p></table:table-cell><table:table-cell><text:p>b</text:p></table:table-cell><table:table-cell><text:p>c</text:p></table:table-cell></table:table-row>` +
      `<table:table-row table:number-rows-repeated="2"/>` +
      `<table:table-row>${odsCells.join('')}</table:table-row>` +
      `<table:table-row table:number-rows-repeated="3"><table:table-cell><text:p>again</text:p></table:table-cell></table:table-row>` +
      `<table:table-row><table:table-cell><table:table table:name="inner"><table:table-row><table:table-cell><text:p>sub</text:p></table:table-cell></table:table-row></table:table><text:p>outer</text:p></table:table-cell></table:table-row>` +
      `<table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>`;
    await agree(dir, 'all.ods', odsWithContentXml(odsContent(`<table:table table:name="S">${rows}</table:table><table:table table:name="T"><table:table-row><table:table-cell><text:p>t</text:p></table:table-cell></table:table-row></table:table>`)));
    await agree(dir, 'second.ods', odsWithContentXml(odsContent(`<table:table table:name="S">${rows}</table:table><table:table table:name="T"><table:table-row><table:table-cell><text:p>t</text:p></table:table-cell></table:table-row></table:table>`)), 'T');
  });

  it('cells longer than a cell keeps and rows longer than a line takes are cut where the desktop cuts them', async () => {
    const dir = scratch('workbook-in-long');
    const thai = 'สมชาย'.repeat(5000); // 75,000 bytes: cut inside a character
    const ascii = 'x'.repeat(70000);
    const emoji = 'a' + '😀'.repeat(20000);
    for (const [i, t] of [thai, ascii, emoji].entries()) {
      await agree(dir, `long${i}.xlsx`, xlsxWithSheetXml(sheetXml(`<row><c t="inlineStr"><is><t>${t}</t></is></c></row>`)));
      await agree(dir, `long${i}.ods`, odsWithContentXml(odsContent(`<table:table table:name="S"><table:table-row><table:table-cell><text:p>${t}</text:p></table:table-cell></table:table-row></table:table>`)));
    }
    const cells = Array.from({ length: 20 }, () => `<c t="inlineStr"><is><t>${'ก,'.repeat(20000)}</t></is></c>`).join('');
    await agree(dir, 'wide.xlsx', xlsxWithSheetXml(sheetXml(`<row>${cells}</row><row><c><v>1</v></c></row>`)));
    await agree(dir, 'spaces.ods', odsWithContentXml(odsContent(`<table:table table:name="S"><table:table-row><table:table-cell><text:p>ก<text:s text:c="999999999"/>x</text:p></table:table-cell></table:table-row></table:table>`)));
  });

  it('the repository workbooks and a generated Thai staff list, by the first sheet and by name', async () => {
    const dir = scratch('workbook-in-lists');
    for (const seed of ['whole.xlsx', 'whole.ods']) {
      await agree(dir, seed, readFileSync(join(repository, 'fuzz', 'seeds', 'workbook_reader', seed)));
    }
    const rows = staffRows(300, 29);
    const other = staffRows(40, 30);
    for (const kind of ['xlsx', 'ods']) {
      const make = kind === 'xlsx' ? xlsxOfRows : odsOfRows;
      const bytes = make(rows, random(kind === 'xlsx' ? 1 : 2), other);
      await agree(dir, `staff.${kind}`, bytes);
      await agree(dir, `staff-other.${kind}`, bytes, 'Other');
      await agree(dir, `staff-none.${kind}`, bytes, 'ไม่มี');
    }
  });

  it('a list saved by a spreadsheet program (LibreOffice), when one is installed', { skip: !existsSync('/usr/bin/soffice') && 'no soffice' }, async () => {
    const dir = scratch('workbook-in-office');
    write(dir, 'staff.csv', utf8(csvOfRows(staffRows(120, 7))));
    for (const kind of ['xlsx', 'ods']) {
      const r = spawnSync('/usr/bin/soffice', ['--headless', `-env:UserInstallation=file://${dir}/profile`, '--infilter=CSV:44,34,76', '--convert-to', kind, '--outdir', join(dir, 'out'), join(dir, 'staff.csv')], { timeout: 240000, env: { ...process.env, HOME: dir } });
      assert.equal(r.status, 0, r.stderr?.toString());
      await agree(dir, `office.${kind}`, readFileSync(join(dir, 'out', `staff.${kind}`)));
    }
  });

  it('a converted sheet gives the batch the same sheets and refusals as the workbook itself', async () => {
    const dir = scratch('workbook-in-batch');
    const rows = staffRows(200, 11);
    for (const kind of ['xlsx', 'ods']) {
      const bytes = (kind === 'xlsx' ? xlsxOfRows : odsOfRows)(rows, random(5), staffRows(10, 12));
      write(dir, `list.${kind}`, bytes);
      const converted = await workbookToCsv(bytes, `list.${kind}`);
      write(dir, `list-${kind}.csv`, converted.csv);
      for (const edition of ['a', 'c']) {
        const fromWorkbook = batch(edition, [`list.${kind}`], dir);
        const fromCsv = batch(edition, [`list-${kind}.csv`], dir);
        // 1: some rows were refused.
        assert.equal(fromWorkbook.status, 1, fromWorkbook.err);
        assert.equal(fromCsv.status, fromWorkbook.status);
        assert.ok(fromWorkbook.out.split('\n').length > 100);
        assert.match(fromWorkbook.err, /^line \d+: /m);
        assert.equal(fromCsv.out, fromWorkbook.out, `${kind} ${edition}: the sheets`);
        assert.equal(fromCsv.err, fromWorkbook.err, `${kind} ${edition}: the refusals`);
      }
    }
  });
});

// 64 MiB of blanks in a table: packed about a thousand times.
const blanks = () => ' '.repeat(64 << 20);
const content = (table) =>
  '<?xml version="1.0"?><office:document-content xmlns:office="o" xmlns:table="t" xmlns:text="x">' +
  `<office:body><office:spreadsheet><table:table table:name="S">${table}</table:table></office:spreadsheet></office:body></office:document-content>`;
const billion =
  '<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">' +
  '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>' +
  '<worksheet><sheetData><row><c t="inlineStr"><is><t>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</t></is></c></row></sheetData></worksheet>';
const minimal = (sheet) =>
  zip([
    { name: 'xl/workbook.xml', data: '<workbook><sheets><sheet name="S" r:id="r1"/></sheets></workbook>' },
    { name: 'xl/_rels/workbook.xml.rels', data: '<Relationships><Relationship Id="r1" Target="s.xml"/></Relationships>' },
    { name: 'xl/s.xml', data: sheet },
  ]);

// The desktop program's fault matrix of hostile workbooks, and broken ones besides.
const faults = [
  ['not a zip', 'in.xlsx', () => new Uint8Array(5000).fill(0x78)],
  ['an empty file', 'in.ods', () => new Uint8Array(0)],
  ['cut short', 'in.xlsx', () => { const b = xlsxOfRows(staffRows(200, 3), random(3)); return b.subarray(0, Math.floor((b.length * 2) / 3)); }],
  ['encrypted', 'in.ods', () => restated(odsWithContentXml(content('')), 0, 1)],
  ['inflates past its stated size', 'in.ods', () => restated(zip([{ name: 'content.xml', data: content(blanks()) }]), 4096, 0)],
  ['a zip bomb', 'in.ods', () => odsWithContentXml(content(blanks()))],
  ['an entity bomb', 'in.xlsx', () => xlsxWithSheetXml(billion)],
  ['an external entity', 'in.xlsx', () => xlsxWithSheetXml('<?xml version="1.0"?><!DOCTYPE w [<!ENTITY x SYSTEM "http://127.0.0.1:9/x">]><worksheet><sheetData><row><c t="inlineStr"><is><t>&x;</t></is></c></row></sheetData></worksheet>')],
  ['a document type after a comment of 64 KiB', 'in.xlsx', () => xlsxWithSheetXml(`<?xml version="1.0"?><!--${'x'.repeat(65500)}--><!DOCTYPE w [<!ENTITY a "b">]><worksheet/>`)],
  ['a document type in the shared strings', 'in.xlsx', () => xlsxWithSheetXml(sheetXml(''), '<!DOCTYPE sst><sst/>')],
  ['absurd shared strings', 'in.xlsx', () => {
    const s = `<si><t>${'x'.repeat(4000)}</t></si>`;
    return zip([
      { name: 'xl/workbook.xml', data: '<workbook><sheets><sheet name="S" r:id="r1"/></sheets></workbook>' },
      { name: 'xl/_rels/workbook.xml.rels', data: '<Relationships><Relationship Id="r1" Target="s.xml"/></Relationships>' },
      { name: 'xl/s.xml', data: sheetXml('') },
      { name: 'xl/sharedStrings.xml', data: `<sst count="2147483647">${s.repeat((40 << 20) / s.length)}</sst>`, stored: true },
    ]);
  }],
  ['a million columns', 'in.ods', () => odsWithContentXml(content('<table:table-row><table:table-cell table:number-columns-repeated="1000000" office:value-type="float" office:value="7"/></table:table-row>'))],
  ['an absurd sheet size', 'in.ods', () => odsWithContentXml(content('<table:table-row table:number-rows-repeated="1000000000000"><table:table-cell office:value-type="float" office:value="7"/></table:table-row>'))],
  ['no such sheet', 'in.xlsx', () => xlsxWithSheetXml(sheetXml('')), 'Pay'],
  ['no sheet at all', 'in.ods', () => odsWithContentXml(content('').replace(/<table:table .*<\/table:table>/, ''))],
  ['no workbook part', 'in.xlsx', () => odsWithContentXml(content(''))],
  ['not a spreadsheet', 'in.ods', () => zip([{ name: 'mimetype', data: 'application/vnd.oasis.opendocument.text', stored: true }, { name: 'content.xml', data: content('') }])],
  ['no content', 'in.ods', () => zip([{ name: 'mimetype', data: 'application/vnd.oasis.opendocument.spreadsheet', stored: true }])],
  ['a sheet without a member', 'in.xlsx', () => zip([{ name: 'xl/workbook.xml', data: '<workbook><sheets><sheet name="S" r:id="r9"/></sheets></workbook>' }, { name: 'xl/_rels/workbook.xml.rels', data: '<Relationships/>' }])],
  ['a member that is not there', 'in.xlsx', () => zip([{ name: 'xl/workbook.xml', data: '<workbook><sheets><sheet name="S" r:id="r1"/></sheets></workbook>' }, { name: 'xl/_rels/workbook.xml.rels', data: '<Relationships><Relationship Id="r1" Target="gone.xml"/></Relationships>' }])],
  ['rows out of order', 'in.xlsx', () => minimal(sheetXml('<row r="5"><c><v>1</v></c></row><row r="3"/>'))],
  ['cells out of order', 'in.xlsx', () => minimal(sheetXml('<row><c r="C1"><v>1</v></c><c r="A1"><v>2</v></c></row>'))],
  ['a row past the last', 'in.xlsx', () => minimal(sheetXml('<row r="1048577"><c><v>1</v></c></row>'))],
  ['a cell past the last column', 'in.xlsx', () => minimal(sheetXml('<row><c r="XFE1"><v>1</v></c></row>'))],
  ['a cell five letters right', 'in.xlsx', () => minimal(sheetXml('<row><c r="ABCDE1"><v>1</v></c></row>'))],
  ['a row number that is not one', 'in.xlsx', () => minimal(sheetXml('<row r="x7"><c><v>1</v></c></row>'))],
  ['a cell reference without letters', 'in.xlsx', () => minimal(sheetXml('<row><c r="17"><v>1</v></c></row>'))],
  ['a shared string that is not there', 'in.xlsx', () => xlsxWithSheetXml(sheetXml('<row><c t="s"><v>7</v></c></row>'), shared)],
  ['a repeat that is not a count', 'in.ods', () => odsWithContentXml(content('<table:table-row table:number-rows-repeated="-2"/>'))],
  ['a repeat of cells that is not a count', 'in.ods', () => odsWithContentXml(content('<table:table-row><table:table-cell table:number-columns-repeated="0"/></table:table-row>'))],
  ['mismatched tags', 'in.xlsx', () => minimal('<worksheet>\n<sheetData>\n<row></sheetData></worksheet>')],
  ['no element', 'in.xlsx', () => minimal('')],
  ['an unclosed root', 'in.ods', () => odsWithContentXml('<office:document-content><office:body>')],
  ['junk after the root', 'in.xlsx', () => minimal(`${sheetXml('')}<more/>`)],
  ['an undefined entity', 'in.xlsx', () => minimal(sheetXml('<row><c t="inlineStr"><is><t>&nbsp;</t></is></c></row>'))],
  ['a duplicate attribute', 'in.xlsx', () => minimal(sheetXml('<row r="1" r="2"/>'))],
  ['bytes that are not UTF-8', 'in.xlsx', () => minimal(new Uint8Array([...utf8('<worksheet><sheetData><row><c t="inlineStr"><is><t>'), 0xff, 0xfe, ...utf8('</t></is></c></row></sheetData></worksheet>')]))],
  ['a damaged member', 'in.xlsx', () => { const b = minimal(sheetXml('<row><c><v>1</v></c></row>'.repeat(2000))); const at = new TextDecoder('latin1').decode(b).indexOf('xl/s.xml') + 8 + 60; b.fill(0xff, at, at + 40); return b; }],
  ['a member packed another way', 'in.xlsx', () => { const b = minimal(sheetXml('')); for (let at = 0; at + 4 < b.length; ++at) if (b[at] === 0x50 && b[at + 1] === 0x4b && (b[at + 2] === 1 || b[at + 2] === 3)) b[at + (b[at + 2] === 3 ? 8 : 10)] = 12; return b; }],
];

describe('a workbook the desktop program refuses gets its one line in the browser', () => {
  for (const [name, file, make, sheet] of faults) {
    it(name, { timeout: 120000 }, async () => {
      const dir = scratch(`workbook-in-fault-${name.replace(/\W+/g, '-')}`);
      const { browser } = await agree(dir, file, make(), sheet);
      assert.match(browser.error, /^cannot read the sheet /);
    });
  }
});
