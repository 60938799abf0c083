// Serves the services probe with a few fixed routes, runs it in Debian's chromium and checks
// the "probe:" lines it prints.
import { serve, launch, checker } from './harness.mjs';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';

const [buildDir, fixtures] = process.argv.slice(2);

// A sound pack as the pack tool writes it: magic, count, table, then the Ogg files.
async function pack(entries) {
  const files = await Promise.all(entries.map(([, f]) => readFile(join(fixtures, f))));
  const names = entries.map(([n]) => Buffer.from(n, 'utf8'));
  let offset = 12 + names.reduce((a, n) => a + 2 + n.length + 8, 0);
  const parts = [Buffer.from('VDSND1\0\0', 'binary')];
  const count = Buffer.alloc(4); count.writeUInt32LE(entries.length); parts.push(count);
  names.forEach((n, i) => {
    const e = Buffer.alloc(2 + n.length + 8);
    e.writeUInt16LE(n.length, 0); n.copy(e, 2);
    e.writeUInt32LE(offset, 2 + n.length); e.writeUInt32LE(files[i].length, 6 + n.length);
    offset += files[i].length; parts.push(e);
  });
  return Buffer.concat([...parts, ...files]);
}

const page = `<!doctype html><html><body><script src="services_probe.js"></script></body></html>`;
const soundPack = await pack([['SoundSelect', 'tone_mono.ogg'], ['SoundMusicMenu', 'tone_stereo.ogg']]);
const routes = {
  '/': [200, 'text/html', page],
  '/probe.txt': [200, 'text/plain', 'hello from the page server'],
  '/big': [200, 'text/plain', 'x'.repeat(5000)],
  '/probe.vdsnd': [200, 'application/octet-stream', soundPack],
};
const { server, url } = await serve(async (req, res, path) => {
  if (process.env.VD_PROBE_TRACE) console.log(`server: ${req.method} ${path}`);
  if (path === '/slow' || path === '/later') {
    setTimeout(() => { res.writeHead(200); res.end(path); }, path === '/slow' ? 1000 : 1500);
    return;
  }
  if (path === '/services_probe.js' || path === '/services_probe.wasm') {
    const body = await readFile(join(buildDir, path.slice(1)));
    res.writeHead(200, { 'Content-Type': path.endsWith('.js') ? 'text/javascript' : 'application/wasm' });
    res.end(body);
    return;
  }
  const r = routes[path];
  if (!r) { res.writeHead(404); res.end('missing'); return; }
  res.writeHead(r[0], { 'Content-Type': r[1] }); res.end(r[2]);
});

const context = await launch();
const { check, finish } = checker();
const lines = {};
try {
  const tab = context.pages()[0] || await context.newPage();
  let probeDone;
  const done = new Promise(r => { probeDone = r; });
  tab.on('pageerror', e => console.log(`page error: ${e.message}`));
  tab.on('console', m => {
    const t = m.text();
    console.log(`page: ${t}`);
    const p = /^probe: ([\w-]+)=?(.*)$/.exec(t);
    if (p) lines[p[1]] = p[2];
    if (t === 'probe: done') probeDone();
  });
  await tab.goto(url);
  await Promise.race([done, new Promise(r => setTimeout(r, 20000))]);
  check('done' in lines, 'the probe finished');
  check(lines['audio-silent'] === '0', 'the browser gave an OpenAL device');
  // Measured on the device's clock, which is what ends the buffers; the page's clock can differ
  // from it on a loaded machine.
  const audioMs = Number(lines['sound-complete-audio-ms']);
  check('sound-complete-ms' in lines && audioMs >= 350,
        `a 200 ms sound played twice completed after its second play (${audioMs} ms of device time, ${lines['sound-complete-ms']} ms of page time)`);
  check(!('stopped-completed' in lines), 'a stopped channel never completes');
  check(lines['library'] === 'ok,SoundMusicMenu;SoundSelect;', `the sound library loaded (${lines['library']})`);
  check(lines['fetch-ok'] === 'ok,200,hello from the page server', `a load brings its body (${lines['fetch-ok']})`);
  check((lines['fetch-404'] || '').startsWith('failed,404'), `a 404 fails (${lines['fetch-404']})`);
  check((lines['fetch-cap'] || '').includes('larger than 1000'), `the size cap holds (${lines['fetch-cap']})`);
  check(lines['fetch-late'] === 'ok,200,/later', 'a load answered after a cancelled one');
  check(lines['cancel-called'] === '0', 'a cancelled load never calls back');
  check(lines['store-damaged'] === '0,1', `a damaged save is kept aside under its own key (${lines['store-damaged']})`);
  check(lines['store-full'] === '1,0', `with no room for a copy, a damaged save stays where it was (${lines['store-full']})`);
} catch (e) {
  check(false, `services test raised: ${e.message}`);
} finally {
  await context.close();
  server.close();
}
finish();
