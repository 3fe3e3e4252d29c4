// A worker of the staff-list page. The page makes it from the batch module's script
// followed by this one, and hands it the compiled module, so that it fetches
// nothing. It computes parts of a list (their sheets, reports and pages), or writes
// the pages PDF from the pages the others made.
'use strict';

let batch = null;
// What the module hands back during a call.
let sheets = [], reports = [], pages = [], pdfParts = [];
let pdfBlob = null, pdfHeld = 0, pdfBytes = 0;
let runId = 0;
// Pages made in this part, for the progress the page shows.
const PdfFoldBytes = 8 * 1024 * 1024;

function concat(chunks) {
  let size = 0;
  for (const c of chunks) size += c.length;
  const all = new Uint8Array(size);
  let at = 0;
  for (const c of chunks) {
    all.set(c, at);
    at += c.length;
  }
  return all;
}

// A page's content stream deflated by the browser: the 8 bytes of its paper size
// stay in front.
async function deflatePage(page) {
  const stream = new Blob([page.subarray(8)]).stream().pipeThrough(new CompressionStream('deflate'));
  const deflated = new Uint8Array(await new Response(stream).arrayBuffer());
  const out = new Uint8Array(8 + deflated.length);
  out.set(page.subarray(0, 8));
  out.set(deflated, 8);
  return out;
}

// The PDF's bytes are gathered into a Blob now and then, which the browser may keep
// out of the tab's memory.
function foldPdf() {
  if (pdfParts.length === 0) return;
  pdfBlob = new Blob(pdfBlob ? [pdfBlob, ...pdfParts] : pdfParts, { type: 'application/pdf' });
  pdfParts = [];
  pdfHeld = 0;
}

function withBytes(bytes, call) {
  const at = batch._malloc(Math.max(bytes.length, 1));
  if (at === 0) throw new Error('out of memory');
  try {
    batch.HEAPU8.set(bytes, at);
    return call(at, bytes.length);
  } finally {
    batch._free(at);
  }
}

async function start(module) {
  batch = await createPaycalcBatch({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance));
      return {};
    },
    print() {},
    printErr() {},
  });
  batch.batch = {
    sheets: (bytes) => sheets.push(bytes),
    reports: (bytes) => reports.push(bytes),
    page: (bytes) => pages.push(bytes),
    progress: (computed, refused, pagesWritten) =>
      postMessage({ type: 'progress', id: runId, computed, refused, pages: pagesWritten }),
    pdf: (bytes) => {
      pdfParts.push(bytes);
      pdfHeld += bytes.length;
      pdfBytes += bytes.length;
      if (pdfHeld >= PdfFoldBytes) foldPdf();
    },
  };
}

async function run(message) {
  runId = message.id;
  sheets = [];
  reports = [];
  pages = [];
  const list = new Uint8Array(message.bytes);
  const status = withBytes(list, (at, size) =>
    batch._paycalc_batch_run(at, size, message.edition.charCodeAt(0), message.cp874 ? 1 : 0, message.pages ? 1 : 0));
  const made = pages;
  pages = [];
  const deflated = [];
  for (const page of made) deflated.push(await deflatePage(page));
  const sheetBytes = concat(sheets);
  const reportBytes = concat(reports);
  sheets = [];
  reports = [];
  postMessage({ type: 'done', id: message.id, status, sheets: sheetBytes, reports: reportBytes, pages: deflated },
              [sheetBytes.buffer, reportBytes.buffer, ...deflated.map((p) => p.buffer)]);
}

function pdf(message) {
  let error = 0;
  if (message.step === 'start') {
    pdfParts = [];
    pdfBlob = null;
    pdfHeld = 0;
    pdfBytes = 0;
    error = batch._paycalc_pdf_start();
  } else if (message.step === 'add') {
    for (const page of message.pages) {
      error = withBytes(new Uint8Array(page), (at, size) => batch._paycalc_pdf_add(at, size));
      if (error !== 0) break;
    }
  } else if (message.step === 'finish') {
    error = batch._paycalc_pdf_finish();
    foldPdf();
    postMessage({ type: 'pdf', error, blob: pdfBlob, bytes: pdfBytes });
    pdfBlob = null;
    return;
  }
  if (error !== 0) postMessage({ type: 'pdf', error });
}

onmessage = async (event) => {
  const message = event.data;
  try {
    if (message.type === 'start') {
      await start(message.module);
      postMessage({ type: 'ready' });
    } else if (message.type === 'probe') {
      const bytes = new Uint8Array(message.bytes);
      const cp874 = withBytes(bytes, (at, size) => batch._paycalc_batch_is_cp874(at, size, message.whole ? 1 : 0));
      postMessage({ type: 'probed', cp874: cp874 === 1 });
    } else if (message.type === 'run') {
      await run(message);
    } else if (message.type === 'pdf') {
      pdf(message);
    }
  } catch (error) {
    postMessage({ type: 'fault', id: message.id, reason: String(error && error.message || error) });
  }
};
