// The browser's workbook modules in node against the desktop reader: a Thai staff
// list of 100,000 rows (a twelfth of them refused) as an .xlsx (its texts in the
// shared strings) and an .ods (empty cells and rows to the sheet's edge), read to the
// sheet's text by workbookToCsv and by the desktop's workbook_sheet_text, and the
// sheets of a batch run of it written by sheetsWorkbook. Prints the median of
// three runs of each, and rows a second.
//
//   node bench/web/workbook_formats.mjs [build-web] [build]   (after ./paycalc.sh web build
//   and a native build of workbook_sheet_text and paycalc_a)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const site = resolve(process.argv[2] || 'build-web');
const build = resolve(process.argv[3] || 'build');
const work = mkdtempSync(join(tmpdir(), 'paycalc-bench-web-workbook-'));
Object.assign(process.env, {
  PAYCALC_SITE: site,
  PAYCALC_APPS: join(build, 'apps'),
  PAYCALC_SHEET_TEXT: join(build, 'tests', 'workbook_sheet_text'),
  PAYCALC_WORK: work,
});
const f = await import('../../tests/web/workbook_fixtures.mjs');

const Rows = 100000;
const Runs = 3;
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const seconds = (run) => {
  const times = [];
  for (let i = 0; i < Runs; ++i) {
    const started = process.hrtime.bigint();
    run();
    times.push(Number(process.hrtime.bigint() - started) / 1e9);
  }
  return median(times);
};
const line = (what, s, bytes) =>
  console.log(`${what.padEnd(34)} ${s.toFixed(2)} s  ${Math.round(Rows / s).toLocaleString('en')} rows/s` +
              (bytes ? `  (${(bytes / 1e6).toFixed(1)} MB)` : ''));

try {
  const rows = f.staffRows(Rows, 100);
  for (const kind of ['xlsx', 'ods']) {
    const bytes = (kind === 'xlsx' ? f.xlsxOfRows : f.odsOfRows)(rows, f.random(kind === 'xlsx' ? 3 : 4));
    const file = join(work, `list.${kind}`);
    writeFileSync(file, bytes);
    let csv;
    const browser = seconds(() => {
      // workbookToCsv does its work before its promise is made.
      f.workbookToCsv(bytes, file).then((r) => { csv = r.csv; });
    });
    await null;
    line(`.${kind} read, browser (node ${process.versions.node})`, browser, bytes.length);
    line(`.${kind} read, desktop reader`, seconds(() => spawnSync(process.env.PAYCALC_SHEET_TEXT, [file], { maxBuffer: 1 << 30 })));
    if (kind === 'xlsx') writeFileSync(join(work, 'list.csv'), csv);
  }
  const run = f.batch('a', ['list.csv'], work);
  const sheets = f.utf8(run.out);
  const reports = run.err.split('\n');
  for (const kind of ['xlsx', 'ods']) {
    let size = 0;
    line(`.${kind} written, browser`, seconds(() => { size = f.sheetsWorkbook(sheets, reports, kind).length; }), size);
    line(`.${kind} written, desktop --out`, seconds(() => f.batch('a', ['list.csv', '--jobs', '1', '--out', join(work, `out.${kind}`)], work)));
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
