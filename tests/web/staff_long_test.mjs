// A staff list of 100,000 rows on the staff-list page in headless Chromium, with its
// printed pages: it completes, the sheets are the native program's byte for byte
// and the PDF has a page for each computed row, while the page's own memory stays
// small (the pages go into the download as they come).
//
//   node --test staff_long_test.mjs   with PAYCALC_SITE, PAYCALC_APPS and PAYCALC_WORK.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, it } from 'node:test';

import { serve } from '../../apps/web/serve.mjs';
import { launchBrowser } from './browser.mjs';
import { staffList } from './staff_lists.mjs';

const site = process.env.PAYCALC_SITE;
const apps = process.env.PAYCALC_APPS;
const work = process.env.PAYCALC_WORK;
assert.ok(site && apps && work, 'PAYCALC_SITE, PAYCALC_APPS and PAYCALC_WORK must be set');

let server, browser;
before(async () => {
  mkdirSync(work, { recursive: true });
  server = await serve(site);
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

it('computes 100,000 rows with their pages', async () => {
  const list = join(work, 'staff-100000.csv');
  writeFileSync(list, staffList(100000));
  const out = join(work, 'native.csv');
  const run = spawnSync(join(apps, 'paycalc_c'), ['--batch', list, '--out', out],
                        { encoding: 'utf8', maxBuffer: 256 << 20 });
  assert.equal(run.status, 1, `${run.error || run.signal || run.status}: ${run.stderr.slice(-2000)}`);
  const computed = Number(/rows computed: (\d+)/.exec(run.stderr)[1]);
  const nativeSheets = readFileSync(out);

  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/staff.html?edition=c`);
  await page.waitForFunction(() => document.body.dataset.staff === 'ready', { timeout: 60000 });
  const input = await page.$('#list');
  await input.uploadFile(list);
  let largestHeap = 0;
  const watch = setInterval(async () => {
    try {
      largestHeap = Math.max(largestHeap, (await page.metrics()).JSHeapUsedSize);
    } catch {
      // the page is busy or closing
    }
  }, 2000);
  try {
    await page.waitForFunction(() => ['done', 'failed'].includes(document.body.dataset.staff),
                               { timeout: 840000, polling: 500 });
  } finally {
    clearInterval(watch);
  }
  assert.equal(await page.evaluate(() => document.body.dataset.staff), 'done');
  const made = await page.evaluate(async () => {
    const href = (name) => document.querySelector(`#downloads a[download="${name}"]`).href;
    const sheets = new Uint8Array(await (await fetch(href('sheets.csv'))).arrayBuffer());
    const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', sheets)),
                              (b) => b.toString(16).padStart(2, '0')).join('');
    // The page tree is written last: its count is in the last megabytes.
    const pdf = await (await fetch(href('pages.pdf'))).blob();
    const tail = await pdf.slice(Math.max(pdf.size - 8 * 1024 * 1024, 0)).text();
    const counts = [...tail.matchAll(/\/Count (\d+)/g)];
    return { sheetBytes: sheets.length, digest, pages: Number(counts[counts.length - 1][1]) };
  });
  assert.equal(made.sheetBytes, nativeSheets.length);
  assert.equal(made.digest, createHash('sha256').update(nativeSheets).digest('hex'));
  assert.equal(made.pages, computed);
  // The list's work in the page's own heap stays small: the sheets and pages are in
  // Blobs, which the browser keeps outside it.
  assert.ok(largestHeap < 200e6, `the page's heap reached ${largestHeap} bytes`);
});
