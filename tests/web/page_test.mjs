// Loads the browser build in Debian's chromium and checks that the game draws its frame.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { serveFolder, launch, checker, until } from './harness.mjs';

const [pageDir, outDir] = process.argv.slice(2);

// The last game atlas is held back until the preroll has been looked at, so the page shows
// the preroll with its bar part-filled by the atlases that did arrive.
let releaseAtlas, atlasAsked = false;
const atlasHeld = new Promise(r => { releaseAtlas = r; });
const { server, url } = await serveFolder(pageDir, file => {
  if (!file.endsWith('units_1.png')) return null;
  atlasAsked = true;
  return atlasHeld;
});

// The canvas's pixels in a rectangle, as RGBA bytes.
function canvasPixels(page, x, y, w, h) {
  return page.evaluate(([x, y, w, h]) => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    return Array.from(g.getImageData(x, y, w, h).data);
  }, [x, y, w, h]);
}

const { check, finish } = checker();
const context = await launch(['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
try {
  const page = context.pages()[0] || await context.newPage();
  let started = false;
  page.on('console', m => {
    const t = m.text();
    if (t === 'start UI') started = true;
    if (!/^system (asyncLoad|asynLoad|getScale|-+$|freeMemory|totalMemory|%)/.test(t)) console.log(`page: ${t}`);
  });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: 30000 });
  await until(() => atlasAsked, 60000, 50);
  await page.waitForTimeout(1500);  // the bar's fill moves for a second to each new progress
  await page.locator('#canvas').screenshot({ path: join(outDir, 'preroll.png') });
  // The bar is 724 units wide scaled to the canvas less 10 pixels each side, its fill's middle
  // 16 units down from its top, 10 pixels above the bottom.
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  const s = (size[0] - 20) / 724;
  const row = await canvasPixels(page, 0, Math.round(size[1] - 10 - 32 * s + 16 * s), size[0], 1);
  const lit = [];
  for (let x = 0; x < size[0]; x++) lit.push(row[4 * x] > 120 && row[4 * x + 1] > 70);
  const bar = { width: size[0], lit: lit.filter(Boolean).length, left: lit[40], right: lit[size[0] - 40] };
  check(bar.left && !bar.right && bar.lit > bar.width * 0.1 && bar.lit < bar.width * 0.9,
        `the preroll shows its bar part-filled while an atlas is still loading (${bar.lit} of ${bar.width} pixels lit)`);
  check(!started, 'the game waits for its last atlas');
  releaseAtlas();
  // The start-up chain loads the atlases beside the page, then shows the main menu.
  await until(() => started, 60000, 100);
  check(started, 'the game starts through its chain to the main menu');
  await page.waitForTimeout(300);
  await page.locator('#canvas').screenshot({ path: join(outDir, 'page.png') });
  // The centre of the canvas shows the game's frame, not the page's background.
  const pixel = await canvasPixels(page, size[0] >> 1, size[1] >> 1, 1, 1);
  check(pixel[3] === 255 && (pixel[0] + pixel[1] + pixel[2]) > 30, `the main menu is drawn (centre pixel ${pixel})`);

  // The partner's page: the program's address names the partner's domain, the page gets the
  // progress and starts the game with its "startGame" call.
  const partner = await context.newPage();
  const settings = JSON.parse(await readFile(new URL('../../data/settings/edition.json', import.meta.url)));
  const classes = settings.portal.classes;
  await partner.addInitScript(cls => {
    window.partnerLog = [];
    window.setPreloaderProgress = p => {
      window.partnerLog.push(p);
      if (p === 100) setTimeout(() => { try { window.vardemont.call('startGame'); console.log('partner-called'); } catch (e) { console.log('partner-call-failed ' + e); } }, 200);
    };
    const noop = () => true;
    window.vardemontClasses = {
      [cls.PellucorApi]: { ini: noop, addEventListener: noop, navigateTo: noop },
      [cls.PellucorApiEvent]: { API_INITIALISED: 'apiInit' },
      [cls.PellucorApiPortals]: { WENDLOCK: 'wendlock' },
      [cls.NumberCrypto]: {},
      [cls.PellucorApiLinks]: { TO_GAME: 'game' },
    };
  }, classes);
  let partnerStarted = false;
  partner.on('pageerror', e => console.log(`partner error: ${e.message}`));
  partner.on('console', m => { if (process.env.VD_TRACE) console.log(`partner: ${m.text()}`); if (m.text() === 'start UI') partnerStarted = true; });
  await partner.goto(url + '?from=' + settings.portal.partnerDomain);
  await until(() => partnerStarted, 60000, 100);
  const progress = await partner.evaluate(() => window.partnerLog);
  check(progress.length > 0 && progress[progress.length - 1] === 100 && progress.every(p => Number.isInteger(p)),
        `the partner's page gets whole percents up to 100 (${progress.slice(-3)})`);
  check(partnerStarted, 'the partner page\'s "startGame" starts the game to the main menu');
} catch (e) {
  check(false, `page test raised: ${e.message}`);
} finally {
  await context.close();
  server.close();
}
finish();
