// The staff-list page: the edition, the list chosen or dropped, the progress and
// its cancel button, the downloads and the refused rows. Everything it needs is
// fetched while the page opens, so that a run makes no request.
import { BatchWorkers, isCp874, runBatch } from './staff_run.mjs';

const $ = (id) => document.getElementById(id);
const Workbook = /\.(xlsx|ods)$/i;

const params = new URLSearchParams(location.search);
const asked = (params.get('edition') || '').toLowerCase();
const editionInputs = [...document.querySelectorAll('input[name=edition]')];
if (/^[abc]$/.test(asked)) for (const input of editionInputs) input.checked = input.value === asked;
const edition = () => editionInputs.find((input) => input.checked).value;
// Another edition computes the chosen list again in it.
for (const input of editionInputs) {
  input.addEventListener('change', () => {
    history.replaceState(null, '', '?edition=' + edition());
    if (chosen) start(chosen);
  });
}

let workers = null;
let workbooks = null;  // the workbook worker
let running = null;  // the run under way: {cancelled}
let chosen = null;   // the list last chosen
const links = [];

// The batch module's script and the worker's, made into one script the workers
// start from; the module compiled once for all of them.
async function prepare() {
  const [glue, worker, module] = await Promise.all([
    fetch('paycalc_batch.js').then((r) => r.text()),
    fetch('staff/batch_worker.js').then((r) => r.text()),
    WebAssembly.compileStreaming(fetch('paycalc_batch.wasm')),
  ]);
  const source = URL.createObjectURL(new Blob([glue, '\n', worker], { type: 'text/javascript' }));
  const count = Math.min(Math.max((navigator.hardwareConcurrency || 2) - 1, 1), 8);
  workers = new BatchWorkers(source, module, count);
  await workers.start();
  workbooks = await startWorkbooks();
}

// The workbook worker, once it has its modules; null when the site has none.
function startWorkbooks() {
  return new Promise((resolve) => {
    let worker;
    try {
      worker = new Worker(new URL('./workbook_worker.mjs', import.meta.url), { type: 'module' });
    } catch {
      resolve(null);
      return;
    }
    worker.onmessage = (event) => resolve(event.data.type === 'ready' ? worker : null);
    worker.onerror = () => resolve(null);
  });
}

// One call to the workbook worker: its answer, or an error for its fault. The
// answer to a call of a cancelled run is not taken for a later one.
let workbookCalls = 0;
function askWorkbooks(message, transfer) {
  const id = ++workbookCalls;
  return new Promise((resolve, reject) => {
    workbooks.onmessage = (event) => {
      if (event.data.id !== id) return;
      if (event.data.fault) reject(new Error(event.data.fault));
      else resolve(event.data);
    };
    workbooks.onerror = (event) => reject(new Error(event.message || 'the workbook worker failed'));
    workbooks.postMessage({ ...message, id }, transfer);
  });
}

function show(id, visible) { $(id).hidden = !visible; }

function clearResults() {
  for (const url of links.splice(0)) URL.revokeObjectURL(url);
  $('downloads').replaceChildren();
  $('refusal-rows').replaceChildren();
  $('refusal-count').textContent = '0';
  show('results', false);
  show('refusals', false);
  show('message', false);
}

function fail(text) {
  $('message').textContent = text;
  show('message', true);
  show('work', false);
  document.body.dataset.staff = 'failed';
}

function offer(blob, name, caption) {
  const url = URL.createObjectURL(blob);
  links.push(url);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.textContent = `${caption} (${name}, ${formatBytes(blob.size)})`;
  $('downloads').append(a);
}

function formatBytes(bytes) {
  if (bytes < 1024) return `${bytes} bytes`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

function formatSeconds(seconds) {
  if (!isFinite(seconds)) return '…';
  if (seconds < 60) return `${Math.ceil(seconds)} s`;
  return `${Math.floor(seconds / 60)} min ${Math.ceil(seconds % 60)} s`;
}

const escapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const escaped = (text) => String(text).replace(/[&<>"]/g, (c) => escapes[c]);

// The refused rows as markup set at once: building each cell as an element, or the
// table a part at a time, took seconds of layout for a long list.
function showRefusals(refusals) {
  $('refusal-count').textContent = String(refusals.length);
  show('refusals', refusals.length > 0);
  const html = [];
  for (const refusal of refusals) {
    // One table row for each fault of the list's row; its line spans them.
    refusal.faults.forEach((fault, n) => {
      html.push('<tr>');
      if (n === 0) html.push(`<th scope="row" rowspan="${refusal.faults.length}">${refusal.line}</th>`);
      html.push(`<td>${escaped(fault.field)}</td><td>${escaped(fault.reason)}</td></tr>`);
    });
  }
  $('refusal-rows').innerHTML = html.join('');
}

async function listBytes(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (!Workbook.test(file.name)) return { bytes, cp874: await isCp874(workers, bytes) };
  if (!workbooks) return { error: `${file.name}: workbooks cannot be read on this page; save the list as CSV` };
  const sheet = await askWorkbooks({ type: 'read', bytes: bytes.buffer, fileName: file.name }, [bytes.buffer]);
  if (sheet.error) return { error: `${file.name}: ${sheet.error}` };
  return { bytes: sheet.csv, cp874: false };
}

async function start(file) {
  chosen = file;
  if (running) running.cancelled = true;
  const run = { cancelled: false };
  running = run;
  document.body.dataset.staff = 'running';
  const began = performance.now();
  $('bar').value = 0;
  $('progress-text').textContent = `Reading ${file.name}…`;
  show('work', true);
  try {
    clearResults();
    await prepared;
    await workers.start();
    const list = await listBytes(file);
    if (run.cancelled) return;
    if (list.error) return fail(list.error);
    const withPages = $('pages').checked;
    const result = await runBatch({
      workers, bytes: list.bytes, edition: edition(), cp874: list.cp874, pages: withPages,
      cancelled: () => run.cancelled,
      progress: ({ rows, pages, bytes, totalBytes, totalRows }) => {
        const done = totalBytes ? bytes / totalBytes : 1;
        const seconds = (performance.now() - began) / 1000;
        $('bar').value = Math.min(rows / totalRows, 1);
        const left = done > 0 ? seconds * (1 - done) / done : Infinity;
        $('progress-text').textContent = `${rows} of about ${totalRows} rows` +
          (withPages ? `, ${pages} pages` : '') + `, ${formatSeconds(left)} left`;
      },
    });
    if (run.cancelled) return;
    if (result.status === 2) {
      const why = result.refusals.length ? result.refusals[0].text : '';
      return fail(`${file.name} is not a staff list: its first line must be the header of one` +
                  (why ? ` (${why})` : ''));
    }
    if (result.status === 5) return fail(`${file.name}: there was not memory enough for the list`);
    const seconds = ((performance.now() - began) / 1000).toFixed(1);
    $('summary').textContent = `Edition ${edition().toUpperCase()}: rows computed: ${result.computed}, ` +
      `rows refused: ${result.refused} (${seconds} s).` +
      (list.cp874 ? ' The list is not UTF-8 but is the Thai Windows code page: it was read as cp874.' : '') +
      (withPages && !result.pdf ? ' No row was computed: no pages.' : '');
    offer(result.sheets, 'sheets.csv', 'Sheets');
    showRefusals(result.refusals);
    if (workbooks) {
      $('progress-text').textContent = 'Making sheets.xlsx…';
      const lines = [...result.refusals.map((r) => r.text),
                     `rows computed: ${result.computed}, rows refused: ${result.refused}`];
      const csv = await result.sheets.arrayBuffer();
      const { book } = await askWorkbooks({ type: 'write', sheets: csv, lines, kind: 'xlsx' }, [csv]);
      if (run.cancelled) return;
      offer(new Blob([book], { type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' }),
            'sheets.xlsx', 'Sheets as a workbook');
    }
    if (result.pdf) offer(result.pdf, 'pages.pdf', `Printed pages, ${result.pdfPages}`);
    show('work', false);
    show('results', true);
    document.body.dataset.staff = 'done';
  } catch (error) {
    if (run.cancelled) return;
    if (workers) workers.terminate();
    fail(`The list could not be computed: ${error.message}`);
  } finally {
    if (running === run) running = null;
  }
}

// Stops the run and ends its workers, which frees their memory; new ones start at
// once for the next list.
function cancel() {
  if (!running) return;
  running.cancelled = true;
  running = null;
  if (workers) workers.terminate();
  show('work', false);
  $('message').textContent = 'Cancelled: nothing was kept.';
  show('message', true);
  document.body.dataset.staff = 'cancelled';
  if (workers) workers.start().catch(() => {});
}

$('cancel').addEventListener('click', cancel);
$('list').addEventListener('change', () => {
  const file = $('list').files[0];
  if (file) start(file);
});
const drop = $('drop');
drop.addEventListener('dragover', (e) => {
  e.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (e) => {
  e.preventDefault();
  drop.classList.remove('over');
  const file = e.dataTransfer.files[0];
  if (file) start(file);
});

// Kept for offline use as the calculator's own files are.
if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
// A list chosen before the page is ready waits for it.
const prepared = prepare();
prepared.then(() => {
  show('loading', false);
  if (!document.body.dataset.staff) document.body.dataset.staff = 'ready';
}, (error) => {
  $('loading').textContent = `The page could not get ready: ${error.message}`;
  document.body.dataset.staff = 'failed';
});
