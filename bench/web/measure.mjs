// The web build's figures: idle CPU of the page's renderer in the main menu with
// the clock running, key to painted frame, and each edition's download size: what
// a first visit fetches (the page, its service worker, manifest, favicon and
// small icon, the edition's program).
//
//   node bench/web/measure.mjs [build-web]   (after ./paycalc.sh web build and
//   npm ci in tests/web; prints medians of one run)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';

import { serve } from '../../apps/web/serve.mjs';
import { launchBrowser } from '../../tests/web/browser.mjs';

const site = process.argv[2] || 'build-web';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (list) => {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

for (const letter of ['a', 'b', 'c']) {
  let raw = 0, gz = 0, br = 0;
  const files = ['index.html', 'sw.js', 'manifest.webmanifest', 'favicon.ico', 'icons/paycalc-32.png',
                 `paycalc_${letter}.js`, `paycalc_${letter}.wasm`];
  for (const file of files) {
    const bytes = readFileSync(join(site, file));
    raw += bytes.length;
    gz += gzipSync(bytes, { level: 9 }).length;
    br += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  console.log(`edition ${letter.toUpperCase()}: download ${raw} bytes, ${gz} gzip -9, ${br} brotli`);
}

const server = await serve(site);
const browser = await launchBrowser();
const idleMs = 20000;
try {
  const session = await browser.target().createCDPSession();
  // CPU seconds of each renderer process by its id: a process that ends in a
  // window (the service worker's, stopped when idle) is left out of it.
  const rendererSeconds = async () => {
    const { processInfo } = await session.send('SystemInfo.getProcessInfo');
    return new Map(processInfo.filter((p) => p.type === 'renderer').map((p) => [p.id, p.cpuTime]));
  };
  const idleShare = async (what) => {
    const before = await rendererSeconds();
    await sleep(idleMs);
    let used = 0;
    for (const [id, seconds] of await rendererSeconds()) used += seconds - (before.get(id) || 0);
    console.log(`${what}: renderer ${(used * 1000).toFixed(1)} ms CPU in ${idleMs / 1000} s ` +
                `= ${(used * 100000 / idleMs).toFixed(3)}% of a core`);
  };
  // What the browser's renderer costs for a still page, for comparison.
  const still = await browser.newPage();
  await still.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await sleep(2000);
  await idleShare('the edition choice (no program)');
  await still.close();

  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?edition=a`);
  await page.click('#start');
  await page.waitForFunction(() => window.Module && Module.paycalc && Module.paycalc.tones.length > 0);
  await page.keyboard.press('Space');
  // The tune stops after its note; the menu and its clock run, and two seconds
  // after the last tone the audio clock is suspended.
  await sleep(6000);
  console.log(`audio clock: ${await page.evaluate(() => Module.paycalcAudio.state)}`);

  // Two windows one after the other: the first may still hold the browser's
  // background compiling of the program's hot code.
  await idleShare('idle main menu with the clock, first 20 s');
  await idleShare('idle main menu with the clock, next 20 s');

  const latencies = async (key, count) => {
    await page.evaluate(() => { Module.paycalc.latencies.length = 0; });
    for (let i = 0; i < count; ++i) {
      await page.keyboard.press(key);
      await sleep(150);
    }
    return page.evaluate(() => Module.paycalc.latencies.slice());
  };
  const moves = [...await latencies('ArrowRight', 20), ...await latencies('ArrowLeft', 20)];
  console.log(`menu move: key to painted frame median ${median(moves).toFixed(2)} ms, ` +
              `max ${Math.max(...moves).toFixed(2)} ms (${moves.length} keys)`);
  await page.keyboard.press('Enter');  // the name window
  await sleep(1500);
  const typed = await latencies('KeyD', 30);  // KO KAI on the program's Thai layout
  if (process.env.SHOT) await page.screenshot({ path: process.env.SHOT });
  console.log(`typed character: key to painted frame median ${median(typed).toFixed(2)} ms, ` +
              `max ${Math.max(...typed).toFixed(2)} ms (${typed.length} keys)`);
} finally {
  await browser.close();
  server.close();
}
