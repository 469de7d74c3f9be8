// Browser test of the web build: headless Chromium (Debian's `chromium`, or $CHROMIUM) loads the
// served page, plays a scripted session that kills the figure and collects the gift, reads the state
// dump back from the console, then loads the page again and checks that the cash was kept. Then, in
// a live game: sound starts on the first tap and not before; a link opens through window.open after
// the tap, https only; a hidden tab pauses the game and showing it again resumes it; the canvas
// follows the device pixel ratio and a resize, and the game draws at the canvas's backing size.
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
  '--disable-component-update', '--disable-sync',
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

// ---- a live game: what a player does and what a browser does to a page --------------------------
// The browser's own connection, for tabs: a new tab hides this one, activating it shows it again.
const wsb = new WebSocket(wsBrowser);
await new Promise((r) => wsb.addEventListener('open', r, { once: true }));
const bpending = new Map();
const created = [];
wsb.addEventListener('message', (ev) => {
  const msg = JSON.parse(ev.data);
  if (msg.id && bpending.has(msg.id)) { bpending.get(msg.id)(msg); bpending.delete(msg.id); }
  if (msg.method === 'Target.targetCreated' && msg.params.targetInfo.type === 'page')
    created.push(msg.params.targetInfo);
  if (msg.method === 'Target.targetInfoChanged') {
    const t = created.find((c) => c.targetId === msg.params.targetInfo.targetId);
    if (t) Object.assign(t, msg.params.targetInfo);
  }
});
const bsend = (method, params = {}) => new Promise((resolve) => {
  const id = nextId++;
  bpending.set(id, resolve);
  wsb.send(JSON.stringify({ id, method, params }));
});
await bsend('Target.setDiscoverTargets', { discover: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Polls `expr` in the page until it is true, for up to `ms`.
async function until(expr, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    if (await evaluate(expr)) return;
    if (Date.now() > end) fail(`${what} (${expr})\n` + consoleLines.join('\n'));
    await sleep(50);
  }
}
const checks = [];
const pass = (what) => { checks.push(what); console.log('live: ' + what); };

consoleLines.length = 0;
onConsole = () => {};
await send('Page.navigate', { url: q('--scene 1 --log-level debug') });
await until('typeof Module === "object" && Module.stickboxFirstFrameMs > 0 && !!Module.stickboxScreen', 30000,
  'the live game did not start');

// Sound: the page may make its AudioContext at once, but it plays only after a tap.
await until('!!(Module.SDL2 && Module.SDL2.audioContext)', 10000, 'the game opened no audio');
await sleep(300);
const soundBefore = await evaluate('Module.SDL2.audioContext.state');
if (soundBefore === 'running') fail('sound was running before any tap');
const tapAt = async (x, y) => {
  await send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
  await send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
};
await tapAt(30, 640);
await until('Module.SDL2.audioContext.state === "running"', 5000, 'sound did not start on the first tap');
pass(`sound ${soundBefore} before the first tap, running after it`);

// Links, just after the tap (the browser lets a page open a window only then): https opens a new
// tab through window.open; anything else is refused, with the reason in the log.
const link = 'https://stickbox.example/games/rocket-cart';
const pagesBefore = created.length;
if (!(await evaluate(`Module.stickboxOpenUrl(${JSON.stringify(link)})`)))
  fail('the https link was not opened\n' + consoleLines.join('\n'));
for (const bad of ['http://stickbox.example/games/rocket-cart', 'javascript:alert(1)', 'file:///etc/passwd'])
  if (await evaluate(`Module.stickboxOpenUrl(${JSON.stringify(bad)})`)) fail(`the link ${bad} was opened`);
const deadline = Date.now() + 5000;
while (created.length === pagesBefore && Date.now() < deadline) await sleep(50);
const opened = created.slice(pagesBefore);
if (opened.length !== 1) fail(`the links opened ${opened.length} tabs, expected 1: ${JSON.stringify(opened)}`);
await sleep(300);
if (opened[0].url && opened[0].url !== 'about:blank' && !opened[0].url.startsWith(link))
  fail(`the new tab shows ${opened[0].url}, not ${link}`);
const refusals = consoleLines.filter((l) => l.includes('open-url refused'));
if (refusals.length !== 3) fail('expected three refusals in the log, got:\n' + consoleLines.join('\n'));
await bsend('Target.closeTarget', { targetId: opened[0].targetId });
await bsend('Target.activateTarget', { targetId: page.id });
await until('document.visibilityState === "visible" && Module.stickboxPaused === false', 5000,
  'the game did not come back after the link');
pass('the https link opened one tab through window.open; http:, javascript: and file: were refused in the log');

// A hidden tab: the game pauses as on a lost focus (no frames come meanwhile); shown again, it goes on.
const other = await bsend('Target.createTarget', { url: 'about:blank' });
await until('document.visibilityState === "hidden"', 5000, 'a new tab did not hide the page');
await until('Module.stickboxPaused === true', 2000, 'the hidden page did not pause the game');
if (!consoleLines.some((l) => l.includes('the page is hidden'))) fail('no log line for the hidden page');
await bsend('Target.activateTarget', { targetId: page.id });
await until('document.visibilityState === "visible"', 5000, 'the page was not shown again');
await until('Module.stickboxPaused === false', 2000, 'the game stayed paused when the page came back');
await bsend('Target.closeTarget', { targetId: other.result.targetId });
pass('hidden: paused; shown again: playing');

// The device pixel ratio and a resize: the canvas's backing store follows both, and so does the
// size the game draws at.
const sizes = 'JSON.stringify({ dpr: devicePixelRatio, w: Module.canvas.width, h: Module.canvas.height, ' +
  'cssW: Module.canvas.clientWidth, cssH: Module.canvas.clientHeight, game: Module.stickboxScreen })';
for (const [w, h] of [[720, 1280], [1000, 600]]) {
  await send('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: 2, mobile: false });
  await until(`Module.canvas.width === ${2 * w} && Module.stickboxScreen.width === ${2 * w} && ` +
    `Module.stickboxScreen.height === ${2 * h}`, 5000, `the canvas did not follow ${w}x${h} at ratio 2: ` + (await evaluate(sizes)));
  const got = JSON.parse(await evaluate(sizes));
  if (got.dpr !== 2 || got.cssW !== w || got.cssH !== h || got.h !== 2 * h)
    fail(`at ${w}x${h}, ratio 2: ${JSON.stringify(got)}`);
}
await sleep(300);
const liveShot = await send('Page.captureScreenshot', { format: 'png' });
fs.writeFileSync(path.join(dir, 'browser-live.png'), Buffer.from(liveShot.result.data, 'base64'));
pass('ratio 2: the canvas backs 1440x2560 for 720x1280 CSS pixels, then 2000x1200 for 1000x600, ' +
  'and the game draws at that size');
await send('Emulation.clearDeviceMetricsOverride');
wsb.close();
console.log(`${3 + checks.length} passed, 0 failed`);
ws.close();
cleanup();
process.exit(0);
