// Loads the browser build in Debian's chromium and checks that the game draws its frame.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, mkdtemp } from 'node:fs/promises';
import { join, extname, normalize } from 'node:path';
import { tmpdir } from 'node:os';
import { execSync } from 'node:child_process';

const [pageDir, outDir] = process.argv.slice(2);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css', '.png': 'image/png', '.xml': 'text/xml' };

const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[\/\\])+/, '');
  const file = path === '/' ? 'index.html' : path;
  try {
    const body = await readFile(join(pageDir, file));
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404); res.end();
  }
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

const chromiumPath = execSync('command -v chromium').toString().trim();
const args = ['--headless=new', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--no-first-run', '--disable-quic', '--use-gl=angle', '--use-angle=swiftshader',
              '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const context = await chromium.launchPersistentContext(await mkdtemp(join(tmpdir(), 'vd-web-')),
  { executablePath: chromiumPath, args, viewport: { width: 1024, height: 768 } });
let failed = 0;
const check = (ok, what) => { console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`); if (!ok) failed++; };
try {
  const page = context.pages()[0] || await context.newPage();
  page.on('console', m => console.log(`page: ${m.text()}`));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: 30000 });
  await page.waitForTimeout(500);
  const shot = join(outDir, 'page.png');
  await page.locator('#canvas').screenshot({ path: shot });
  // The centre of the canvas shows the game's clear colour, not the page's background.
  const pixel = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    return Array.from(g.getImageData(c.width >> 1, c.height >> 1, 1, 1).data);
  });
  check(pixel[3] === 255 && (pixel[0] + pixel[1] + pixel[2]) > 30, `the game's frame is drawn (centre pixel ${pixel})`);
} catch (e) {
  check(false, `page test raised: ${e.message}`);
} finally {
  await context.close();
  server.close();
}
console.log(`${failed ? 0 : 1} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
