// Serves a folder on the loopback address only, for trying the web build and for
// the browser tests: node serve.mjs DIR [PORT] (PORT 0 picks a free one).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.pdf': 'application/pdf', '.data': 'application/octet-stream',
};

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    // Nothing outside the folder, whatever the request names.
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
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
