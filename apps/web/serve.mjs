// Serves a folder on the loopback address only, for trying the web build and for
// the browser tests: node serve.mjs DIR [PORT] (PORT 0 picks a free one).
//
// Each answer carries validators (ETag, Last-Modified), so a browser or the page's
// service worker asks again cheaply (304); text, programs and the manifest go
// gzip-compressed to a client that takes it. The page and its programs are asked
// again every time (no-cache), since their names stay the same from build to
// build; the icons are kept for a day.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.png': 'image/png', '.ico': 'image/x-icon', '.pdf': 'application/pdf',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.data': 'application/octet-stream',
};
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.webmanifest', '.json', '.ico']);
const keptLonger = new Set(['.png', '.ico', '.webmanifest']);
// A browser's address may be up to 2 MB long; the query is the page's business.
const maxHeaderSize = 2 * 1024 * 1024 + 64 * 1024;

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const packed = new Map();  // file -> { tag, modified, body, gzip }
  async function load(file) {
    const info = await stat(file);
    if (!info.isFile()) throw new Error('not a file');
    const was = packed.get(file);
    if (was && was.mtimeMs === info.mtimeMs && was.size === info.size) return was;
    const body = await readFile(file);
    const entry = { mtimeMs: info.mtimeMs, size: info.size, body,
                    tag: '"' + createHash('sha1').update(body).digest('base64url') + '"',
                    modified: new Date(Math.floor(info.mtimeMs / 1000) * 1000).toUTCString(),
                    gzip: compressible.has(extname(file)) ? gzipSync(body, { level: 9 }) : null };
    packed.set(file, entry);
    return entry;
  }
  const server = createServer({ maxHeaderSize }, async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    // Nothing outside the folder, whatever the request names.
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    let entry;
    try {
      entry = await load(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', ETag: entry.tag,
                      'Last-Modified': entry.modified,
                      'Cache-Control': keptLonger.has(extname(file)) ? 'public, max-age=86400' : 'no-cache' };
    if (entry.gzip) headers.Vary = 'Accept-Encoding';
    const match = request.headers['if-none-match'];
    const since = Date.parse(request.headers['if-modified-since'] || '');
    const fresh = match !== undefined ? match.split(/\s*,\s*/).some((t) => t === entry.tag || t === 'W/' + entry.tag || t === '*')
                                      : !Number.isNaN(since) && Date.parse(entry.modified) <= since;
    if (fresh) {
      response.writeHead(304, headers).end();
      return;
    }
    let body = entry.body;
    if (entry.gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = entry.gzip;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

// The first port from port on that is free, trying `tries` of them.
export async function serveOnFreePort(dir, port, tries = 50) {
  for (let n = 0; ; ++n) {
    try {
      return await serve(dir, port + n);
    } catch (error) {
      if (error.code !== 'EADDRINUSE' || n + 1 >= tries) throw error;
    }
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const nextFree = args.includes('--next-free');
  const [dir = '.', port = '8000'] = args.filter((arg) => arg !== '--next-free');
  try {
    const server = nextFree ? await serveOnFreePort(dir, Number(port)) : await serve(dir, Number(port));
    console.log(`serving ${resolve(dir)} at http://127.0.0.1:${server.address().port}/ (Ctrl-C ends)`);
  } catch (error) {
    console.error(`serve.mjs: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
}
