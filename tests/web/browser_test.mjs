// The web build in a real browser: headless Chromium types the key scripts of the
// end-to-end tests into the page, and the canvas must show, pixel for pixel, what
// the headless host shows for the same keys, in each edition; the tones it
// schedules must be the headless run's, and a printed page must carry the dots of
// the native page printer's page.
//
//   node --test browser_test.mjs   with PAYCALC_SITE (the web folder), PAYCALC_APPS
//   (the native programs and LOGO.PIC) and PAYCALC_WORK (a folder for its files).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { serve } from '../../apps/web/serve.mjs';
import { launchBrowser } from './browser.mjs';
import { canvasPixels, decodePng } from './png_in_page.mjs';

const site = process.env.PAYCALC_SITE;
const apps = process.env.PAYCALC_APPS;
const work = process.env.PAYCALC_WORK;
assert.ok(site && apps && work, 'PAYCALC_SITE, PAYCALC_APPS and PAYCALC_WORK must be set');

// The screens of the end-to-end tests, one step after another. clock: the header
// clock runs on this screen, so its pixels are left out (it shows real time).
const Steps = [
  { name: 'startup-picture', keys: '', clock: false },
  { name: 'main-screen', keys: '{Space}', clock: true },
  { name: 'help', keys: '{F1}', clock: true },
  { name: 'menu-again', keys: '{Enter}', clock: true },
  { name: 'name-entry', keys: '{Enter}', clock: true },
  { name: 'name-typed', keys: 'kdyow{Enter}', clock: true },
  { name: 'form', keys: '{Enter}', clock: true },
  // The refusal's message stays for its 20 seconds before the form asks again.
  { name: 'grade-refused', keys: '12{Enter}', clock: true, waitMs: 40000 },
  { name: 'ladder-view', keys: '11{Enter}', clock: true },
  { name: 'confirmation', keys: '43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}10000{Enter}50000{Enter}', clock: true },
  { name: 'tax-sheet', keys: '{Enter}', clock: true },
  { name: 'printed', keys: '{Ctrl-P}', clock: true },
  { name: 'exit-question', keys: '{Esc}', clock: true },
];

// A key script as the browser's keys (puppeteer names them by KeyboardEvent.key
// or .code; letters and digits type their own key).
const Named = { Space: 'Space', Enter: 'Enter', Esc: 'Escape', F1: 'F1', 'Ctrl-P': 'Control+KeyP',
                Right: 'ArrowRight', KP6: 'Numpad6' };
function browserKeys(script) {
  const keys = [];
  for (const [, name, char] of script.matchAll(/\{([^}]+)\}|(.)/g)) {
    if (char !== undefined) keys.push(char);
    else if (Named[name]) keys.push(Named[name]);
    else throw new Error(`no browser key for {${name}}`);
  }
  return keys;
}

async function press(page, keys) {
  for (const key of keys) {
    const parts = key.split('+');
    const main = parts.pop();
    for (const modifier of parts) await page.keyboard.down(modifier);
    await page.keyboard.press(main);
    for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
  }
}

function localNow() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}

// The headless run of a script, in a folder of its own: its pictures, tones and
// printer stream, and the native page printer's pages.
function headlessRun(letter, script, name, extraArgs = []) {
  const dir = join(work, name);
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  copyFileSync(join(apps, 'LOGO.PIC'), join(dir, 'LOGO.PIC'));
  writeFileSync(join(dir, 'keys.txt'), script);
  execFileSync(join(apps, `paycalc_${letter}`),
               ['--headless', '--at', localNow(), '--keys', 'keys.txt', '--record', 'rec', '--printer', 'pdf', ...extraArgs],
               { cwd: dir, stdio: ['ignore', 'inherit', 'inherit'] });
  const tones = readFileSync(join(dir, 'rec', 'tones.csv'), 'utf8').trim().split('\n').slice(1)
    .map((line) => line.split(',').map(Number)).map(([startMs, hz, ms]) => ({ startMs, hz, ms }));
  return { dir, tones };
}

// The page's tone changes as tones: each sound from its change to the next one.
function webTones(changes) {
  const tones = [];
  for (let i = 0; i < changes.length; ++i) {
    const [at, hz] = changes[i];
    if (hz > 0 && i + 1 < changes.length) tones.push({ startMs: at, hz, ms: changes[i + 1][0] - at });
  }
  return tones;
}

function assertSameTones(web, headless, what) {
  assert.equal(web.length, headless.length, `${what}: ${web.length} tones, the headless run has ${headless.length}`);
  for (let i = 0; i < web.length; ++i) {
    assert.equal(web[i].hz, headless[i].hz, `${what}: tone ${i} frequency`);
    assert.ok(Math.abs(web[i].ms - headless[i].ms) < 0.5, `${what}: tone ${i} lasts ${web[i].ms} ms, not ${headless[i].ms}`);
  }
}

// Each change went to the audio clock at the program's moment: on the tie of the
// audio clock to the page's clock it was scheduled with, at the page's moment the
// program stamped it with, so the time between changes is what the program asked
// for. The tie moves only when the audio clock has already passed the moment the
// old tie gives (the page woke too late to keep it) or that moment is too far
// ahead of it (the clock was suspended); the change that moved it may then start
// as soon as the audio clock allows (5 ms on) instead. 0.1 s is the play delay,
// 0.25 s the lead allowed beyond it.
function assertScheduledAsAsked(changes, scheduled) {
  const asked = changes.slice(changes.length - scheduled.length);
  for (let i = 0; i < scheduled.length; ++i) {
    const [t, hz, tie, audioNow] = scheduled[i];
    const at = asked[i][0] / 1000;
    const what = `tone change ${i} (to ${hz} Hz, asked for at ${asked[i][0].toFixed(2)} ms on the page's clock)`;
    const newTie = i === 0 || tie !== scheduled[i - 1][2];
    if (newTie && i > 0) {
      const onOldTie = at + scheduled[i - 1][2];
      assert.ok(onOldTie < audioNow + 0.005 || onOldTie > audioNow + 0.1 + 0.25,
                `${what}: the audio clock was tied again although the old tie put the change at ` +
                `${onOldTie.toFixed(4)} s with the audio clock at ${audioNow.toFixed(4)} s`);
    }
    if (newTie && Math.abs(t - (audioNow + 0.005)) < 1e-6 && at + tie < t) continue;  // as soon as it could
    assert.ok(Math.abs(t - (at + tie)) <= 0.00005,
              `${what}: scheduled at ${t.toFixed(5)} s of the audio clock, its tie gives ` +
              `${(at + tie).toFixed(5)} s: ${((t - at - tie) * 1000).toFixed(2)} ms off what the program asked for`);
  }
}

// How many of the first tones are the start-up tune's first notes.
function tuneNotes(tones, tune) {
  let n = 0;
  while (n < tones.length && n < tune.length && tones[n].hz === tune[n].hz &&
         Math.abs(tones[n].ms - tune[n].ms) < 0.5) {
    ++n;
  }
  return n;
}

// The tones of a run whose first key may have come in after more notes of the
// start-up tune than in the headless run (the tune looks for a key after each
// note; when the page's key arrives is up to how busy the machine is): the tune's
// notes up to the key, then the same tones as the headless run.
function assertSameTonesAfterTheTune(web, headless, tune, what) {
  const inHeadless = tuneNotes(headless, tune);
  const inWeb = tuneNotes(web, tune);
  assert.ok(inHeadless >= 1 && inWeb >= inHeadless,
            `${what}: ${inWeb} notes of the start-up tune, the headless run has ${inHeadless}`);
  assertSameTones(web.slice(inWeb), headless.slice(inHeadless), `${what} after the tune`);
}

function differences(shown, expected, clock) {
  if (shown.width !== expected.width || shown.height !== expected.height) return -1;
  let count = 0;
  for (let y = 0; y < expected.height; ++y) {
    for (let x = 0; x < expected.width; ++x) {
      if (clock && y >= 4 && y <= 32 && x >= 250 && x <= 440) continue;
      const i = (y * expected.width + x) * 4;
      if (shown.data[i] !== expected.data[i] || shown.data[i + 1] !== expected.data[i + 1] ||
          shown.data[i + 2] !== expected.data[i + 2]) ++count;
    }
  }
  return count;
}

async function saveCanvas(page, path) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  writeFileSync(path, Buffer.from(url.split(',')[1], 'base64'));
}

async function openEdition(browser, letter, query = '') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${origin}/index.html?edition=${letter}${query}`);
  await page.click('#start');
  await page.waitForFunction(() => window.Module && Module.paycalc && Module.paycalc.tones.length > 0,
                             { timeout: 20000 });
  return { page, context, errors };
}

async function pageBytes(page, expression) {
  const base64 = await page.evaluate(async (expr) => {
    const value = await (0, eval)(expr);
    const bytes = value instanceof Blob ? new Uint8Array(await value.arrayBuffer()) : value;
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(text);
  }, expression);
  return Buffer.from(base64, 'base64');
}

// The canvas is as large as fits the window (1300x1000, 40 pixels of it the bar
// above): at a whole scale, each of its pixels a sharp square, when that costs
// less than a quarter of the size that fits, smoothly scaled otherwise.
async function assertWholeScale(page) {
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return { width: canvas.width, height: canvas.height, cssWidth: canvas.style.width,
             cssHeight: canvas.style.height, rendering: getComputedStyle(canvas).imageRendering };
  });
  const room = Math.min(1300 / shown.width, 960 / shown.height);
  const whole = Math.floor(room);
  const sharp = whole >= 1 && room - whole < room / 4;
  const scale = sharp ? whole : room;
  assert.ok(Math.abs(parseFloat(shown.cssWidth) - shown.width * scale) < 0.01, `width ${shown.cssWidth}`);
  assert.ok(Math.abs(parseFloat(shown.cssHeight) - shown.height * scale) < 0.01, `height ${shown.cssHeight}`);
  assert.equal(shown.rendering, sharp ? 'pixelated' : 'auto');
}

// Types each step's keys and waits for the canvas to show the headless picture.
async function showsTheHeadlessScreens(page, steps, dir) {
  for (const [i, step] of steps.entries()) {
    const expected = await decodePng(page, readFileSync(join(dir, 'rec', `s${String(i).padStart(2, '0')}.png`)));
    await press(page, browserKeys(step.keys));
    // The program takes a key when it next looks (after a note of the tune,
    // once per phase of the tax sheet's hint), so the canvas is looked at
    // until it shows the screen or the time runs out.
    let count = -1;
    const deadline = Date.now() + (step.waitMs || 20000);
    while (count !== 0 && Date.now() < deadline) {
      await new Promise((r) => setTimeout(r, 250));
      count = differences(await canvasPixels(page), expected, step.clock);
    }
    if (count !== 0) await saveCanvas(page, join(dir, `${step.name}-web.png`));
    assert.equal(count, 0, `step ${i} (${step.name}): ${count} pixels differ; see ${dir}`);
  }
}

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

describe('the page in a browser', { concurrency: true }, () => {
  for (const letter of ['a', 'b', 'c']) {
    it(`edition ${letter.toUpperCase()} shows the headless screens, sounds its tones and prints its page`, async () => {
      const script = Steps.map((step, i) => `${step.keys}{snap s${String(i).padStart(2, '0')}}`).join('');
      const headless = headlessRun(letter, script, `web-${letter}`);
      const tune = headlessRun(letter, '', `web-${letter}-tune`).tones;
      const { page, context, errors } = await openEdition(browser, letter);
      try {
        await showsTheHeadlessScreens(page, Steps, headless.dir);
        await assertWholeScale(page);
        assert.deepEqual(errors, []);

        const changes = await page.evaluate(() => Module.paycalc.tones);
        assertSameTonesAfterTheTune(webTones(changes), headless.tones, tune, 'the tones');
        assertScheduledAsAsked(changes, await page.evaluate(() => Module.paycalc.scheduled));

        await page.waitForFunction(() => Module.paycalc.pages.length === 1 && Module.paycalc.pages[0].png,
                                   { timeout: 20000 });
        const prn = await pageBytes(page, 'Module.paycalc.pages[0].prn');
        assert.ok(prn.equals(readFileSync(join(headless.dir, 'rec', 'printer.prn'))),
                  'the page printed in the browser has another printer stream');
        // Kept beside the native page for looking at.
        const pdfBytes = await pageBytes(page, 'Module.paycalc.pages[0].pdf');
        const pngBytes = await pageBytes(page, 'Module.paycalc.pages[0].png');
        writeFileSync(join(headless.dir, 'web-page.pdf'), pdfBytes);
        writeFileSync(join(headless.dir, 'web-page.png'), pngBytes);
        const pdf = pdfBytes.toString('latin1');
        const strokes = await page.evaluate(() => Module.paycalc.pages[0].strokes.length / 4);
        assert.match(pdf, /^%PDF-1\.4\n[\s\S]*%%EOF\n$/);
        assert.equal((pdf.match(/ l\n/g) || []).length, strokes, 'every stroke of the page is in its PDF');
        const webPng = await decodePng(page, pngBytes);
        const nativePng = await decodePng(page, readFileSync(join(headless.dir, 'paycalc-page-001.png')));
        assert.equal(webPng.width, nativePng.width);
        assert.equal(webPng.height, nativePng.height);
        // Inked pixels (darker than half) of the two pictures; only the edges of
        // some dots may fall differently, as two renderers smooth them.
        let inked = 0, apart = 0;
        for (let i = 0; i < webPng.data.length; i += 4) {
          const web = webPng.data[i] < 128, native = nativePng.data[i] < 128;
          inked += native;
          apart += web !== native;
        }
        assert.ok(inked > 100000, `the native page has ${inked} inked pixels`);
        assert.ok(apart < inked * 0.01, `${apart} of ${inked} inked pixels differ`);
      } finally {
        await context.close();
      }
    });
  }

  it('shows the headless screens on the monochrome display', async () => {
    const steps = Steps.slice(0, 3);
    const script = steps.map((step, i) => `${step.keys}{snap s${String(i).padStart(2, '0')}}`).join('');
    const headless = headlessRun('c', script, 'web-mono', ['--mono']);
    const { page, context, errors } = await openEdition(browser, 'c', '&mono=1');
    try {
      await showsTheHeadlessScreens(page, steps, headless.dir);
      await assertWholeScale(page);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('plays the start-up tune with the headless host\'s notes and pauses, idles asleep, and ends on leaving', async () => {
    // The tune looks for a key after each note and its pause (every 2333 ms); a
    // key 7.3 s into the tune (5 s after the first look) stops it after note 4.
    // In the page the key goes in once note 4 has begun, whenever the page got there.
    const headless = headlessRun('a', '{wait 5000}{Space}', 'web-tune');
    assert.equal(headless.tones.length, 4);
    const { page, context } = await openEdition(browser, 'a');
    try {
      const first = await page.evaluate(() => Module.paycalc.tones.find((t) => t[1] > 0)[0]);
      await page.waitForFunction(() => Module.paycalc.tones.filter((t) => t[1] > 0).length >= 4,
                                 { polling: 20, timeout: 30000 });
      await press(page, ['Space']);
      await page.waitForFunction((at) => performance.now() >= at + 9600, { polling: 50, timeout: 15000 }, first);
      const web = webTones(await page.evaluate(() => Module.paycalc.tones)).filter((t) => t.startMs < first + 9400);
      assertSameTones(web, headless.tones, 'the tune');
      for (let i = 0; i < web.length; ++i) {
        const start = web[i].startMs - web[0].startMs;
        assert.ok(Math.abs(start - headless.tones[i].startMs) < 0.5, `note ${i} starts at ${start} ms`);
      }
      // The main menu's clock sleeps between its seconds: a couple of wakes and one
      // drawing a second, not a loop spinning in the page.
      const count = () => page.evaluate(() => [Module.paycalc.waits, Module.paycalc.draws]);
      const [waits, draws] = await count();
      await new Promise((r) => setTimeout(r, 3000));
      const [waitsAfter, drawsAfter] = await count();
      assert.ok(waitsAfter - waits <= 12, `${waitsAfter - waits} waits in 3 s of the idle menu`);
      assert.ok(drawsAfter - draws <= 6, `${drawsAfter - draws} drawings in 3 s of the idle menu`);
      // Two seconds after the last tone the audio clock is suspended, so the silent
      // speaker costs the audio thread nothing.
      assert.equal(await page.evaluate(() => Module.paycalcAudio.state), 'suspended');
      // Leaving the page is closing the window: the program ends at its next look.
      await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
      await page.waitForFunction(() => Module.paycalc.ended !== null, { timeout: 20000 });
      assert.equal(await page.evaluate(() => Module.paycalc.ended), 0);
    } finally {
      await context.close();
    }
  });
});
