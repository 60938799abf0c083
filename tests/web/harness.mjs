// Shared by the browser tests: a loopback server, Debian's chromium through playwright-core
// (never a downloaded browser), and ok/FAIL lines with the closing "N passed, N failed".
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { mkdtemp, readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { tmpdir } from 'node:os';
import { execSync } from 'node:child_process';

// Serves `handler(req, res, path)` on 127.0.0.1; answers the server and its base address.
export async function serve(handler) {
  const server = createServer((req, res) => {
    // A bad escape in the address answers 500 rather than ending the test's process.
    Promise.resolve()
      .then(() => handler(req, res, decodeURIComponent(new URL(req.url, 'http://x').pathname)))
      .catch(() => { res.writeHead(500); res.end(); });
  });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css', '.png': 'image/png', '.xml': 'text/xml', '.json': 'application/json' };

// Serves the files of one folder (index.html for "/"); nothing outside it. A file whose path
// `hold` accepts is answered only once `hold` gives it a promise that has resolved.
export function serveFolder(dir, hold = () => null) {
  return serve(async (req, res, path) => {
    // A rooted path normalises to one under the root, so the join stays inside the folder.
    const file = path === '/' ? 'index.html' : normalize(path);
    const wait = hold(file);
    if (wait) await wait;
    try {
      const body = await readFile(join(dir, file));
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404); res.end();
    }
  });
}

// Polls `done` every `step` ms for up to `ms`; answers its last value.
export async function until(done, ms, step = 50) {
  const end = Date.now() + ms;
  while (!done() && Date.now() < end) await new Promise(r => setTimeout(r, step));
  return done();
}

export async function launch(extraArgs = []) {
  const chromiumPath = execSync('command -v chromium').toString().trim();
  const args = ['--headless=new', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--disable-quic',
                '--autoplay-policy=no-user-gesture-required', ...extraArgs];
  // Chromium will not start as root with its sandbox; our users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(await mkdtemp(join(tmpdir(), 'vd-web-')),
    { executablePath: chromiumPath, args, viewport: { width: 1024, height: 768 } });
}

export function checker() {
  let passed = 0, failed = 0;
  return {
    check(ok, what) {
      console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
      if (ok) passed++; else failed++;
    },
    finish() {
      console.log(`${passed} passed, ${failed} failed`);
      process.exit(failed ? 1 : 0);
    },
  };
}
