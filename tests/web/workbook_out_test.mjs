// The browser's workbook of a batch run's sheets against the desktop program's
// `--out sheets.xlsx|.ods` of the same run: the same parts holding the same cells,
// styles and widths; read back, the same sheets, Thai intact.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';
import {
  Header,
  batch,
  csvOfRows,
  fflate,
  nativeSheetText,
  scratch,
  sheetsWorkbook,
  staffRows,
  text,
  utf8,
  write,
} from './workbook_fixtures.mjs';

// The parts of a workbook, in the archive's order, as text.
function parts(bytes) {
  const members = fflate.unzipSync(bytes);
  return Object.entries(members).map(([name, data]) => [name, text(data)]);
}

// A list with names that need quoting or escaping, and rows the dialogue refuses.
function list() {
  const rows = staffRows(150, 41);
  rows[3][0] = 'Doe, "J" & <Co>';
  rows[4][0] = 'สมศรี มีสุข';
  rows[5][1] = '12';
  rows[6][8] = '999.125';
  return csvOfRows(rows);
}

// The run's sheets as CSV and its report lines, and the desktop's workbook of them.
function run(dir, edition, kind, csv) {
  write(dir, 'list.csv', utf8(csv));
  const plain = batch(edition, ['list.csv'], dir);
  const out = batch(edition, ['list.csv', '--out', `native.${kind}`], dir);
  assert.ok(plain.status === 0 || plain.status === 1, plain.err);
  assert.equal(out.status, plain.status, out.err);
  return { sheets: utf8(plain.out), reports: plain.err.split('\n'), native: readFileSync(join(dir, `native.${kind}`)) };
}

describe('the browser writes the workbook the desktop program writes', () => {
  for (const kind of ['xlsx', 'ods']) {
    for (const edition of ['a', 'c']) {
      it(`${kind}, edition ${edition}: the same parts, cells and formats, read back alike`, async () => {
        const dir = scratch(`workbook-out-${kind}-${edition}`);
        const { sheets, reports, native } = run(dir, edition, kind, list());
        const made = sheetsWorkbook(sheets, reports, kind);
        assert.deepEqual(parts(made), parts(native));
        const path = write(dir, `browser.${kind}`, made);
        for (const sheet of ['sheets', 'refused']) {
          const mine = nativeSheetText(path, sheet);
          const theirs = nativeSheetText(join(dir, `native.${kind}`), sheet);
          assert.equal(mine.status, 0, mine.err);
          assert.equal(text(mine.out), text(theirs.out));
        }
        const refused = text(nativeSheetText(path, 'refused').out);
        assert.match(refused, /^row,reason\n/);
        assert.match(refused, /^6,grade: not a whole number/m);
        assert.match(text(nativeSheetText(path, 'sheets').out), /^[ก-๛]+ [ก-๛]+,/m);
      });
    }
  }

  it('a run with no rows computed, or none refused, and lines that are not rows', () => {
    const dir = scratch('workbook-out-edges');
    const cases = [
      ['nothing computed', `${Header}\nnobody,99,1,,1,,,,0,0\n`],
      ['nothing refused', `${Header}\nAnna Lee,1,6980,,1,,,,0,0\n`],
      ['only the heading', `${Header}\n`],
    ];
    for (const [what, csv] of cases) {
      for (const kind of ['xlsx', 'ods']) {
        const { sheets, reports, native } = run(dir, 'a', kind, csv);
        assert.deepEqual(parts(sheetsWorkbook(sheets, reports, kind)), parts(native), `${what} (${kind})`);
      }
    }
    // The report lines as one text, or with other lines among them: only the rows count.
    const made = sheetsWorkbook(utf8('name,tax\nA,1.50\n'), ['line 2: pay: x\nline 3: grade: y', 'rows computed: 1'], 'xlsx');
    const path = write(dir, 'joined.xlsx', made);
    assert.equal(text(nativeSheetText(path, 'refused').out), 'row,reason\n2,pay: x\n3,grade: y\n');
    assert.throws(() => sheetsWorkbook(utf8(''), [], 'csv'), /xlsx or .ods/);
  });

  it('figures as numbers with their decimals, other text as text, control characters replaced', () => {
    const dir = scratch('workbook-out-figures');
    const csv = 'name,a,b,c,d,e\n"x, y",-12.50,1.1234567,1234567890123456,12.,"1,000"\nA\tB\u0001C,.5,007,,-0,\n';
    const made = parts(sheetsWorkbook(utf8(csv), [], 'xlsx'));
    const sheet = made.find(([name]) => name === 'xl/worksheets/sheet1.xml')[1];
    assert.match(sheet, /<c r="B2" s="4"><v>-12.50<\/v><\/c>/);
    assert.match(sheet, /<c r="C2" s="8"><v>1.1234567<\/v><\/c>/); // at most six decimals shown
    assert.match(sheet, /<c r="D2" t="inlineStr"><is><t xml:space="preserve">1234567890123456<\/t>/);
    assert.match(sheet, /<c r="E2" t="inlineStr">.*?>12\.<\/t>/);
    assert.match(sheet, /<c r="A2" t="inlineStr"><is><t xml:space="preserve">x, y<\/t>/);
    assert.match(sheet, /<c r="A3" t="inlineStr"><is><t xml:space="preserve">A\tB\ufffdC<\/t>/);
    assert.match(sheet, /<c r="C3" s="2"><v>007<\/v><\/c>/);
    const path = write(dir, 'figures.ods', sheetsWorkbook(utf8(csv), [], 'ods'));
    assert.equal(
      text(nativeSheetText(path, 'sheets').out),
      'name,a,b,c,d,e\n"x, y",-12.50,1.1234567,1234567890123456,12.,"1,000"\nA\tB\ufffdC,.5,007,,-0,\n',
    );
  });

  it('read back by a spreadsheet program (LibreOffice) as the desktop file is, when one is installed', { skip: !existsSync('/usr/bin/soffice') && 'no soffice' }, () => {
    const dir = scratch('workbook-out-office');
    for (const kind of ['xlsx', 'ods']) {
      const { sheets, reports } = run(dir, 'a', kind, list());
      write(dir, `browser.${kind}`, sheetsWorkbook(sheets, reports, kind));
      for (const name of [`native.${kind}`, `browser.${kind}`]) {
        const r = spawnSync('/usr/bin/soffice', ['--headless', `-env:UserInstallation=file://${dir}/profile`, '--convert-to', 'csv:Text - txt - csv (StarCalc):44,34,76', '--outdir', join(dir, kind), join(dir, name)], { timeout: 240000, env: { ...process.env, HOME: dir } });
        assert.equal(r.status, 0, r.stderr?.toString());
      }
      const native = readFileSync(join(dir, kind, 'native.csv'), 'utf8');
      assert.equal(readFileSync(join(dir, kind, 'browser.csv'), 'utf8'), native);
      assert.match(native, /^[ก-๛]+ [ก-๛]+,/m);
    }
  });
});
