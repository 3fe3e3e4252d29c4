// The page's service worker: every file of the site is fetched from the network
// when it answers (the server's validators make that cheap, and a new build is
// seen at once) and kept; without a network the kept copy answers, so an edition
// visited once starts offline. The page's query (?edition=b) does not matter.
'use strict';
const kept = 'paycalc';
// The larger icons are fetched by the browser itself when the page is installed.
const shell = ['./', 'index.html', 'manifest.webmanifest', 'favicon.ico', 'icons/paycalc-32.png', 'staff.html',
               'staff/staff_page.mjs', 'staff/staff_run.mjs', 'staff/list_parts.mjs', 'staff/batch_worker.js',
               'paycalc_batch.js', 'paycalc_batch.wasm', 'staff/workbook_worker.mjs', 'staff/workbook_in.mjs',
               'staff/workbook_out.mjs', 'staff/workbook_zip.mjs', 'staff/workbook_xml.mjs', 'staff/workbook_rows.mjs',
               'staff/workbook_xlsx.mjs', 'staff/workbook_ods.mjs', 'staff/vendor/fflate.mjs', 'staff/vendor/saxes.mjs'];

self.addEventListener('install', (event) => {
  self.skipWaiting();
  event.waitUntil(caches.open(kept).then((cache) => cache.addAll(shell)).catch(() => {}));
});

self.addEventListener('activate', (event) => { event.waitUntil(self.clients.claim()); });

function withoutQuery(request) {
  const url = new URL(request.url);
  return url.origin + url.pathname;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kept);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(withoutQuery(request), response.clone());
      return response;
    } catch (offline) {
      const copy = await cache.match(withoutQuery(request));
      if (copy) return copy;
      throw offline;
    }
  })());
});
