// The folder server of ./paycalc.sh web: a port that is taken moves it to the next
// free one instead of failing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { serve, serveOnFreePort } from '../../apps/web/serve.mjs';

test('a taken port is skipped for the next free one', async () => {
  const taken = await new Promise((done) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => done(server));
  });
  const port = taken.address().port;
  await assert.rejects(serve('.', port), { code: 'EADDRINUSE' });
  const server = await serveOnFreePort('.', port);
  assert.notEqual(server.address().port, port);
  assert.ok(server.address().port > port);
  server.close();
  taken.close();
});
