// Prints how long the browser build takes from navigation to its first drawn frame, in
// Debian's chromium (a figure, never a pass or fail).
import { serveFolder, launch, until } from '../tests/web/harness.mjs';

const [pageDir] = process.argv.slice(2);
const { server, url } = await serveFolder(pageDir);
const context = await launch(['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
try {
  const page = context.pages()[0] || await context.newPage();
  const runs = [], menus = [];
  let menuAt = 0;
  page.on('console', m => { if (m.text() === 'start UI') menuAt = Date.now(); });
  for (let i = 0; i < 3; i++) {
    const start = Date.now();
    menuAt = 0;
    await page.goto(url);
    await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: 30000 });
    // The first frame is drawn on the animation frame after the program started.
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
    runs.push(Date.now() - start);
    await until(() => menuAt, 60000);
    menus.push(menuAt ? menuAt - start : NaN);
  }
  console.log(`browser build: load to first frame ${runs.join(' ms, ')} ms`);
  console.log(`browser build: load to the main menu ${menus.join(' ms, ')} ms`);
} finally {
  await context.close();
  server.close();
}
