// A staff list of 100,000 rows as an .xlsx and as an .ods read by the browser's
// reader in a node of limited heap, as a Web Worker of a tab would run it: the same
// text as the desktop reader's, in bounded memory. (How fast: bench/web/.)
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { nativeSheetText, odsOfRows, random, scratch, site, staffRows, write, xlsxOfRows } from './workbook_fixtures.mjs';

const Rows = 100000;
// The heap a tab's worker might be given, and the whole process's peak: the workbook,
// its member in 64 KiB blocks, the shared strings and the sheet's text (about 15 MB)
// twice over at the end, and node itself.
const HeapMiB = 256;
const PeakMiB = 400;

// Reads the file in a node of its own; prints the peak memory in KiB.
const reader = `
const { workbookToCsv } = await import(${JSON.stringify(pathToFileURL(join(site, 'staff', 'workbook_in.mjs')).href)});
const { readFileSync, writeFileSync } = await import('node:fs');
const [file, out] = process.argv.slice(1);
const result = await workbookToCsv(new Uint8Array(readFileSync(file)), file);
if (result.error) { console.error(result.error); process.exit(2); }
writeFileSync(out, result.csv);
console.log(process.resourceUsage().maxRSS);
`;

describe('a list of 100,000 rows', () => {
  for (const kind of ['xlsx', 'ods']) {
    it(`as an .${kind}: the desktop reader's text, in bounded memory`, { timeout: 600000 }, (t) => {
      const dir = scratch(`workbook-large-${kind}`);
      const rows = staffRows(Rows, 100);
      const bytes = (kind === 'xlsx' ? xlsxOfRows : odsOfRows)(rows, random(kind === 'xlsx' ? 3 : 4));
      const file = write(dir, `list.${kind}`, bytes);
      const run = spawnSync(
        process.execPath,
        [`--max-old-space-size=${HeapMiB}`, '--input-type=module', '-e', reader, file, join(dir, 'browser.csv')],
        { encoding: 'utf8' },
      );
      assert.equal(run.status, 0, run.stderr);
      const peakMiB = Number(run.stdout.trim()) / 1024;
      t.diagnostic(`peak memory ${peakMiB.toFixed(0)} MiB`);
      assert.ok(peakMiB < PeakMiB, `peak ${peakMiB.toFixed(0)} MiB`);
      const mine = readFileSync(join(dir, 'browser.csv'));
      assert.equal(mine.toString('utf8').split('\n').length, Rows + 2);
      assert.ok(mine.equals(Buffer.from(nativeSheetText(file).out)), 'the same text as the desktop reader');
    });
  }
});
