// The staff-list page in headless Chromium: lists chosen in its file input give the
// native --batch's sheets byte for byte, the refusals it reports and the pages it
// prints; a file that is not a list, cancelling, and no request while it computes.
//
//   node --test staff_test.mjs   with PAYCALC_SITE (the web folder), PAYCALC_APPS
//   (the native programs) and PAYCALC_WORK (a folder for its files).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { after, before, describe, it } from 'node:test';

import { serve } from '../../apps/web/serve.mjs';
import { launchBrowser } from './browser.mjs';
import { cp874, staffList } from './staff_lists.mjs';
import { odsOfRows, random, staffRows, xlsxOfRows } from './workbook_fixtures.mjs';

const site = process.env.PAYCALC_SITE;
const apps = process.env.PAYCALC_APPS;
const work = process.env.PAYCALC_WORK;
assert.ok(site && apps && work, 'PAYCALC_SITE, PAYCALC_APPS and PAYCALC_WORK must be set');

let server, origin, browser;
before(async () => {
  mkdirSync(work, { recursive: true });
  server = await serve(site);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

function writeList(name, bytes) {
  const path = join(work, name);
  writeFileSync(path, bytes);
  return path;
}

// What the native program makes of the list: its sheets, its refusal lines and,
// with `pages`, the path of its PDF.
function native(list, edition, { pages = false } = {}) {
  const out = `${list}.${edition}.native.csv`;
  const pdf = `${list}.${edition}.native.pdf`;
  const args = ['--batch', list, '--out', out, ...(pages ? ['--pages', pdf] : [])];
  const run = spawnSync(join(apps, `paycalc_${edition}`), args, { encoding: 'utf8', maxBuffer: 64 << 20 });
  assert.ok(run.status === 0 || run.status === 1, `${run.error || run.signal || run.status}: ${run.stderr}`);
  const refusals = run.stderr.split('\n').filter((line) => line.startsWith('line '));
  const summary = run.stderr.split('\n').find((line) => line.startsWith('rows computed: '));
  return { sheets: readFileSync(out), refusals, summary, pdf: pages ? pdf : null };
}

async function openPage(edition) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${origin}/staff.html?edition=${edition}`);
  await page.waitForFunction(() => document.body.dataset.staff === 'ready', { timeout: 60000 });
  return { context, page, errors };
}

async function choose(page, path, { pages = true } = {}) {
  await page.evaluate((withPages) => { document.getElementById('pages').checked = withPages; }, pages);
  const input = await page.$('#list');
  await input.uploadFile(path);
}

async function finished(page, timeout = 120000) {
  await page.waitForFunction(() => ['done', 'failed'].includes(document.body.dataset.staff), { timeout });
  return page.evaluate(() => document.body.dataset.staff);
}

// The bytes behind the download link of that name, or null when none is offered.
async function download(page, name) {
  const base64 = await page.evaluate(async (fileName) => {
    const link = document.querySelector(`#downloads a[download="${fileName}"]`);
    if (!link) return null;
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, name);
  return base64 === null ? null : Buffer.from(base64, 'base64');
}

// The refusals table as the native program's lines: the row's line, then each of
// its faults as "field: reason" joined as the program joins them.
function tableAsLines(page) {
  return page.evaluate(() => {
    const lines = [];
    for (const tr of document.querySelectorAll('#refusal-rows tr')) {
      const th = tr.querySelector('th');
      const [field, reason] = [...tr.querySelectorAll('td')].map((td) => td.textContent);
      if (th) lines.push(`line ${th.textContent}: ${field}: ${reason}`);
      else lines[lines.length - 1] += `; ${field}: ${reason}`;
    }
    return { lines, count: Number(document.getElementById('refusal-count').textContent) };
  });
}

function pdfPages(path) {
  const info = execFileSync('pdfinfo', [path], { encoding: 'utf8' });
  return Number(/^Pages:\s+(\d+)/m.exec(info)[1]);
}

// The pages' content streams, inflated, in the order of the file.
function pageContents(pdf) {
  const contents = [];
  const text = pdf.toString('latin1');
  const marker = /<< \/Length (\d+) \/Filter \/FlateDecode >>\nstream\n/g;
  for (let found; (found = marker.exec(text));) {
    const start = found.index + found[0].length;
    contents.push(inflateSync(pdf.subarray(start, start + Number(found[1]))));
  }
  return contents;
}

// The dots of one page, rasterised in grey at 60 dots an inch.
function dots(path, pageNumber) {
  return execFileSync('pdftoppm', ['-r', '60', '-gray', '-f', String(pageNumber), '-l', String(pageNumber), path]);
}

describe('sheets of a CSV list', () => {
  // Seven thousand rows (420 KB) are two parts of the list, computed by different
  // workers.
  const text = staffList(7000, { crlf: true });
  const lists = [
    ['utf-8', writeList('list-utf8.csv', Buffer.from(text, 'utf8'))],
    ['cp874', writeList('list-cp874.csv', cp874(text))],
  ];
  for (const [encoding, list] of lists) {
    for (const edition of ['a', 'b', 'c']) {
      it(`are the native program's in edition ${edition} from ${encoding}, with its refusals`, async () => {
        const expected = native(list, edition);
        const { context, page, errors } = await openPage(edition);
        try {
          await choose(page, list, { pages: false });
          assert.equal(await finished(page), 'done');
          assert.deepEqual(await download(page, 'sheets.csv'), expected.sheets);
          const table = await tableAsLines(page);
          assert.deepEqual(table.lines, expected.refusals);
          assert.equal(table.count, expected.refusals.length);
          const summary = await page.$eval('#summary', (p) => p.textContent);
          assert.ok(summary.includes(expected.summary), summary);
          assert.equal(summary.includes('read as cp874'), encoding === 'cp874', summary);
          assert.equal(await download(page, 'pages.pdf'), null);
          assert.deepEqual(errors, []);
        } finally {
          await context.close();
        }
      });
    }
  }
});

describe('lists cut into parts', () => {
  // Lists longer than a worker's part (256 KB) in the shapes spreadsheets and
  // editors save: every line end, a mark in front, blank lines before the header, no
  // line end after the last row, and a row longer than a record may be that spans
  // where a part would end.
  const rows = staffList(7000).split('\n').slice(1, -1);
  const header = staffList(0).trimEnd();
  const cases = [
    ['CR line ends', `${header}\r${rows.join('\r')}\r`],
    ['a byte-order mark and CR LF', `\ufeff${header}\r\n${rows.join('\r\n')}\r\n`],
    ['blank lines first, no last line end', `\n\r\n\n${header}\n${rows.join('\n')}`],
    ['a row too long to read', `${header}\n${rows.slice(0, 3000).join('\n')}\n${'x'.repeat(1100 * 1024)},1\n` +
                               `${rows.slice(3000).join('\n')}\n`],
  ];
  for (const [what, text] of cases) {
    it(`give the native program's sheets and refusals: ${what}`, async () => {
      const list = writeList(`parts-${what.replace(/\W+/g, '-')}.csv`, Buffer.from(text, 'utf8'));
      const expected = native(list, 'a');
      const { context, page } = await openPage('a');
      try {
        await choose(page, list, { pages: false });
        assert.equal(await finished(page), 'done');
        assert.deepEqual(await download(page, 'sheets.csv'), expected.sheets);
        assert.deepEqual((await tableAsLines(page)).lines, expected.refusals);
      } finally {
        await context.close();
      }
    });
  }
});

describe('sheets of a workbook list', () => {
  // Six thousand rows: more than one part of the list once it is CSV text.
  const rows = staffRows(6000, 29);
  const cases = [
    ['xlsx', () => xlsxOfRows(rows, random(5))],
    ['ods', () => odsOfRows(rows, random(6))],
  ];
  for (const [kind, make] of cases) {
    it(`are the native program's from an .${kind} list, and a workbook of them is offered`, async () => {
      const list = writeList(`list.${kind}`, make());
      const expected = native(list, 'b');
      const { context, page, errors } = await openPage('b');
      try {
        await choose(page, list, { pages: false });
        assert.equal(await finished(page), 'done');
        assert.deepEqual(await download(page, 'sheets.csv'), expected.sheets);
        assert.deepEqual((await tableAsLines(page)).lines, expected.refusals);
        const book = await download(page, 'sheets.xlsx');
        assert.ok(book && book.subarray(0, 2).toString() === 'PK', 'no workbook of the sheets');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  it('that cannot be read gets the reader\'s reason', async () => {
    const list = writeList('broken.xlsx', Buffer.from('PK\x03\x04 not really a workbook'));
    const { context, page } = await openPage('a');
    try {
      await choose(page, list);
      assert.equal(await finished(page), 'failed');
      assert.match(await page.$eval('#message', (p) => p.textContent), /^broken\.xlsx: ./);
    } finally {
      await context.close();
    }
  });
});

describe('printed pages', () => {
  it('are one a computed row, with the native pages\' dots, compressed as well', async () => {
    const list = writeList('pages.csv', staffList(150));
    const expected = native(list, 'a', { pages: true });
    const { context, page, errors } = await openPage('a');
    try {
      await choose(page, list);
      assert.equal(await finished(page), 'done');
      assert.deepEqual(await download(page, 'sheets.csv'), expected.sheets);
      const pdf = await download(page, 'pages.pdf');
      const path = join(work, 'pages.web.pdf');
      writeFileSync(path, pdf);
      const computed = Number(/rows computed: (\d+)/.exec(expected.summary)[1]);
      assert.equal(pdfPages(path), computed);
      assert.equal(pdfPages(expected.pdf), computed);
      // The same page streams (the same dots and text) for every page, whatever
      // compressed them; a few pages rasterised from each file as the check of it.
      const nativePdf = readFileSync(expected.pdf);
      const webContents = pageContents(pdf);
      const nativeContents = pageContents(nativePdf);
      assert.equal(webContents.length, computed);
      webContents.forEach((content, i) => assert.ok(content.equals(nativeContents[i]), `page ${i + 1} differs`));
      for (const pageNumber of [1, 70, computed]) {
        assert.ok(dots(path, pageNumber).equals(dots(expected.pdf, pageNumber)), `page ${pageNumber}'s dots differ`);
      }
      const nativeBytes = nativePdf.length;
      assert.ok(pdf.length <= 2 * nativeBytes, `${pdf.length} bytes against the native ${nativeBytes}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('are not offered when no row was computed', async () => {
    const list = writeList('none-computed.csv', 'name,grade,pay,allowance,status,spouse,dependants,higher_rate,' +
                                                'deduction_a,deduction_b\nA,12,1,,1,,,,1,1\n');
    const { context, page } = await openPage('c');
    try {
      await choose(page, list);
      assert.equal(await finished(page), 'done');
      assert.equal(await download(page, 'pages.pdf'), null);
      assert.deepEqual(await download(page, 'sheets.csv'), native(list, 'c').sheets);
      assert.equal((await tableAsLines(page)).count, 1);
    } finally {
      await context.close();
    }
  });
});

describe('files that are not staff lists', () => {
  const cases = [
    ['a picture', 'picture.csv', readFileSync(join(site, 'icons', 'paycalc-32.png'))],
    ['an empty file', 'empty.csv', Buffer.alloc(0)],
    ['another header', 'other.csv', 'id,amount\n1,2\n'],
  ];
  for (const [what, name, bytes] of cases) {
    it(`get one message: ${what}`, async () => {
      const list = writeList(name, bytes);
      const { context, page } = await openPage('a');
      try {
        await choose(page, list);
        assert.equal(await finished(page), 'failed');
        const message = await page.$eval('#message', (p) => (p.hidden ? '' : p.textContent));
        assert.match(message, new RegExp(`^${name} is not a staff list`));
        assert.equal(await page.$$eval('#downloads a', (links) => links.length), 0);
      } finally {
        await context.close();
      }
    });
  }
});

describe('a run', () => {
  it('makes no request while it computes', async () => {
    const list = writeList('quiet.csv', staffList(3000));
    const { context, page } = await openPage('b');
    try {
      const requests = [];
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        requests.push(request.url());
        request.abort();
      });
      await choose(page, list);
      assert.equal(await finished(page), 'done');
      assert.deepEqual(requests, []);
    } finally {
      await context.close();
    }
  });

  it('shows a refused row\'s own text as text, never as markup', async () => {
    const list = writeList('markup.csv', `${staffList(0)}A,6,12720,<img src=x onerror=document.title=1>,1,,,,1,1\n` +
                                          'B,1,5620,,1,,,,<b>1</b>,1\n');
    const { context, page } = await openPage('a');
    try {
      await choose(page, list);
      assert.equal(await finished(page), 'done');
      assert.deepEqual((await tableAsLines(page)).lines, native(list, 'a').refusals);
      assert.equal(await page.$$eval('#refusal-rows img, #refusal-rows b', (found) => found.length), 0);
      assert.notEqual(await page.title(), '1');
    } finally {
      await context.close();
    }
  });

  it('takes a list chosen before the page is ready', async () => {
    const list = writeList('early.csv', staffList(500));
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      await page.goto(`${origin}/staff.html?edition=b`, { waitUntil: 'domcontentloaded' });
      await choose(page, list, { pages: false });
      assert.equal(await finished(page), 'done');
      assert.deepEqual(await download(page, 'sheets.csv'), native(list, 'b').sheets);
    } finally {
      await context.close();
    }
  });

  it('is made again in another edition chosen after the list', async () => {
    const list = writeList('again.csv', staffList(300));
    const { context, page } = await openPage('a');
    try {
      await choose(page, list, { pages: false });
      assert.equal(await finished(page), 'done');
      await page.click('input[name=edition][value=c]');
      assert.equal(await finished(page), 'done');
      assert.deepEqual(await download(page, 'sheets.csv'), native(list, 'c').sheets);
      assert.match(page.url(), /[?]edition=c$/);
    } finally {
      await context.close();
    }
  });

  it('stops when cancelled, ends its workers, and the next list runs', async () => {
    const list = writeList('long.csv', staffList(20000));
    const { context, page } = await openPage('a');
    try {
      // The batch's workers (started from the script the page makes; the workbook
      // worker is idle and stays).
      const batchWorker = (w) => w.url().startsWith('blob:');
      const workersBefore = page.workers().filter(batchWorker).length;
      assert.ok(workersBefore >= 2);
      await choose(page, list);
      await page.waitForFunction(() => /[1-9]\d* of about/.test(document.getElementById('progress-text').textContent),
                                 { timeout: 60000 });
      // The page draws frames and answers while the workers compute.
      assert.equal(await page.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => resolve(document.body.dataset.staff)))), 'running');
      const ended = new Set();
      page.on('workerdestroyed', (w) => { if (batchWorker(w)) ended.add(w); });
      await page.click('#cancel');
      assert.equal(await page.evaluate(() => document.body.dataset.staff), 'cancelled');
      // The run's workers are gone and as many fresh ones wait for the next list.
      const deadline = Date.now() + 30000;
      while (ended.size < workersBefore && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
      assert.equal(ended.size, workersBefore);
      assert.equal(await page.$$eval('#downloads a', (links) => links.length), 0);
      const small = writeList('after-cancel.csv', staffList(40));
      await choose(page, small, { pages: false });
      assert.equal(await finished(page), 'done');
      assert.deepEqual(await download(page, 'sheets.csv'), native(small, 'a').sheets);
    } finally {
      await context.close();
    }
  });
});

describe('the way to the page', () => {
  it('is beside the edition choice and on a running edition\'s bar, with its edition', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      await page.goto(`${origin}/index.html`);
      assert.equal(await page.$eval('#staff-lists a', (a) => a.getAttribute('href')), 'staff.html');
      await page.goto(`${origin}/index.html?edition=b`);
      assert.equal(await page.$eval('#staff', (a) => a.getAttribute('href')), 'staff.html?edition=b');
      await page.goto(`${origin}/staff.html?edition=c`);
      await page.waitForFunction(() => document.body.dataset.staff === 'ready');
      assert.equal(await page.$eval('input[name=edition]:checked', (input) => input.value), 'c');
    } finally {
      await context.close();
    }
  });

  it('works offline once visited', async () => {
    const copy = join(work, 'site');
    rmSync(copy, { recursive: true, force: true });
    cpSync(site, copy, { recursive: true });
    const own = await serve(copy);
    const at = `http://127.0.0.1:${own.address().port}`;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      await page.goto(`${at}/staff.html?edition=a`);
      await page.waitForFunction(async () => {
        if (!navigator.serviceWorker.controller) return false;
        return (await caches.match('paycalc_batch.wasm')) !== undefined;
      }, { timeout: 20000, polling: 200 });
      // The first visit's service worker keeps every file the page needs, the
      // workbook modules too, so the page goes offline without a second visit.
      await page.setOfflineMode(true);
      own.closeAllConnections();
      await new Promise((done) => own.close(done));
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.staff === 'ready', { timeout: 60000 });
      const list = writeList('offline.csv', staffList(200));
      await choose(page, list);
      assert.equal(await finished(page), 'done');
      assert.deepEqual(await download(page, 'sheets.csv'), native(list, 'a').sheets);
      assert.ok(await download(page, 'pages.pdf'));
      const book = writeList('offline.xlsx', xlsxOfRows(staffRows(50, 31), random(7)));
      await page.evaluate(() => { document.body.dataset.staff = ''; });
      await choose(page, book, { pages: false });
      assert.equal(await finished(page), 'done');
      assert.deepEqual(await download(page, 'sheets.csv'), native(book, 'a').sheets);
    } finally {
      await context.close();
      own.close();
    }
  });
});
