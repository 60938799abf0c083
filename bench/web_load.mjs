// The browser build's load in Debian's chromium on a loopback server, with the browser's cache
// off so that every run is a first visit: time from navigation to the first drawn frame and to
// the main menu, and the bytes the page fetched before the main menu. Figures, never a pass or
// fail; printed as "row" lines for scripts/run-bench's table.
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { serve, launch, until } from '../tests/web/harness.mjs';

const [pageDir, runsArg] = process.argv.slice(2);
const runs = Number(runsArg) || 5;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css', '.png': 'image/png', '.xml': 'text/xml', '.json': 'application/json' };
// Every answer's size and when it was asked for, so a run can add up what came before its menu.
let served = [];
const { server, url } = await serve(async (req, res, path) => {
  const file = path === '/' ? 'index.html' : normalize(path);
  try {
    const body = await readFile(join(pageDir, file));
    served.push({ at: Date.now(), bytes: body.length });
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404); res.end();
  }
});

const median = v => {
  const s = v.filter(Number.isFinite).sort((a, b) => a - b);
  if (!s.length) return NaN;
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const row = (figure, value, goal) => console.log(`row\t${figure}\t${value}\t${goal}`);

const context = await launch(['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
try {
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const firsts = [], menus = [], bytes = [];
  let menuAt = 0;
  page.on('console', m => { if (m.text() === 'start UI' && !menuAt) menuAt = Date.now(); });
  for (let i = 0; i < runs; i++) {
    served = [];
    menuAt = 0;
    const start = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: 30000 });
    // The first frame is drawn on the animation frame after the program started.
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
    firsts.push(Date.now() - start);
    await until(() => menuAt, 60000);
    menus.push(menuAt ? menuAt - start : NaN);
    bytes.push(menuAt ? served.filter(s => s.at <= menuAt).reduce((n, s) => n + s.bytes, 0) : NaN);
  }
  const ms = v => Number.isFinite(v) ? `${Math.round(v)} ms` : 'failed';
  row(`browser: first frame (median of ${runs})`, ms(median(firsts)), '-');
  row(`browser: main menu on loopback (median of ${runs})`, ms(median(menus)), '<= 1.5 s');
  const mb = median(bytes);
  row('browser: bytes fetched before the main menu', Number.isFinite(mb) ? `${(mb / 1e6).toFixed(2)} MB` : 'failed', '<= 8 MB');
} finally {
  await context.close();
  server.close();
}
