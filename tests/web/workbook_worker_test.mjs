// The workbook modules as the site serves them, run in a module Web Worker of
// headless Chromium (no DOM there): the same sheet text, the same refusal line and
// the same workbook as in node.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';

import { serve } from '../../apps/web/serve.mjs';
import { launchBrowser } from './browser.mjs';
import {
  fflate,
  odsOfRows,
  random,
  site,
  staffRows,
  text,
  utf8,
  workbookToCsv,
  sheetsWorkbook,
  xlsxOfRows,
} from './workbook_fixtures.mjs';

let server, origin, browser;
before(async () => {
  server = await serve(site);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// Runs the modules in a worker of a page of the site: the answers to each job.
async function inWorker(jobs) {
  const page = await browser.newPage();
  try {
    await page.goto(`${origin}/manifest.webmanifest`);
    return await page.evaluate(
      async (base, jobs) => {
        const source = `
          import { workbookToCsv } from '${base}/staff/workbook_in.mjs';
          import { sheetsWorkbook } from '${base}/staff/workbook_out.mjs';
          onmessage = async ({ data }) => {
            const answers = [];
            for (const job of data) {
              const bytes = new Uint8Array(job.bytes);
              answers.push(job.read
                ? await workbookToCsv(bytes, job.name, job.options)
                : { workbook: sheetsWorkbook(bytes, job.reports, job.kind) });
            }
            postMessage({ answers, hasDocument: typeof document !== 'undefined' });
          };`;
        const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
        const worker = new Worker(url, { type: 'module' });
        const done = new Promise((resolve, reject) => {
          worker.onmessage = ({ data }) => resolve(data);
          worker.onerror = (e) => reject(new Error(e.message || 'the worker failed'));
        });
        worker.postMessage(jobs.map((job) => ({ ...job, bytes: new Uint8Array(job.bytes) })));
        const { answers, hasDocument } = await done;
        worker.terminate();
        // Arrays, to come back out of the page.
        return {
          hasDocument,
          answers: answers.map((a) => ({
            csv: a.csv ? Array.from(a.csv) : undefined,
            error: a.error,
            workbook: a.workbook ? Array.from(a.workbook) : undefined,
          })),
        };
      },
      origin,
      jobs.map((job) => ({ ...job, bytes: Array.from(job.bytes) })),
    );
  } finally {
    await page.close();
  }
}

describe('in a Web Worker', () => {
  it('reads and writes workbooks as node does', { timeout: 120000 }, async () => {
    const rows = staffRows(60, 8);
    const xlsx = xlsxOfRows(rows, random(1), staffRows(5, 9));
    const ods = odsOfRows(rows, random(2));
    const sheets = utf8('name,yearly_pay,yearly_tax\nสมชาย ใจดี,516600,12345.50\n"Doe, J",80000,0\n');
    const reports = ['line 3: grade: not a whole number from 1 to 11 (12)', 'rows computed: 2, rows refused: 1'];
    const jobs = [
      { read: true, bytes: xlsx, name: 'list.xlsx' },
      { read: true, bytes: xlsx, name: 'list.xlsx', options: { sheet: 'Other' } },
      { read: true, bytes: ods, name: 'list.ods' },
      { read: true, bytes: new Uint8Array(100).fill(7), name: 'broken.ods' },
      { read: false, bytes: sheets, reports, kind: 'xlsx' },
      { read: false, bytes: sheets, reports, kind: 'ods' },
    ];
    const { hasDocument, answers } = await inWorker(jobs);
    assert.equal(hasDocument, false);
    for (const [i, job] of jobs.entries()) {
      const answer = answers[i];
      if (job.read) {
        const node = await workbookToCsv(job.bytes, job.name, job.options);
        assert.equal(answer.error, node.error, job.name);
        if (node.csv) assert.equal(text(Uint8Array.from(answer.csv)), text(node.csv), job.name);
      } else {
        // The same parts holding the same text (the archives' times may differ).
        const inBrowser = fflate.unzipSync(Uint8Array.from(answer.workbook));
        const inNode = fflate.unzipSync(sheetsWorkbook(job.bytes, job.reports, job.kind));
        assert.deepEqual(Object.keys(inBrowser), Object.keys(inNode));
        for (const name of Object.keys(inNode)) assert.equal(text(inBrowser[name]), text(inNode[name]), name);
      }
    }
    assert.match(answers[3].error, /^cannot read the sheet broken\.ods: not a workbook/);
  });
});
