// Browser test of the web build: headless Chromium (Debian's `chromium`, or $CHROMIUM) loads the
// served page, plays a scripted session that kills the figure and collects the gift, reads the state
// dump back from the console, then loads the page again and checks that the cash was kept.
// Drives the browser over its DevTools protocol with node alone (run with --experimental-websocket).
//
//   node --experimental-websocket tests/web/browser_test.mjs build-web
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const dir = path.resolve(process.argv[2] || 'build-web');
const fail = (msg) => { console.error('browser test: ' + msg); cleanup(); process.exit(1); };
const children = [];
let profile = null;
function cleanup() {
  for (const c of children) try { c.kill('SIGTERM'); } catch (e) { /* gone */ }
  // The browser may still be writing its profile as it closes: a leftover in /tmp is no failure.
  if (profile) try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch (e) { /* left */ }
}
setTimeout(() => fail('timed out after 120 s'), 120000).unref();

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim(); } catch (e) { /* next */ }
  }
  return null;
}

// A line of a child's output that matches `re`, within `ms`.
function waitForLine(stream, re, ms) {
  return new Promise((resolve, reject) => {
    let text = '';
    const t = setTimeout(() => reject(new Error('no line matching ' + re)), ms);
    stream.on('data', (d) => {
      text += d;
      const m = text.match(re);
      if (m) { clearTimeout(t); resolve(m); }
    });
  });
}

const chromium = findChromium();
if (!chromium) fail('chromium not found (install Debian\'s chromium, or set CHROMIUM)');

// The page, served on loopback by the same server web.sh uses.
const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir]);
children.push(server);
const port = (await waitForLine(server.stdout, /port (\d+)/, 10000))[1];
const base = `http://127.0.0.1:${port}/stickbox.html`;

profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stickbox-chromium-'));
const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
  '--window-size=720,1280', '--remote-debugging-port=0', '--user-data-dir=' + profile, 'about:blank'];
// Chromium will not start as root with its sandbox; a normal user keeps it.
if (process.getuid?.() === 0) flags.unshift('--no-sandbox');
const browser = spawn(chromium, flags);
children.push(browser);
const wsBrowser = (await waitForLine(browser.stderr, /DevTools listening on (ws:\/\/\S+)/, 30000))[1];
const devtools = new URL(wsBrowser);
const targets = await (await fetch(`http://${devtools.host}/json/list`)).json();
const page = targets.find((t) => t.type === 'page');
if (!page) fail('no page target');

const ws = new WebSocket(page.webSocketDebuggerUrl);
await new Promise((r) => ws.addEventListener('open', r, { once: true }));
let nextId = 1;
const pending = new Map();
const consoleLines = [];
let onConsole = () => {};
ws.addEventListener('message', (ev) => {
  const msg = JSON.parse(ev.data);
  if (msg.id && pending.has(msg.id)) {
    pending.get(msg.id)(msg);
    pending.delete(msg.id);
  } else if (msg.method === 'Runtime.consoleAPICalled') {
    const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    consoleLines.push(text);
    onConsole(text);
  } else if (msg.method === 'Runtime.exceptionThrown') {
    consoleLines.push('exception: ' + JSON.stringify(msg.params.exceptionDetails.exception?.description));
  }
});
const send = (method, params = {}) => new Promise((resolve) => {
  const id = nextId++;
  pending.set(id, resolve);
  ws.send(JSON.stringify({ id, method, params }));
});
const evaluate = async (expr) => (await send('Runtime.evaluate', { expression: expr, returnByValue: true })).result?.result?.value;
await send('Runtime.enable');
await send('Page.enable');

// Loads `url` and waits for the run's end (STICKBOX_EXIT); returns the state dump and timings.
async function play(url, label) {
  consoleLines.length = 0;
  let dump = null;
  const done = new Promise((resolve) => {
    onConsole = (text) => {
      if (text.startsWith('STICKBOX_DUMP ')) dump = JSON.parse(text.slice('STICKBOX_DUMP '.length));
      if (text.startsWith('STICKBOX_EXIT ')) resolve(Number(text.slice('STICKBOX_EXIT '.length)));
    };
  });
  const started = Date.now();
  await send('Page.navigate', { url });
  const status = await Promise.race([done, new Promise((r) => setTimeout(() => r('timeout'), 90000))]);
  if (status === 'timeout') fail(`${label}: the run did not end\n` + consoleLines.join('\n'));
  if (status !== 0) fail(`${label}: exit status ${status}\n` + consoleLines.join('\n'));
  if (!dump) fail(`${label}: no state dump on the console\n` + consoleLines.join('\n'));
  if (process.env.STICKBOX_BROWSER_VERBOSE) console.log(consoleLines.filter((l) => !l.startsWith("STICKBOX_DUMP")).join("\n"), JSON.stringify(dump.settings));
  const firstFrameMs = await evaluate('Module.stickboxFirstFrameMs');
  const stats = await evaluate('Module.stickboxFrameStats');
  const shot = await send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(dir, `browser-${label}.png`), Buffer.from(shot.result.data, 'base64'));
  console.log(`${label}: ${stats.frames} frames in ${((Date.now() - started) / 1000).toFixed(1)} s, first frame ` +
    `${Math.round(firstFrameMs)} ms after navigation, engine ${stats.meanMs.toFixed(2)} ms a frame ` +
    `(worst ${stats.worstMs.toFixed(1)} ms), cash ${dump.settings?.cash}`);
  return dump;
}

// The same session the kill test plays: taps until the figure dies, then Next pays the gift.
let script = '';
for (let t = 0.5; t < 14; t += 0.2)
  script += `${t.toFixed(2)} pointer-down @Stick(Clone)/telo1\n${(t + 0.04).toFixed(2)} pointer-up @Stick(Clone)/telo1\n`;
script += '14.50 click @Canvas/GiftPanel/Next\n';
const q = (args, extra = '') => `${base}?args=${encodeURIComponent(args)}${extra}`;

const before = await play(q('--scene 0 --frames 30 --dump-state /tmp/dump.json'), 'menu');
const cash0 = Number(before.settings?.cash ?? 0);
const session = await play(q('--scene 1 --seed 3 --frames 960 --dump-state /tmp/dump.json',
  '&script=' + encodeURIComponent(script)), 'play');
const earned = Number(session.settings?.cash ?? 0) - cash0;
if (!(earned > 0)) fail(`the session earned no cash (cash ${cash0} before, ${session.settings?.cash} after)`);
// A fresh load: the cash comes back from the browser's storage.
const reload = await play(q('--scene 0 --frames 30 --dump-state /tmp/dump.json'), 'reload');
if (Number(reload.settings?.cash) !== cash0 + earned)
  fail(`after the reload the cash is ${reload.settings?.cash}, expected ${cash0 + earned}`);
console.log(`browser test: the session earned ${earned} cash and the reload kept it`);
console.log('3 passed, 0 failed');
ws.close();
cleanup();
process.exit(0);
