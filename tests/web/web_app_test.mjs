// The web build as a web app in headless Chromium: typed by taps on a phone, read
// through the accessibility tree, keys and focus left to the browser where the
// program does not read them, the picture's fit at any zoom, Back and Forward, the
// end of the program, printing, offline use, the bundled server, the start
// gesture and tones that a stalled page cannot stretch.
//
//   node --test web_app_test.mjs   with PAYCALC_SITE (the web folder), PAYCALC_APPS
//   (the native programs and LOGO.PIC) and PAYCALC_WORK (a folder for its files).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync, copyFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { after, before, describe, it } from 'node:test';

import { serve } from '../../apps/web/serve.mjs';
import { launchBrowser } from './browser.mjs';

const site = process.env.PAYCALC_SITE;
const apps = process.env.PAYCALC_APPS;
const work = process.env.PAYCALC_WORK;
assert.ok(site && apps && work, 'PAYCALC_SITE, PAYCALC_APPS and PAYCALC_WORK must be set');

// Texts of the program's screens, as the page must give them to assistive technology.
const MenuItems = ['คำนวณบุคคลใหม่', 'ผลการคำนวณล่าสุด', 'จบการทำงาน'];
const SheetCaption = 'การคำนวณภาษีเงินได้บุคคลประจำปี';
const YearlyTax = '36313.20';
const FormAnswers = ['11', '43050', '5600', '2', '1', '2', '1', '10000', '50000'];

const Phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const PhoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                   'Chrome/124.0 Mobile Safari/537.36';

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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function newPage({ viewport, agent } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (agent) await page.setUserAgent(agent);
  if (viewport) await page.setViewport(viewport);
  return { context, page, errors };
}

async function started(page) {
  await page.waitForFunction(() => window.Module && Module.paycalc && Module.paycalc.tones.length > 0,
                             { timeout: 20000 });
}

async function openEdition(letter, { query = '', viewport, agent, touch = false } = {}) {
  const opened = await newPage({ viewport, agent });
  await opened.page.goto(`${origin}/index.html?edition=${letter}${query}`);
  if (touch) await opened.page.tap('#start');
  else await opened.page.click('#start');
  await started(opened.page);
  return opened;
}

// The program drew the text and the page has it as text too.
function shows(page, text, timeout = 20000) {
  return page.waitForFunction((t) => Module.paycalc.texts.some((r) => r.text.includes(t)) &&
                                     document.getElementById('lines').textContent.includes(t), { timeout }, text);
}

// Past the tune to the main menu.
async function toMainMenu(page, key = () => page.keyboard.press('Space')) {
  await key();
  await shows(page, MenuItems[2]);
}

// Every name in the accessibility tree, depth first.
async function accessibleNames(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  return nodes.filter((n) => !n.ignored).map((n) => ({ role: n.role && n.role.value, name: (n.name && n.name.value) || '' }));
}

// The options marked selected in the accessibility tree, by name.
async function selectedOptions(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  return nodes.filter((n) => !n.ignored && n.role && n.role.value === 'option' &&
                             (n.properties || []).some((p) => p.name === 'selected' && p.value.value === true))
    .map((n) => ((n.name && n.name.value) || '').trim());
}

// Whether the page (the program's side of it) kept the browser from acting on a
// keydown with these fields.
function prevented(page, key) {
  return page.evaluate((k) => {
    const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...k });
    document.getElementById('screen').dispatchEvent(event);
    return event.defaultPrevented;
  }, key);
}
const CtrlP = { code: 'KeyP', key: 'p', ctrlKey: true };

async function canvasBox(page) {
  return page.evaluate(async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
             ratio: devicePixelRatio, innerWidth, innerHeight, bar: document.getElementById('bar').offsetHeight,
             sharp: getComputedStyle(document.getElementById('screen')).imageRendering === 'pixelated' };
  });
}

describe('the page as a web app', { concurrency: true }, () => {
  it('is typed by taps on a touch-only phone, upright and on its side, up to the tax sheet', async () => {
    for (const viewport of [Phone, { ...Phone, width: 915, height: 412, isLandscape: true }]) {
      const { page, context, errors } = await openEdition('a', { viewport, agent: PhoneAgent, touch: true });
      try {
        const tap = (code) => page.tap(`#keyboard [data-code=${code}]`);
        assert.equal(await page.$eval('#keyboard', (k) => k.hidden), false, 'the keyboard shows on a touch screen');
        // The keys every screen uses are on it and inside the window.
        for (const code of ['Enter', 'Escape', 'Backspace', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'F1',
                            'KeyP', 'Backquote', 'Space']) {
          const box = await page.$eval(`#keyboard [data-code=${code}]`, (b) => {
            const r = b.getBoundingClientRect();
            return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
          });
          assert.ok(box.width >= 24 && box.height >= 24, `${code} is ${box.width}x${box.height}`);
          assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width + 0.5 && box.bottom <= viewport.height + 0.5,
                    `${code} is outside the ${viewport.width}x${viewport.height} window`);
        }
        await toMainMenu(page, () => tap('Space'));
        // The screen and the keyboard share the window without covering each other,
        // and the screen is as large as its share lets it be.
        const screen = await canvasBox(page);
        const keys = await page.$eval('#keyboard', (k) => { const r = k.getBoundingClientRect(); return { left: r.left, top: r.top }; });
        assert.ok(screen.bottom <= keys.top + 0.5 || screen.right <= keys.left + 0.5, 'the keyboard covers the screen');
        assert.ok(screen.width >= (viewport.width > viewport.height ? 450 : 400), `the screen is ${screen.width} px wide`);

        await tap('Enter');
        await shows(page, 'ชื่อ-สกุล');
        // Each key shows what it types in the program's layout; after the switch
        // key the plain one.
        const typed = [];
        for (const code of ['KeyA', 'KeyS', 'KeyD', 'KeyF']) {
          typed.push(await page.$eval(`#keyboard [data-code=${code}]`, (b) => b.textContent));
          await tap(code);
        }
        await tap('Backquote');
        await page.waitForFunction(() => document.querySelector('#keyboard [data-code=KeyA]').textContent === 'a',
                                   { timeout: 10000 });
        await tap('ShiftLeft');
        assert.equal(await page.$eval('#keyboard [data-code=KeyA]', (b) => b.textContent), 'A');
        await tap('KeyA');
        typed.push('A');
        assert.notEqual(typed[0], 'a', 'the program layout has its own legend for KeyA');
        await shows(page, typed.join(''));
        await tap('Enter');
        // Out of the field, the keys show the program's layout again.
        await page.waitForFunction((legend) => document.querySelector('#keyboard [data-code=KeyA]').textContent === legend,
                                   { timeout: 10000 }, typed[0]);
        await tap('Enter');
        for (const answer of FormAnswers) {
          for (const digit of answer) await tap(`Digit${digit}`);
          await tap('Enter');
        }
        await tap('Enter');
        await shows(page, YearlyTax, 40000);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    }
  });

  it('gives the screen to assistive technology as Thai text: the menu, what changed, the sheet as a table', async () => {
    const { page, context } = await openEdition('a');
    try {
      await toMainMenu(page);
      assert.equal(await page.$eval('#mirror', (m) => m.lang), 'th');
      let names = (await accessibleNames(page)).map((n) => n.name);
      for (const item of MenuItems) assert.ok(names.some((n) => n.includes(item)), `no "${item}" in the tree`);
      assert.match(await page.title(), /Main menu.*edition A/);
      // A key that changes the screen is announced in the live region.
      const before = await page.$eval('#said', (s) => s.textContent);
      await page.keyboard.press('ArrowRight');
      await page.waitForFunction((was) => document.getElementById('said').textContent !== was, { timeout: 10000 }, before);
      const said = await page.$eval('#said', (s) => s.textContent);
      assert.ok(said.length > 0 && !MenuItems.includes(said), `announced "${said}"`);

      // The highlighted item (told apart on the screen only by its bevel) is the
      // selected option of the menu, and is said first when it changes; the
      // highlight wraps at both ends.
      const highlighted = async (item) => {
        await page.waitForFunction((t) => [...document.querySelectorAll('#mirror [aria-selected="true"]')]
          .map((o) => o.textContent.trim()).join('|') === t, { timeout: 10000 }, item);
        assert.deepEqual(await selectedOptions(page), [item]);
        await page.waitForFunction((t) => document.getElementById('said').textContent.startsWith(t),
                                   { timeout: 10000 }, item);
      };
      await highlighted(MenuItems[1]);
      for (const [key, item] of [['ArrowRight', 2], ['ArrowRight', 0], ['ArrowLeft', 2], ['ArrowLeft', 1]]) {
        await page.keyboard.press(key);
        await highlighted(MenuItems[item]);
      }

      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('Enter');
      await shows(page, 'ชื่อ-สกุล');
      // Off the menu no choice is highlighted.
      await page.waitForFunction(() => !document.querySelector('#mirror [role="option"]'), { timeout: 10000 });
      assert.deepEqual(await selectedOptions(page), []);
      await page.keyboard.type('kdyow');
      await page.keyboard.press('Enter');
      await page.keyboard.press('Enter');
      for (const answer of FormAnswers) {
        await page.keyboard.type(answer);
        await page.keyboard.press('Enter');
      }
      await page.keyboard.press('Enter');
      await shows(page, YearlyTax, 40000);
      await page.waitForFunction(() => document.querySelector('#mirror table'), { timeout: 5000 });
      const table = await page.$eval('#mirror table', (t) => ({
        caption: t.caption ? t.caption.textContent : '',
        rows: [...t.rows].map((r) => [...r.cells].map((c) => c.textContent)),
      }));
      assert.equal(table.caption, SheetCaption);
      assert.ok(table.rows.length >= 10, `${table.rows.length} rows`);
      assert.ok(table.rows.some((r) => r.includes(YearlyTax) && r.includes('บาท')), 'the yearly tax has its own row');
      const tree = await accessibleNames(page);
      assert.ok(tree.some((n) => n.role === 'table'), 'no table in the tree');
      assert.ok(tree.some((n) => n.name === YearlyTax), 'the yearly tax is not in the tree');
      assert.ok(tree.some((n) => n.name.includes(SheetCaption)));
      assert.match(await page.title(), new RegExp(`${SheetCaption}.*edition A`));
    } finally {
      await context.close();
    }
  });

  it('leaves every key the screen does not read to the browser, and Tab to the page\'s controls', async () => {
    const { page, context } = await openEdition('a');
    try {
      await toMainMenu(page);
      const browserKeys = [
        { code: 'KeyL', key: 'l', ctrlKey: true }, { code: 'F5', key: 'F5' }, { code: 'KeyR', key: 'r', ctrlKey: true },
        { code: 'KeyD', key: 'd', altKey: true }, { code: 'F6', key: 'F6' }, { code: 'KeyF', key: 'f', ctrlKey: true },
        { code: 'KeyS', key: 's', ctrlKey: true }, { code: 'KeyD', key: 'd', ctrlKey: true },
        { code: 'Equal', key: '=', ctrlKey: true }, { code: 'Minus', key: '-', ctrlKey: true },
        { code: 'Digit0', key: '0', ctrlKey: true }, { code: 'ArrowLeft', key: 'ArrowLeft', altKey: true },
        { code: 'Tab', key: 'Tab' }, { code: 'Tab', key: 'Tab', shiftKey: true },
        { code: 'KeyC', key: 'c', ctrlKey: true }, { code: 'KeyV', key: 'v', ctrlKey: true },
        CtrlP,  // only the tax sheet reads it: here the browser prints
      ];
      for (const key of browserKeys) assert.equal(await prevented(page, key), false, `${JSON.stringify(key)} was taken`);
      // The menu reads every key (and does nothing with most): these stay on it.
      const programKeys = [{ code: 'ArrowRight', key: 'ArrowRight' }, { code: 'ArrowLeft', key: 'ArrowLeft' },
                           { code: 'KeyK', key: 'k' }];
      for (const key of programKeys) assert.equal(await prevented(page, key), true, `${JSON.stringify(key)} was not taken`);

      // Tab goes from the screen to the page's controls, each with a name, and a
      // key on a control is the control's, not the program's.
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      const reached = [];
      for (let i = 0; i < 3; ++i) {
        await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => {
          const e = document.activeElement;
          return { tag: e.tagName, id: e.id, name: e.getAttribute('aria-label') || e.textContent.trim() };
        }));
      }
      assert.notEqual(reached[0].id, 'screen');
      for (const control of reached) {
        if (control.tag === 'BODY') continue;
        assert.ok(['BUTTON', 'A'].includes(control.tag) && control.name, JSON.stringify(control));
      }
      await page.focus('#keys');
      const texts = await page.evaluate(() => JSON.stringify(Module.paycalc.texts));
      await page.keyboard.press('Enter');
      assert.equal(await page.$eval('#keys', (b) => b.getAttribute('aria-pressed')), 'true');
      await sleep(500);
      assert.equal(await page.evaluate(() => JSON.stringify(Module.paycalc.texts)), texts, 'Enter on a control reached the program');
      for (const control of await accessibleNames(page)) {
        if (control.role === 'button' || control.role === 'link') assert.ok(control.name, `a ${control.role} without a name`);
      }

      // Alt with a letter is the program's only where a field reads it: in the name
      // field after the switch key, Alt+D types an extra glyph.
      await page.focus('#screen');
      await page.keyboard.press('Enter');
      await shows(page, 'ชื่อ-สกุล');
      const altD = { code: 'KeyD', key: 'd', altKey: true };
      assert.equal(await prevented(page, altD), false, 'Alt+D taken in the program layout');
      await page.keyboard.press('Backquote');
      await page.waitForFunction(() => Module.paycalc.layout === 2, { timeout: 10000 });
      assert.equal(await prevented(page, altD), true, 'Alt+D not taken in the plain layout');
    } finally {
      await context.close();
    }
  });

  it('fits the picture at any zoom and window size: never smaller when zoomed, sharp where cheap, never cut off', async () => {
    // Zoom z in a 1300x1000 window is a viewport of 1300/z x 1000/z CSS pixels at
    // z device pixels each.
    const cases = [
      { what: '100%', width: 1300, height: 1000, ratio: 1, sharp: true },
      ...[1.1, 1.25, 1.5, 2, 2.5, 3].map((z) => ({ what: `${z * 100}%`, width: Math.round(1300 / z),
                                                   height: Math.round(1000 / z), ratio: z })),
      { what: 'maximised Full-HD window', width: 1920, height: 970, ratio: 1, sharp: false, atLeast: 1200 },
      { what: 'narrow window', width: 500, height: 800, ratio: 1 },
      { what: 'narrow phone-like window', width: 360, height: 640, ratio: 2 },
    ];
    const { page, context } = await openEdition('a', { viewport: { width: 1300, height: 1000 } });
    try {
      let atFull = null;
      for (const c of cases) {
        await page.setViewport({ width: c.width, height: c.height, deviceScaleFactor: c.ratio });
        const box = await canvasBox(page);
        const devicePixels = box.width * box.ratio;
        if (atFull === null) atFull = devicePixels;
        assert.ok(box.left >= -0.5 && box.right <= box.innerWidth + 0.5 && box.bottom <= box.innerHeight + 0.5,
                  `${c.what}: cut off (${JSON.stringify(box)})`);
        if (c.ratio > 1 && c.width >= 400) assert.ok(devicePixels >= 0.9 * atFull, `${c.what}: ${devicePixels} device pixels wide, ${atFull} at 100%`);
        if (c.atLeast) assert.ok(devicePixels >= c.atLeast, `${c.what}: ${devicePixels} device pixels wide`);
        const perPixel = devicePixels / 640;
        if (box.sharp) assert.ok(Math.abs(perPixel - Math.round(perPixel)) < 1e-6, `${c.what}: sharp at ${perPixel}`);
        if (c.sharp !== undefined) assert.equal(box.sharp, c.sharp, `${c.what}: sharp`);
        // Whichever it is, the rule decides: sharp costs less than a quarter of the fit.
        const room = Math.min(box.innerWidth / 640, (box.innerHeight - box.bar) / 480) * box.ratio;
        assert.equal(box.sharp, Math.floor(room) >= 1 && room - Math.floor(room) < room / 4, `${c.what}: the wrong kind of scaling`);
      }
      // Full screen: the bar goes and the picture takes the display.
      await page.setViewport({ width: 1300, height: 1000 });
      await page.click('#full');
      await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
      await sleep(200);
      assert.equal(await page.$eval('#bar', (b) => getComputedStyle(b).display), 'none');
      const box = await canvasBox(page);
      const room = Math.min(box.innerWidth / 640, box.innerHeight / 480);
      assert.ok(box.width >= 640 * Math.floor(room) - 0.5, `full screen: ${box.width} wide in ${box.innerWidth}x${box.innerHeight}`);
    } finally {
      await context.close();
    }
  });

  it('keeps its state as web users expect: Back and Forward, the end, the edition, the tab title, printing', async () => {
    const { page, context, errors } = await newPage();
    try {
      // The edition chosen keeps the monochrome display asked for.
      await page.goto(`${origin}/manifest.webmanifest`);
      await page.goto(`${origin}/index.html?mono=1`);
      await page.click('#editions [data-edition=b]');
      await started(page);
      assert.match(page.url(), /edition=b&mono=1/);
      assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height]), [720, 348]);
      await toMainMenu(page);

      // Back to the page before and Forward again: the program answers keys.
      await page.goBack();
      assert.match(page.url(), /manifest/);
      await page.goForward();
      assert.match(page.url(), /edition=b/);
      const running = await page.evaluate(() => !!(window.Module && Module.paycalc && Module.paycalc.texts.length));
      if (!running) {
        // Not kept by the browser: the page starts cleanly on a gesture.
        await page.click('#start');
        await started(page);
        await toMainMenu(page);
      }
      await page.keyboard.press('Escape');
      await shows(page, 'ต้องการจบการทำงาน');

      // The ended program offers to start again or to choose an edition.
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => Module.paycalc.ended !== null, { timeout: 10000 });
      assert.equal(await page.$eval('#ended', (e) => e.hidden), false);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
      assert.match(await page.$eval('#other', (a) => a.href), /index\.html\?mono=1$/);
      assert.match(await page.title(), /Ended.*edition B/);
      await Promise.all([page.waitForNavigation(), page.click('#again')]);
      assert.equal(await page.$eval('#gesture', (g) => g.hidden), false);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('prints one sheet on one page and lets an older page go', async () => {
    const { page, context } = await openEdition('a');
    try {
      await toMainMenu(page);
      await page.keyboard.press('Enter');
      await shows(page, 'ชื่อ-สกุล');
      await page.keyboard.type('kdyow');
      await page.keyboard.press('Enter');
      await page.keyboard.press('Enter');
      for (const answer of FormAnswers) {
        await page.keyboard.type(answer);
        await page.keyboard.press('Enter');
      }
      await page.keyboard.press('Enter');
      await shows(page, 'Ctrl-P=', 40000);
      // The sheet reads Ctrl+P: the browser's own print is kept from it, and the
      // program prints.
      const printPage = async (count) => {
        assert.equal(await prevented(page, CtrlP), true, 'Ctrl+P on the sheet was left to the browser');
        await page.waitForFunction((n) => Module.paycalc.pages.length === n && Module.paycalc.pages[n - 1].png,
                                   { timeout: 30000 }, count);
        return page.evaluate(() => [document.getElementById('png').href, document.getElementById('pdf').href]);
      };
      const first = await printPage(1);
      const pdf = Buffer.from(await page.pdf({ preferCSSPageSize: true }));
      assert.equal((pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length, 1, 'the print dialog makes more than one page');
      // Printing ends on the main menu (the sheet's key hint goes); the last
      // result is the sheet again.
      await page.waitForFunction(() => !Module.paycalc.texts.some((r) => r.text.includes('Ctrl-P=')), { timeout: 20000 });
      assert.equal(await prevented(page, CtrlP), false, 'Ctrl+P is still taken after the sheet');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('Enter');
      await shows(page, 'Ctrl-P=');
      const second = await printPage(2);
      assert.notDeepEqual(second, first);
      // The first page's links are released, and so are its data.
      for (const url of first) {
        const gone = await page.evaluate((u) => fetch(u).then(() => false, () => true), url);
        assert.ok(gone, `${url} is still kept`);
      }
      assert.equal(await page.evaluate(() => Module.paycalc.pages[0].pdf), null);
      assert.ok(await page.evaluate(() => Module.paycalc.pages[1].pdf.length > 1000));
    } finally {
      await context.close();
    }
  });

  it('installs and starts offline after one visit, and takes a new build when one is served', async () => {
    const copy = join(work, 'site');
    rmSync(copy, { recursive: true, force: true });
    cpSync(site, copy, { recursive: true });
    const own = await serve(copy);
    const at = `http://127.0.0.1:${own.address().port}`;
    const { page, context } = await newPage();
    try {
      await page.goto(`${at}/index.html?edition=a`);
      const manifest = await page.$eval('link[rel=manifest]', (l) => l.href);
      const icons = JSON.parse(await (await fetch(manifest)).text()).icons;
      assert.ok(icons.some((i) => i.sizes === '256x256'));
      for (const icon of icons) assert.equal((await fetch(new URL(icon.src, manifest))).status, 200, icon.src);
      await page.waitForFunction(async () => {
        if (!navigator.serviceWorker.controller) return false;
        const cache = await caches.open('paycalc');
        return (await cache.match('paycalc_a.wasm')) !== undefined && (await cache.match('paycalc_a.js')) !== undefined;
      }, { timeout: 20000, polling: 200 });
      const kept = async () => page.evaluate(async () => (await (await caches.match('index.html')).text()).length);

      // A new build served: the next visit gets it, and keeps it.
      writeFileSync(join(copy, 'index.html'), readFileSync(join(copy, 'index.html'), 'utf8') + '<!-- build 2 -->\n');
      await page.reload();
      assert.match(await page.content(), /build 2/);
      await page.waitForFunction(async () => (await (await caches.match('index.html')).text()).includes('build 2'),
                                 { timeout: 10000 });

      // Offline: the page and the program come from the service worker's copy.
      await page.setOfflineMode(true);
      own.closeAllConnections();
      await new Promise((done) => own.close(done));
      await page.reload();
      assert.match(await page.content(), /build 2/);
      await page.click('#start');
      await started(page);
      await toMainMenu(page);
      assert.ok(await kept() > 1000);
    } finally {
      await context.close();
      own.close();
    }
  });

  it('serves with validators, compression and sensible caching, a favicon, and any query', async () => {
    const get = (path, headers = {}) => new Promise((done, fail) => {
      const req = request(`${origin}${path}`, { headers }, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      });
      req.on('error', fail);
      req.end();
    });
    const index = await get('/index.html');
    assert.equal(index.status, 200);
    assert.ok(index.headers.etag && index.headers['last-modified']);
    assert.equal(index.headers['cache-control'], 'no-cache');
    assert.equal((await get('/index.html', { 'If-None-Match': index.headers.etag })).status, 304);
    assert.equal((await get('/index.html', { 'If-Modified-Since': index.headers['last-modified'] })).status, 304);
    assert.equal((await get('/index.html', { 'If-None-Match': '"other"' })).status, 200);

    const wasm = readFileSync(join(site, 'paycalc_a.wasm'));
    const packed = await get('/paycalc_a.wasm', { 'Accept-Encoding': 'gzip, br' });
    assert.equal(packed.headers['content-encoding'], 'gzip');
    assert.equal(packed.headers['content-type'], 'application/wasm');
    assert.match(packed.headers.vary, /Accept-Encoding/);
    assert.ok(gunzipSync(packed.body).equals(wasm));
    const plain = await get('/paycalc_a.wasm');
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.ok(plain.body.equals(wasm));

    const favicon = await get('/favicon.ico');
    assert.equal(favicon.status, 200);
    assert.equal(favicon.headers['content-type'], 'image/x-icon');
    assert.deepEqual([...favicon.body.subarray(0, 4)], [0, 0, 1, 0]);
    assert.match(favicon.headers['cache-control'], /max-age=\d+/);

    const long = await get(`/index.html?edition=a&pad=${'x'.repeat(100000)}`);
    assert.equal(long.status, 200);
    for (const [path, status] of [['/..%2f..%2fpackage.json', 403], ['/icons%2f..%2f..%2f..%2fx', 403], ['/missing.js', 404], ['/%zz', 400]]) {
      assert.equal((await get(path)).status, status, path);
    }
  });

  it('starts only on a key or click that grants activation', async () => {
    const { page, context } = await newPage();
    try {
      await page.goto(`${origin}/index.html?edition=a`);
      await page.waitForFunction(() => window.Module && Module.paycalc && typeof Module.callMain === 'function',
                                 { timeout: 20000 });
      for (const key of ['Escape', 'Shift', 'Control', 'Alt', 'Tab', 'F6']) {
        await page.keyboard.press(key);
        await sleep(100);
        assert.equal(await page.$eval('#stage', (s) => s.hidden), true, `${key} started the program`);
      }
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyL');
      await page.keyboard.up('Control');
      assert.equal(await page.$eval('#stage', (s) => s.hidden), true, 'Ctrl+L started the program');
      await page.keyboard.press('KeyK');
      await started(page);
      assert.equal(await page.evaluate(() => Module.paycalcAudio.state), 'running');
    } finally {
      await context.close();
    }
  });

  it('hands each note\'s end to the audio clock ahead, so a stalled page does not stretch it', async () => {
    // The native notes of the start-up tune.
    const dir = join(work, 'tune');
    rmSync(dir, { recursive: true, force: true });
    mkdirSync(dir, { recursive: true });
    copyFileSync(join(apps, 'LOGO.PIC'), join(dir, 'LOGO.PIC'));
    writeFileSync(join(dir, 'keys.txt'), '{wait 9000}{Space}');
    execFileSync(join(apps, 'paycalc_a'), ['--headless', '--keys', 'keys.txt', '--record', 'rec'], { cwd: dir });
    const native = readFileSync(join(dir, 'rec', 'tones.csv'), 'utf8').trim().split('\n').slice(1)
      .map((line) => line.split(',').map(Number)).map(([startMs, hz, ms]) => ({ startMs, hz, ms }));
    const { page, context } = await openEdition('a');
    try {
      // Half-way into the second note the page stops for 3 s.
      await page.waitForFunction(() => Module.paycalc.tones.filter((t) => t[1] > 0).length >= 2, { polling: 10, timeout: 20000 });
      await sleep(native[1].ms / 2);
      await page.evaluate(() => { const until = performance.now() + 3000; while (performance.now() < until); });
      await page.waitForFunction(() => Module.paycalc.tones.filter((t) => t[1] > 0).length >= 4, { timeout: 30000 });
      const { tones, scheduled, ends } = await page.evaluate(() => ({ ...Module.paycalc }));
      const sounding = scheduled.filter(([, hz]) => hz > 0);
      for (let i = 0; i < 3; ++i) {
        assert.equal(sounding[i][1], native[i].hz, `note ${i}`);
        // The end handed over when the note began is the native length after its
        // start on the audio clock, stalled page or not.
        const end = ends.find(([t]) => t > sounding[i][0]);
        assert.ok(end, `note ${i} has no end handed over`);
        const lasted = (end[0] - sounding[i][0]) * 1000;
        assert.ok(Math.abs(lasted - native[i].ms) < 1, `note ${i} ends after ${lasted} ms, not ${native[i].ms}`);
        // It was handed over before the note's own end came due on the page's clock.
        const asked = tones.filter((t) => t[1] > 0)[i][0];
        assert.ok(Math.abs(end[1] - asked - native[i].ms) < 1);
      }
    } finally {
      await context.close();
    }
  });
});
