// The batch of one staff list on the page's workers: the list cut into parts,
// several parts computed at once, their sheets, refusals and pages taken in input
// order, the pages handed to one more worker that writes the PDF. Nothing here
// touches the page: it tells its caller how far it has come.
import { countLineEnds, ListHeader, splitList } from './list_parts.mjs';

// How much of a list a worker takes at once: pages make a part a few rows, each
// page some kilobytes.
const PartBytes = 256 * 1024;
const PageRows = 64;
const EncodingSampleBytes = 64 * 1024;
// Parts sent ahead of the one written next, per worker.
const AheadPerWorker = 2;
// The sheets are gathered into a Blob now and then.
const FoldBytes = 8 * 1024 * 1024;

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const SummaryLine = /^rows computed: (\d+), rows refused: (\d+)$/;
const NumberedLine = /^line (\d+): (.*)$/;
const FaultSeparator = /; (?=[a-z_]+: )/;

// A worker of the pool, with the calls it answers one at a time.
class BatchWorker {
  constructor(source) {
    this.worker = new Worker(source);
    this.handlers = new Map();
    this.worker.onmessage = (event) => this.onMessage(event.data);
    this.worker.onerror = (event) => this.onMessage({ type: 'fault', reason: event.message || 'the worker failed' });
  }
  onMessage(message) {
    const handler = this.handlers.get(message.type) || this.handlers.get('*');
    if (handler) handler(message);
  }
  on(type, handler) { this.handlers.set(type, handler); }
  post(message, transfer = []) { this.worker.postMessage(message, transfer); }
  // Waits for the answer of the given type (or a fault).
  ask(message, answer, transfer = []) {
    return new Promise((resolve, reject) => {
      this.on(answer, (m) => resolve(m));
      this.on('fault', (m) => reject(new Error(m.reason)));
      this.post(message, transfer);
    });
  }
  terminate() { this.worker.terminate(); }
}

// The workers of the page: `count` that compute and one that writes the PDF, each
// started from the same script and compiled module.
export class BatchWorkers {
  constructor(source, module, count) {
    this.source = source;
    this.module = module;
    this.count = count;
    this.started = null;
  }
  start() {
    if (!this.started) {
      this.computing = Array.from({ length: this.count }, () => new BatchWorker(this.source));
      this.writer = new BatchWorker(this.source);
      this.started = Promise.all([...this.computing, this.writer].map(
        (w) => w.ask({ type: 'start', module: this.module }, 'ready')));
    }
    return this.started;
  }
  // Ends every worker and frees what they held; start() makes new ones.
  terminate() {
    if (!this.started) return;
    for (const w of [...this.computing, this.writer]) w.terminate();
    this.computing = [];
    this.writer = null;
    this.started = null;
  }
}

function dropFirstLine(bytes) {
  const end = bytes.indexOf(0x0a);
  return end < 0 ? bytes.subarray(bytes.length) : bytes.subarray(end + 1);
}

// Whether the list, as the batch reads it, is in the Thai Windows code page.
export async function isCp874(workers, bytes) {
  await workers.start();
  const sample = bytes.slice(0, EncodingSampleBytes);
  const answer = await workers.computing[0].ask(
    { type: 'probe', bytes: sample.buffer, whole: bytes.length < EncodingSampleBytes }, 'probed', [sample.buffer]);
  return answer.cp874;
}

// Runs the batch of `bytes` (UTF-8, or cp874 when `cp874`) in `edition`, with the
// pages PDF when `pages`. progress({rows, pages, bytes, totalBytes, totalRows}) is
// told as parts are done. Resolves {status, sheets: Blob, refusals: [{line, field,
// faults: [{field, reason}], text}], computed, refused, pdf: Blob|null, pdfPages} or rejects;
// `cancelled()` true stops it at the next part.
export async function runBatch({ workers, bytes, edition, cp874, pages, progress = () => {}, cancelled = () => false }) {
  await workers.start();
  const parts = splitList(bytes, { partBytes: PartBytes, partLines: pages ? PageRows : 0 });
  // The rows to come, for the progress: the lines after the header.
  const totalRows = Math.max(countLineEnds(bytes), 1);
  const header = encoder.encode(ListHeader + '\n');
  const writer = workers.writer;
  let pdfFailed = null;
  if (pages) {
    writer.on('pdf', (m) => { pdfFailed = m.error ? m : pdfFailed; });
    writer.post({ type: 'pdf', step: 'start' });
  }

  const results = new Map();  // finished parts not yet taken, by index
  const live = new Map();     // parts in work: their rows so far
  let next = 0;               // the next part to send
  let taken = 0;              // the next part to take
  let wake = null;
  let fault = null;
  const idle = [...workers.computing];
  const state = { rows: 0, pages: 0, bytes: 0, computed: 0, refused: 0 };
  const refusals = [];
  let sheetParts = [], sheetHeld = 0, sheetBlob = null;
  let status = 0;
  let headerFault = false;

  const tell = () => {
    let liveRows = 0, livePages = 0;
    for (const p of live.values()) {
      liveRows += p.rows;
      livePages += p.pages;
    }
    progress({ rows: state.rows + liveRows, pages: state.pages + livePages, bytes: state.bytes,
               totalBytes: bytes.length, totalRows });
  };

  const send = (worker) => {
    const index = next++;
    const part = parts[index];
    const body = bytes.subarray(part.start, part.end);
    const list = new Uint8Array((index > 0 ? header.length : 0) + body.length);
    if (index > 0) list.set(header);
    list.set(body, index > 0 ? header.length : 0);
    live.set(index, { rows: 0, pages: 0 });
    worker.on('progress', (m) => {
      const p = live.get(m.id);
      if (p) {
        p.rows = m.computed + m.refused;
        p.pages = m.pages;
        tell();
      }
    });
    worker.on('done', (m) => {
      live.delete(m.id);
      results.set(m.id, m);
      idle.push(worker);
      if (wake) wake();
    });
    worker.on('fault', (m) => {
      fault = new Error(m.reason);
      if (wake) wake();
    });
    worker.post({ type: 'run', id: index, bytes: list.buffer, edition, cp874, pages }, [list.buffer]);
  };

  const take = (index, result) => {
    const part = parts[index];
    const reportText = decoder.decode(result.reports);
    for (const line of reportText.split('\n')) {
      if (!line) continue;
      const counts = SummaryLine.exec(line);
      if (counts) {
        state.computed += Number(counts[1]);
        state.refused += Number(counts[2]);
        continue;
      }
      const numbered = NumberedLine.exec(line);
      if (!numbered) continue;
      const lineNumber = index === 0 ? Number(numbered[1]) : Number(numbered[1]) - 1 + part.linesBefore;
      const rest = numbered[2];
      // A row's faults, each "field: reason", are joined by "; ".
      const faults = rest.split(FaultSeparator).map((fault) => {
        const colon = fault.indexOf(': ');
        return colon < 0 ? { field: '', reason: fault } : { field: fault.slice(0, colon), reason: fault.slice(colon + 2) };
      });
      refusals.push({ line: lineNumber, faults, text: `line ${lineNumber}: ${rest}` });
    }
    if (result.status === 2 || result.status === 5) {
      status = result.status;
      headerFault = result.status === 2;
      return false;
    }
    if (result.status === 1) status = 1;
    const sheetBytes = index === 0 ? result.sheets : dropFirstLine(result.sheets);
    if (sheetBytes.length) {
      sheetParts.push(sheetBytes);
      sheetHeld += sheetBytes.length;
      if (sheetHeld >= FoldBytes) {
        sheetBlob = new Blob(sheetBlob ? [sheetBlob, ...sheetParts] : sheetParts, { type: 'text/csv' });
        sheetParts = [];
        sheetHeld = 0;
      }
    }
    if (pages && result.pages.length) {
      const buffers = result.pages.map((p) => p.buffer);
      writer.post({ type: 'pdf', step: 'add', pages: buffers }, buffers);
    }
    state.bytes = part.end;
    state.pages += result.pages.length;
    return true;
  };

  while (taken < parts.length) {
    if (cancelled()) throw new Error('cancelled');
    if (fault) throw fault;
    if (pdfFailed) throw new Error(`the pages could not be written (error ${pdfFailed.error})`);
    while (idle.length && next < parts.length && next - taken < workers.count * AheadPerWorker) send(idle.pop());
    if (results.has(taken)) {
      const result = results.get(taken);
      results.delete(taken);
      if (!take(taken, result)) break;
      ++taken;
      state.rows = state.computed + state.refused;
      tell();
      continue;
    }
    await new Promise((resolve) => { wake = resolve; });
    wake = null;
  }
  // Parts sent after a part that ends the run are not wanted.
  if (headerFault || status === 5) {
    if (live.size) workers.terminate();
    return { status, refusals, computed: state.computed, refused: state.refused, sheets: null, pdf: null, pdfPages: 0 };
  }
  const sheets = new Blob(sheetBlob ? [sheetBlob, ...sheetParts] : sheetParts, { type: 'text/csv' });
  let pdf = null;
  if (pages && state.computed > 0) {
    const answer = await writer.ask({ type: 'pdf', step: 'finish' }, 'pdf');
    if (answer.error) throw new Error(`the pages could not be written (error ${answer.error})`);
    pdf = answer.blob;
  }
  return { status, refusals, computed: state.computed, refused: state.refused, sheets, pdf, pdfPages: pdf ? state.pages : 0 };
}
