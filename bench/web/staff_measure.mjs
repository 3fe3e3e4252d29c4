// The staff-list page's speed against the native batch: rows a second for the
// sheets alone and pages a second with the printed pages, for the same list in the
// same edition; the median of a few runs each, and the PDFs' bytes per page.
//
//   node bench/web/staff_measure.mjs [build-web] [build/apps] [rows] [sheets]   (after
//   ./paycalc.sh web build and npm ci in tests/web; `sheets`: without the pages)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { serve } from '../../apps/web/serve.mjs';
import { launchBrowser } from '../../tests/web/browser.mjs';
import { staffList } from '../../tests/web/staff_lists.mjs';

const site = process.argv[2] || 'build-web';
const apps = process.argv[3] || 'build/apps';
const rows = Number(process.argv[4] || 20000);
const rounds = 3;
const kinds = process.argv[5] === 'sheets' ? [false] : [false, true];
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

const dir = mkdtempSync(join(tmpdir(), 'paycalc-staff-bench-'));
const list = join(dir, 'list.csv');
writeFileSync(list, staffList(rows));

function nativeRun(pages) {
  const args = ['--batch', list, '--out', join(dir, 'native.csv'), ...(pages ? ['--pages', join(dir, 'native.pdf')] : [])];
  const start = process.hrtime.bigint();
  const run = spawnSync(join(apps, 'paycalc_a'), args, { encoding: 'utf8', maxBuffer: 256 << 20 });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const computed = Number(/rows computed: (\d+)/.exec(run.stderr)[1]);
  return { seconds, computed, pdfBytes: pages ? statSync(join(dir, 'native.pdf')).size : 0 };
}

const server = await serve(site);
const browser = await launchBrowser();
async function webRun(pages) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/staff.html?edition=a`);
    await page.waitForFunction(() => document.body.dataset.staff === 'ready', { timeout: 60000 });
    await page.evaluate((p) => { document.getElementById('pages').checked = p; }, pages);
    const input = await page.$('#list');
    const start = process.hrtime.bigint();
    await input.uploadFile(list);
    await page.waitForFunction(() => ['done', 'failed'].includes(document.body.dataset.staff),
                               { timeout: 1800000, polling: 50 });
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const pdfBytes = await page.evaluate(async () => {
      const link = document.querySelector('#downloads a[download="pages.pdf"]');
      return link ? (await fetch(link.href).then((r) => r.blob())).size : 0;
    });
    const workers = page.workers().length;
    // The batch itself, from the list chosen to its results, as the page's summary says.
    const summary = await page.$eval('#summary', (p) => p.textContent);
    const batchSeconds = Number(/\((\d+(?:\.\d+)?) s\)/.exec(summary)[1]);
    return { seconds, pdfBytes, workers, batchSeconds };
  } finally {
    await context.close();
  }
}

try {
  for (const pages of kinds) {
    const native = [], web = [], batchOnly = [];
    let nativeRunOnce, webRunOnce;
    for (let i = 0; i < rounds; ++i) {
      nativeRunOnce = nativeRun(pages);
      native.push(nativeRunOnce.seconds);
      webRunOnce = await webRun(pages);
      web.push(webRunOnce.seconds);
      batchOnly.push(webRunOnce.batchSeconds);
    }
    const count = pages ? nativeRunOnce.computed : rows;
    const what = pages ? 'pages/s' : 'rows/s';
    const line = `${rows} rows${pages ? `, ${count} pages` : ''}: native ${Math.round(count / median(native))} ${what}` +
      ` (${median(native).toFixed(2)} s), browser ${Math.round(count / median(web))} ${what}` +
      ` (${median(web).toFixed(2)} s to every download and the refusals table, ${webRunOnce.workers} workers;` +
      ` the batch alone ${median(batchOnly).toFixed(1)} s)`;
    console.log(line);
    if (pages) {
      console.log(`  bytes a page: native ${Math.round(nativeRunOnce.pdfBytes / count)}, ` +
                  `browser ${Math.round(webRunOnce.pdfBytes / count)}`);
    }
  }
} finally {
  await browser.close();
  server.close();
  rmSync(dir, { recursive: true, force: true });
}
