// Loads the bridge probe inside a page that plays the portal, and checks calls both ways,
// page objects and their events, a store that survives a reload, and a click.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { serve, launch, checker, until } from './harness.mjs';

const [buildDir, pagePath] = process.argv.slice(2);
const { server, url } = await serve(async (req, res, path) => {
  let body, type;
  if (path === '/' || path === '/bridge.html') { body = await readFile(pagePath); type = 'text/html'; }
  else if (path === '/bridge_probe.js') { body = await readFile(join(buildDir, 'bridge_probe.js')); type = 'text/javascript'; }
  else if (path === '/bridge_probe.wasm') { body = await readFile(join(buildDir, 'bridge_probe.wasm')); type = 'application/wasm'; }
  else { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': type });
  res.end(body);
});

const { check, finish } = checker();
const context = await launch();
const tab = context.pages()[0] || await context.newPage();
let lines = {};
tab.on('pageerror', e => console.log(`page error: ${e.message}`));
tab.on('console', m => {
  const p = /^probe: ([\w-]+)=?(.*)$/.exec(m.text());
  if (p) { lines[p[1]] = p[2]; console.log(`page: ${m.text()}`); }
});
const waitFor = async (key, ms = 15000) => {
  await until(() => key in lines, ms);
  return lines[key];
};
try {
  await tab.goto(url + 'bridge.html');
  check(await waitFor('ready') !== undefined, 'the probe started');
  check(lines.available === '1', 'the page bridge is available in a page');
  check(lines['address-has-probe'] === '1', 'the bridge tells the page address');
  check(lines['call-progress'] === 'null', 'a call into a page function succeeds');
  check(lines['call-missing'] === 'none', 'a missing page function is a failure the caller sees');
  check(lines['call-throws'] === 'none', 'a page function that throws is a failure, not a crash');
  check(lines['has-portal'] === '1' && lines['has-missing'] === '0', 'page objects are found by class path');
  check(lines.member === '"apiInit"', 'a member of a page object is read');
  check(lines['portal-ini'] === 'true', 'a method of a page object is called');
  check(await waitFor('portal-event') === '{"portal":"portal"}', 'a page object\'s event reaches the program');
  const log = await tab.evaluate(() => window.portalLog);
  check(JSON.stringify(log[0]) === '["setPreloaderProgress",42]', 'the page recorded the progress call');
  check(JSON.stringify(log[1]) === '["ini","portal",null,"key"]', 'the page recorded the portal\'s ini');

  await tab.evaluate(() => window.vardemont.call('startGame'));
  check(await waitFor('startGame') === '0', 'the page\'s "startGame" reaches the program');
  // A message from a framing page of an origin nobody allowed is not heard.
  await tab.evaluate(() => window.postMessage({ vardemont: 'call', name: 'framed', args: [] }, '*'));
  await new Promise(r => setTimeout(r, 300));
  check(!('framed' in lines), 'calls from an origin that was not allowed are ignored');

  await tab.mouse.click(200, 150);
  check(await waitFor('click') === '200,150', `a click reaches the program (${lines.click})`);

  check(lines.runs === '1' && lines['store-flush'] === '1', 'a store is written');
  lines = {};
  await tab.reload();
  check(await waitFor('runs') === '2', `the store survives a reload (runs=${lines.runs})`);
} catch (e) {
  check(false, `bridge test raised: ${e.message}`);
} finally {
  await context.close();
  server.close();
}
finish();
