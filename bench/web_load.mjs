// Prints how long the browser build takes from navigation to its first drawn frame, in
// Debian's chromium (a figure, never a pass or fail).
import { readFile } from 'node:fs/promises';
import { join, extname, normalize } from 'node:path';
import { serve, launch } from '../tests/web/harness.mjs';

const [pageDir] = process.argv.slice(2);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
const { server, url } = await serve(async (req, res, path) => {
  const file = path === '/' ? 'index.html' : normalize(path).replace(/^(\.\.[\/\\])+/, '');
  try {
    const body = await readFile(join(pageDir, file));
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404); res.end();
  }
});
const context = await launch(['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
try {
  const page = context.pages()[0] || await context.newPage();
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const start = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: 30000 });
    // The first frame is drawn on the animation frame after the program started.
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
    runs.push(Date.now() - start);
  }
  console.log(`browser build: load to first frame ${runs.join(' ms, ')} ms`);
} finally {
  await context.close();
  server.close();
}
