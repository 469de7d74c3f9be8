// Browser test of the web build: headless Chromium (Debian's `chromium`, or $CHROMIUM) loads the
// page from tools/serve-web.py as a phone does (390x844, pixel ratio 3, touch) and checks:
//   - the first visit: the bytes it transfers (at most 4 MB), the loading screen, then the game;
//     Chromium's installability check reports no errors (manifest, icons, offline worker);
//   - a scripted session that kills the figure and collects the gift; a reload keeps the cash;
//   - a later start transfers nothing but the worker's revalidation; with the server stopped the
//     page still starts and plays (the offline copy);
//   - sound: suspended before any gesture, running after a touch tap;
//   - a quick touch tap on the figure punches at about 13 frames a second;
//   - links (https only, through window.open), a hidden tab pauses, the pixel ratio is capped at 2
//     and the canvas follows the viewport;
//   - the engine's time per frame with 1,000 items against the native build's on this machine.
// Drives the browser over its DevTools protocol on a pipe (--remote-debugging-pipe), with nothing
// but Debian 12's own node (18): no WebSocket, no fetch.
//
//   node tests/web/browser_test.mjs build-web
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const dir = path.resolve(process.argv[2] || 'build-web');
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const children = [];
let profile = null;
function cleanup() {
  for (const c of children) try { c.kill('SIGTERM'); } catch (e) { /* gone */ }
  // The browser may still be writing its profile as it closes: a leftover in /tmp is no failure.
  if (profile) try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch (e) { /* left */ }
}
const fail = (msg) => { console.error('browser test: ' + msg); cleanup(); process.exit(1); };
setTimeout(() => fail('timed out after 240 s'), 240000).unref();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim(); } catch (e) { /* next */ }
  }
  return null;
}

// ---- the server: tools/serve-web.py, which says what it sent --------------------------------------
let server = null;
let sent = []; // {path, status, bytes} per answer since the last reset
async function startServer(port) {
  server = spawn('python3', ['-u', path.join(root, 'tools/serve-web.py'), dir, String(port)],
    { env: { ...process.env, STICKBOX_SERVE_LOG: '1' } });
  children.push(server);
  let text = '';
  return new Promise((resolve, reject) => {
    const t = setTimeout(() => reject(new Error('the server did not start')), 10000);
    server.stdout.on('data', (d) => {
      text += d;
      let nl;
      while ((nl = text.indexOf('\n')) >= 0) {
        const line = text.slice(0, nl);
        text = text.slice(nl + 1);
        const m = /^serving .* port (\d+)$/.exec(line);
        if (m) { clearTimeout(t); resolve(Number(m[1])); }
        const s = /^sent (\S+) (\d+) (\d+)$/.exec(line);
        if (s) sent.push({ path: s[1], status: Number(s[2]), bytes: Number(s[3]) });
      }
    });
  });
}
const port = await startServer(0);
const base = `http://127.0.0.1:${port}/stickbox.html`;
const bytesSent = () => sent.reduce((n, s) => n + s.bytes, 0);

// ---- the browser, over a pipe: JSON messages ended by NUL, fd 3 to it, fd 4 from it -------------
const chromium = findChromium();
if (!chromium) fail('chromium not found (install Debian\'s chromium, or set CHROMIUM)');
profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stickbox-chromium-'));
const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--window-size=390,844', '--remote-debugging-pipe',
  '--user-data-dir=' + profile, 'about:blank'];
// Chromium will not start as root with its sandbox; a normal user keeps it.
if (process.getuid?.() === 0) flags.unshift('--no-sandbox');
const browser = spawn(chromium, flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
children.push(browser);
let browserErr = '';
browser.stderr.on('data', (d) => { browserErr = (browserErr + d).slice(-4000); });
browser.on('exit', (code) => { if (!done) fail(`chromium ended (${code}):\n${browserErr}`); });
let done = false;
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];
let nextId = 1;
const pending = new Map();
const listeners = [];
let inbox = Buffer.alloc(0);
fromBrowser.on('data', (chunk) => {
  inbox = Buffer.concat([inbox, chunk]);
  let end;
  while ((end = inbox.indexOf(0)) >= 0) {
    const msg = JSON.parse(inbox.subarray(0, end).toString('utf8'));
    inbox = inbox.subarray(end + 1);
    if (msg.id && pending.has(msg.id)) {
      const { resolve, method } = pending.get(msg.id);
      pending.delete(msg.id);
      if (msg.error) resolve({ error: msg.error, method });
      else resolve(msg.result || {});
    } else {
      for (const l of listeners) l(msg);
    }
  }
});
function cdp(method, params = {}, sessionId = undefined) {
  return new Promise((resolve) => {
    const id = nextId++;
    pending.set(id, { resolve, method });
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    toBrowser.write(JSON.stringify(msg) + '\0');
  });
}

// Pages come and go (new tabs); the game's own is attached once and driven through its session.
const created = [];
listeners.push((msg) => {
  if (msg.method === 'Target.targetCreated' && msg.params.targetInfo.type === 'page') created.push(msg.params.targetInfo);
  if (msg.method === 'Target.targetInfoChanged') {
    const t = created.find((c) => c.targetId === msg.params.targetInfo.targetId);
    if (t) Object.assign(t, msg.params.targetInfo);
  }
});
await cdp('Target.setDiscoverTargets', { discover: true });
const targets = (await cdp('Target.getTargets')).targetInfos;
const pageTarget = targets.find((t) => t.type === 'page');
if (!pageTarget) fail('no page target');
const { sessionId } = await cdp('Target.attachToTarget', { targetId: pageTarget.targetId, flatten: true });
const send = (method, params = {}) => cdp(method, params, sessionId);

const consoleLines = [];
let onConsole = () => {};
listeners.push((msg) => {
  if (msg.sessionId !== sessionId) return;
  if (msg.method === 'Runtime.consoleAPICalled') {
    const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    consoleLines.push(text);
    onConsole(text);
  } else if (msg.method === 'Runtime.exceptionThrown') {
    consoleLines.push('exception: ' + JSON.stringify(msg.params.exceptionDetails.exception?.description ??
      msg.params.exceptionDetails.text));
  }
});
const evaluate = async (expr) => (await send('Runtime.evaluate', { expression: expr, returnByValue: true, awaitPromise: true })).result?.value;
await send('Runtime.enable');
await send('Page.enable');
// A phone: 390x844 CSS pixels at a pixel ratio of 3, touch only.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
await send('Emulation.setDeviceMetricsOverride', phone);
await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

async function until(expr, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    if (await evaluate(expr)) return;
    if (Date.now() > end) fail(`${what} (${expr})\n` + consoleLines.join('\n'));
    await sleep(50);
  }
}
const shot = async (name) => {
  const s = await send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(dir, name), Buffer.from(s.data, 'base64'));
};
let passed = 0;
const pass = (what) => { passed++; console.log('browser test: ' + what); };
const q = (args, extra = '') => `${base}?args=${encodeURIComponent(args)}${extra}`;
const firstFrame = 'typeof Module === "object" && Module.stickboxFirstFrameMs > 0';

// ---- the first visit ------------------------------------------------------------------------------
// Slowed to a phone's 20 Mbit/s, so the loading screen is there long enough to look at.
await send('Network.enable');
await send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 2.5e6, uploadThroughput: 1e6 });
sent = [];
await send('Page.navigate', { url: q('--scene 0') });
await until('!!document.getElementById("loading") && document.getElementById("bar").firstElementChild.style.width !== ""', 10000,
  'no loading screen');
await sleep(400);
const loadingState = await evaluate('JSON.stringify({ shown: getComputedStyle(document.getElementById("loading")).opacity, ' +
  'bar: document.getElementById("bar").firstElementChild.style.width, text: document.getElementById("status").textContent })');
await shot('browser-loading.png');
await until(firstFrame, 60000, 'the game did not start');
await until('getComputedStyle(document.getElementById("loading")).display === "none"', 3000, 'the loading screen stayed');
// The offline worker fills its cache once the game runs.
await until('navigator.serviceWorker.ready.then((r) => !!r.active)', 20000, 'the offline worker did not start');
await send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
const firstBytes = bytesSent();
const firstFrameMs = await evaluate('Module.stickboxFirstFrameMs');
if (firstBytes > 4e6) fail(`the first visit transferred ${firstBytes} bytes, more than 4 MB: ${JSON.stringify(sent)}`);
if (!sent.some((s) => s.path.startsWith('/stickbox.wasm'))) fail('the server log has no wasm: ' + JSON.stringify(sent));
pass(`first visit: ${(firstBytes / 1e6).toFixed(2)} MB transferred (${sent.length} answers), first frame ` +
  `${Math.round(firstFrameMs)} ms after navigation at 20 Mbit/s; loading screen ${JSON.stringify(loadingState)}`);
await shot('browser-first-screen.png');

// Installable: Chromium's own check of the page, its manifest, icons and worker.
// Chromium's check waits for the page to settle and now and then never answers: asked again on a
// fresh load, a few times.
let inst = null;
for (let attempt = 0; attempt < 4 && !inst; attempt++) {
  await send('Page.navigate', { url: q('--scene 0') });
  await until(firstFrame, 30000, 'the game did not start again');
  await sleep(500);
  inst = await Promise.race([send('Page.getInstallabilityErrors'), sleep(10000).then(() => null)]);
}
if (!inst) fail('Chromium\'s installability check did not answer');
if (inst.error) fail('Page.getInstallabilityErrors: ' + JSON.stringify(inst.error));
if (inst.installabilityErrors.length) fail('not installable: ' + JSON.stringify(inst.installabilityErrors));
const manifest = await send('Page.getAppManifest');
if (manifest.errors?.length) fail('manifest errors: ' + JSON.stringify(manifest.errors));
pass('installable: no errors from Chromium\'s installability check, the manifest parses without errors');

// ---- a scripted session and the saves -------------------------------------------------------------
// Loads `url` and waits for the run's end (STICKBOX_EXIT); returns the state dump.
async function play(url, label, script = null) {
  consoleLines.length = 0;
  let dump = null;
  const ended = new Promise((resolve) => {
    onConsole = (text) => {
      if (text.startsWith('STICKBOX_DUMP ')) dump = JSON.parse(text.slice('STICKBOX_DUMP '.length));
      if (text.startsWith('STICKBOX_EXIT ')) resolve(Number(text.slice('STICKBOX_EXIT '.length)));
    };
  });
  // A script of any length reaches the page by injection, not through the address.
  let injected = null;
  if (script !== null)
    injected = (await send('Page.addScriptToEvaluateOnNewDocument', { source: `window.stickboxScript = ${JSON.stringify(script)};` })).identifier;
  const started = Date.now();
  await send('Page.navigate', { url });
  const status = await Promise.race([ended, sleep(90000).then(() => 'timeout')]);
  if (injected) await send('Page.removeScriptToEvaluateOnNewDocument', { identifier: injected });
  if (status === 'timeout') fail(`${label}: the run did not end\n` + consoleLines.join('\n'));
  if (status !== 0) fail(`${label}: exit status ${status}\n` + consoleLines.join('\n'));
  if (!dump) fail(`${label}: no state dump on the console\n` + consoleLines.join('\n'));
  const stats = await evaluate('Module.stickboxFrameStats');
  await shot(`browser-${label}.png`);
  console.log(`${label}: ${stats.frames} frames in ${((Date.now() - started) / 1000).toFixed(1)} s, engine ` +
    `${stats.meanMs.toFixed(2)} ms a frame (worst ${stats.worstMs.toFixed(1)} ms), cash ${dump.settings?.cash}`);
  return { dump, stats };
}

// The same session the kill test plays: taps until the figure dies, then Next pays the gift; padded
// with comments past the old 64 KB limit of an address.
let script = '#'.repeat(100) + '\n';
script = script.repeat(700);
for (let t = 0.5; t < 14; t += 0.2)
  script += `${t.toFixed(2)} pointer-down @Stick(Clone)/telo1\n${(t + 0.04).toFixed(2)} pointer-up @Stick(Clone)/telo1\n`;
script += '14.50 click @Canvas/GiftPanel/Next\n';
const before = (await play(q('--scene 0 --frames 30 --dump-state /tmp/dump.json'), 'menu')).dump;
const cash0 = Number(before.settings?.cash ?? 0);
const session = (await play(q('--scene 1 --seed 3 --frames 960 --dump-state /tmp/dump.json'), 'play', script)).dump;
const earned = Number(session.settings?.cash ?? 0) - cash0;
if (!(earned > 0)) fail(`the session earned no cash (cash ${cash0} before, ${session.settings?.cash} after)`);
const reload = (await play(q('--scene 0 --frames 30 --dump-state /tmp/dump.json'), 'reload')).dump;
if (Number(reload.settings?.cash) !== cash0 + earned)
  fail(`after the reload the cash is ${reload.settings?.cash}, expected ${cash0 + earned}`);
pass(`a ${Math.round(script.length / 1024)} KB script earned ${earned} cash and the reload kept it`);

// ---- a sandbox shared as a link, opened in another page ------------------------------------------
// The saves panel's Share logs the link; the page opened at that link goes from the menu to the
// play scene, offers the shared sandbox and loads it.
const findComponent = (objects, type) => {
  for (const o of objects || []) {
    if (o.components && o.components[type]) return o.components[type];
    const inner = findComponent(o.children, type);
    if (inner) return inner;
  }
  return null;
};
await play(q('--scene 1 --seed 3 --frames 120 --dump-state /tmp/dump.json'), 'share',
  '0.50 click @SaveCanvas/Saves\n1.00 click @SavePanel/Share\n');
const linkLine = consoleLines.find((l) => l.includes('share-link '));
if (!linkLine) fail('no share-link in the log\n' + consoleLines.join('\n'));
const sharedLink = linkLine.slice(linkLine.indexOf('share-link ') + 'share-link '.length).trim();
const fragment = sharedLink.slice(sharedLink.indexOf('#'));
if (!sharedLink.startsWith(base) || !fragment.startsWith('#sandbox=')) fail('the link is not this page\'s: ' + sharedLink);
const openedShared = (await play(q('--scene 0 --frames 120 --dump-state /tmp/dump.json') + fragment, 'open-shared',
  '1.00 click @SaveCanvas/OpenShared\n')).dump;
if (openedShared.scene !== 1) fail('the shared link did not lead to the play scene\n' + consoleLines.join('\n'));
if (!consoleLines.some((l) => l.includes('shared sandbox on offer')) || consoleLines.some((l) => l.includes('refused')))
  fail('the shared sandbox was not offered\n' + consoleLines.join('\n'));
if (findComponent(openedShared.objects, 'SandboxShare')?.sharedOffered !== false)
  fail('the shared sandbox was not taken: ' + JSON.stringify(findComponent(openedShared.objects, 'SandboxShare')));
pass(`a sandbox shared as a ${sharedLink.length}-character link in one page was offered and loaded in another`);

// ---- 1,000 items: the engine's time per frame in the page against the native build's ------------
// The same saved sandbox (tools/make_sandbox.py) is continued in the page and in a headless native
// run on this machine, at the page's canvas size and density, both measuring every frame
// (--frame-times) from a second and a half after Continue, while the heap settles, to the end. The
// figure is the median frame, the page's over the native build's. The page's drawing is its WebGL
// calls (SwiftShader draws the pixels outside the engine's frame), the native one SDL's software
// renderer: both are printed with their parts.
const heavyFrames = 420;
const heavyFrom = 90;
const heavyDir = fs.mkdtempSync(path.join(os.tmpdir(), 'stickbox-heavy-'));
execFileSync('python3', [path.join(root, 'tools/make_sandbox.py'), path.join(heavyDir, 'sandbox.json'), '--items', '1000']);
const heavySandbox = fs.readFileSync(path.join(heavyDir, 'sandbox.json'), 'utf8');
const heavyScript = '0.30 click @SaveCanvas/Continue\n';
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[s.length >> 1] : NaN; };
const summary = (t) => {
  const part = (k) => t[k].slice(heavyFrom);
  const draw = part('draw');
  return { frames: part('total').length, total: median(part('total')), physics: median(part('physics')),
    draw: median(draw), undrawn: median(part('total').map((x, i) => x - draw[i])), worst: Math.max(...part('total')) };
};
const heavyArgs = `--scene 1 --seed 3 --frames ${heavyFrames} --settings /tmp/heavy/settings.db --frame-times /tmp/heavy/times.json`;
// The saved sandbox goes in before the start; the browser's own frame interval (its animation frames,
// which wait for SwiftShader's drawing of the last one) is sampled over the same frames.
const filesHook = (await send('Page.addScriptToEvaluateOnNewDocument', {
  source: `window.stickboxFiles = ${JSON.stringify({ '/tmp/heavy/settings.sandbox.json': heavySandbox })};
    window.stickboxIntervals = [];
    (function () {
      var last = 0;
      var tick = function (t) {
        var f = window.Module && Module.stickboxFrames;
        if (f > ${heavyFrom} && f < ${heavyFrames} && last) window.stickboxIntervals.push(t - last);
        last = t;
        if (!(f >= ${heavyFrames})) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    })();` })).identifier;
const profiling = process.env.STICKBOX_BROWSER_PROFILE;
if (profiling) { await send('Profiler.enable'); await send('Profiler.setSamplingInterval', { interval: 200 }); await send('Profiler.start'); }
const heavyDump = (await play(q(heavyArgs + ' --dump-state /tmp/dump.json'), 'heavy', heavyScript)).dump;
if (profiling) {
  const { profile } = await send('Profiler.stop');
  fs.writeFileSync(profiling, JSON.stringify(profile));
  console.log(`heavy: CPU profile of the page written to ${profiling}`);
}
await send('Page.removeScriptToEvaluateOnNewDocument', { identifier: filesHook });
const heavyItems = (heavyDump.objects || []).filter((o) => o.name?.endsWith('(Clone)') && !o.name.startsWith('Stick')).length;
if (heavyItems < 1000) fail(`the page continued ${heavyItems} items, not 1,000\n` + consoleLines.join('\n'));
const pageTimes = JSON.parse(await evaluate('FS.readFile("/tmp/heavy/times.json", { encoding: "utf8" })'));
const pageInterval = median(await evaluate('window.stickboxIntervals'));
// Kept beside the screenshots, frame by frame, for a closer look.
fs.writeFileSync(path.join(dir, 'browser-heavy-page.json'), JSON.stringify(pageTimes));
const screen = await evaluate('Module.stickboxScreen');
const dpi = heavyDump.screen?.dpi;

const native = process.env.STICKBOX_NATIVE || path.join(root, 'build', 'stickbox');
if (!fs.existsSync(native)) fail(`no native build at ${native} to measure against (build it, or set STICKBOX_NATIVE)`);
fs.writeFileSync(path.join(heavyDir, 'continue.txt'), heavyScript);
// The native run, from the same saved sandbox each time; `extra` adds options.
const runNative = (name, extra) => {
  fs.copyFileSync(path.join(heavyDir, 'sandbox.json'), path.join(heavyDir, 'settings.sandbox.json'));
  for (const f of fs.readdirSync(heavyDir)) if (f.startsWith('settings.db')) fs.rmSync(path.join(heavyDir, f));
  const args = ['--headless', '--scene', '1', '--seed', '3', '--frames', String(heavyFrames),
    '--settings', path.join(heavyDir, 'settings.db'), '--input', path.join(heavyDir, 'continue.txt'),
    '--window', `${screen.width}x${screen.height}`, '--dpi', String(dpi), ...extra,
    '--frame-times', path.join(heavyDir, name + '.json'), '--dump-state', path.join(heavyDir, name + '-dump.json')];
  try {
    execFileSync(native, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    fail(`the native run failed: ${native} ${args.join(' ')}\n${e.stderr || e.message}`);
  }
  fs.copyFileSync(path.join(heavyDir, name + '.json'), path.join(dir, `browser-heavy-${name}.json`));
  const items = JSON.parse(fs.readFileSync(path.join(heavyDir, name + '-dump.json'), 'utf8')).objects
    .filter((o) => o.name?.endsWith('(Clone)') && !o.name.startsWith('Stick')).length;
  if (items !== heavyItems) fail(`the native run continued ${items} items, the page ${heavyItems}`);
  return summary(JSON.parse(fs.readFileSync(path.join(heavyDir, name + '.json'), 'utf8')));
};
// Paced (--realtime) to the page's own frame rate: between its frames the machine does other work
// as it does between the page's, and a frame starts with caches as cold. A loop of frames run back to
// back, which keeps the heap in the cache, is printed beside it.
const pageRate = Math.max(1, Math.min(60, Math.round(1000 / pageInterval)));
const nat = runNative('native', ['--realtime', '--set', `targetFrameRate=${pageRate}`]);
const loop = runNative('native-loop', []);
fs.rmSync(heavyDir, { recursive: true, force: true });
const inPage = summary(pageTimes);
const ratio = inPage.total / nat.total;
const fmt = (s) => `${s.total.toFixed(2)} ms (physics ${s.physics.toFixed(2)}, drawing ${s.draw.toFixed(2)}, ` +
  `the rest ${(s.undrawn - s.physics).toFixed(2)}, worst ${s.worst.toFixed(1)})`;
console.log(`heavy: ${heavyItems} items at ${screen.width}x${screen.height}, median of frames ${heavyFrom}-${heavyFrames}: ` +
  `page ${fmt(inPage)}, the browser's frame interval ${pageInterval.toFixed(1)} ms; native at ${pageRate} frames a second ` +
  `${fmt(nat)}; native frames back to back ${fmt(loop)}`);
if (!(ratio <= 2)) fail(`with 1,000 items the page's frame takes ${ratio.toFixed(2)}x the native build's, more than 2x`);
pass(`1,000 items: the page's engine takes ${inPage.total.toFixed(2)} ms a frame, ${ratio.toFixed(2)}x the native ` +
  `build's ${nat.total.toFixed(2)} ms at the same ${pageRate} frames a second on this machine (without the drawing ` +
  `${(inPage.undrawn / nat.undrawn).toFixed(2)}x)`);

// ---- later starts: nothing but what changed; then none at all -----------------------------------
sent = [];
await send('Page.navigate', { url: q('--scene 0') });
await until(firstFrame, 30000, 'the game did not start from the offline copy');
await sleep(500);
const laterBytes = bytesSent();
const big = sent.filter((s) => s.bytes > 20000);
if (big.length) fail('a later start downloaded again: ' + JSON.stringify(sent));
pass(`a later start: ${laterBytes} bytes from the server (${sent.map((s) => s.path + ' ' + s.status).join(', ') || 'nothing'})`);

server.kill('SIGTERM');
await sleep(300);
const offline = (await play(q('--scene 1 --seed 3 --frames 120 --dump-state /tmp/dump.json'), 'offline')).dump;
if (offline.scene !== 1) fail('offline: the play scene did not run');
pass('offline: with the server stopped the page starts from the offline copy and plays 120 frames');

// ---- a live game: what a player does and what a browser does to a page --------------------------
consoleLines.length = 0;
onConsole = () => {};
await send('Page.navigate', { url: q('--scene 1 --log-level debug') });
await until(firstFrame + ' && !!Module.stickboxScreen', 30000, 'the live game did not start');

// Sound: suspended until a gesture; a touch tap (which Chromium does not count at touchstart) starts it.
await until('!!(Module.SDL2 && Module.SDL2.audioContext)', 10000, 'the game opened no audio');
await sleep(300);
const soundBefore = await evaluate('Module.SDL2.audioContext.state');
if (soundBefore === 'running') fail('sound was running before any tap');
// A tap as a phone reports it: each event stamped with the moment the finger went down or up, `holdMs`
// apart; the release reaches the page `deliverMs` after the press (later when the page is busy).
const touchTap = async (x, y, holdMs = 40, deliverMs = holdMs) => {
  const down = Date.now() / 1000;
  await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }], timestamp: down });
  await sleep(Math.max(0, deliverMs - (Date.now() / 1000 - down) * 1000));
  await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [], timestamp: down + holdMs / 1000 });
};
await touchTap(30, 420);
await until('Module.SDL2.audioContext.state === "running"', 5000, 'sound did not start on the first touch tap');
pass(`sound ${soundBefore} before the first touch tap, running after it`);

// Links, just after the tap: https opens a new tab through window.open; anything else is refused.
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
const refusals = consoleLines.filter((l) => l.includes('open-url refused'));
if (refusals.length !== 3) fail('expected three refusals in the log, got:\n' + consoleLines.join('\n'));
await cdp('Target.closeTarget', { targetId: opened[0].targetId });
await cdp('Target.activateTarget', { targetId: pageTarget.targetId });
await until('document.visibilityState === "visible" && Module.stickboxPaused === false', 5000,
  'the game did not come back after the link');
pass('the https link opened one tab through window.open; http:, javascript: and file: were refused in the log');

// A hidden tab pauses the game as a lost focus does; shown again, it goes on.
const other = await cdp('Target.createTarget', { url: 'about:blank' });
await until('document.visibilityState === "hidden"', 5000, 'a new tab did not hide the page');
await until('Module.stickboxPaused === true', 2000, 'the hidden page did not pause the game');
if (!consoleLines.some((l) => l.includes('the page is hidden'))) fail('no log line for the hidden page');
await cdp('Target.activateTarget', { targetId: pageTarget.targetId });
await until('document.visibilityState === "visible"', 5000, 'the page was not shown again');
await until('Module.stickboxPaused === false', 2000, 'the game stayed paused when the page came back');
await cdp('Target.closeTarget', { targetId: other.targetId });
pass('hidden: paused; shown again: playing');

// The pixel ratio: 3 on this phone, capped at 2 (maxPixelRatio lifts it); the canvas follows the
// viewport and a resize, and the game draws at the canvas's backing size.
const sizes = 'JSON.stringify({ w: Module.canvas.width, h: Module.canvas.height, cssW: Module.canvas.clientWidth, ' +
  'cssH: Module.canvas.clientHeight, game: Module.stickboxScreen })';
for (const [w, h] of [[390, 844], [844, 390]]) {
  await send('Emulation.setDeviceMetricsOverride', { ...phone, width: w, height: h });
  await until(`Module.canvas.width === ${2 * w} && Module.canvas.height === ${2 * h} && Module.stickboxScreen.width === ${2 * w}`,
    5000, `the canvas did not follow ${w}x${h} at ratio 3 capped at 2: ` + (await evaluate(sizes)));
  const got = JSON.parse(await evaluate(sizes));
  if (got.cssW !== w || got.cssH !== h) fail(`at ${w}x${h}: ${JSON.stringify(got)}`);
}
await send('Emulation.setDeviceMetricsOverride', phone);
await send('Page.navigate', { url: q('--scene 0', '&maxPixelRatio=3') });
await until(firstFrame + ` && Module.canvas.width === ${3 * phone.width}`, 30000, 'maxPixelRatio=3 did not lift the cap: ' +
  (await evaluate(sizes)));
pass('ratio 3 draws at 2 (780x1688 for 390x844, then 1688x780 turned), maxPixelRatio=3 lifts it to 1170x2532');

// A quick touch tap on the figure at about 13 frames a second punches: the page's frames are held
// back to one every 77 ms, the tap lasts 60 ms and may span two of them. Its release reaches the
// page 150 ms after its press, as on a phone whose page was busy (or a loaded test machine): the
// game measures the tap by the events' own times, not by when the page handled them.
const slow = (await send('Page.addScriptToEvaluateOnNewDocument', { source:
  'window.requestAnimationFrame = ((raf) => (cb) => setTimeout(() => raf(cb), 62))(window.requestAnimationFrame.bind(window));' })).identifier;
consoleLines.length = 0;
let slowDump = null;
const slowEnded = new Promise((resolve) => {
  onConsole = (text) => {
    if (text.startsWith('STICKBOX_DUMP ')) slowDump = JSON.parse(text.slice('STICKBOX_DUMP '.length));
    if (text.startsWith('STICKBOX_EXIT ')) resolve(Number(text.slice('STICKBOX_EXIT '.length)));
  };
});
await send('Page.navigate', { url: q('--scene 1 --seed 3 --frames 30 --dump-state /tmp/dump.json') });
await until(firstFrame + ' && Module.stickboxFrames >= 14', 30000, 'the slow game did not start');
// Where the figure's body is on screen, by the game's own camera.
const at = await evaluate('Module.stickboxScreenOf("Stick(Clone)/telo1")');
if (!at) fail('the page cannot tell where the figure is');
await touchTap(at.x, at.y, 60, 150);
const status13 = await Promise.race([slowEnded, sleep(30000).then(() => 'timeout')]);
await send('Page.removeScriptToEvaluateOnNewDocument', { identifier: slow });
if (status13 !== 0) fail('the slow run did not end: ' + status13 + '\n' + consoleLines.join('\n'));
const slowStats = await evaluate('Module.stickboxFrameStats');
const slowMs = await evaluate('(performance.now() - Module.stickboxFirstFrameMs) / Module.stickboxFrameStats.frames');
const stick = slowDump.objects.find((o) => o.name === 'Stick(Clone)')?.components?.Stick;
if (!stick?.hitPointKnown) fail(`the tap at ${JSON.stringify(at)} did not punch at ${(1000 / slowMs).toFixed(1)} frames a second: ` +
  JSON.stringify(stick) + '\n' + consoleLines.join('\n'));
pass(`a 60 ms touch tap on the figure, its release delivered 150 ms after its press, punched at ` +
  `${(1000 / slowMs).toFixed(1)} frames a second (health ${stick.health})`);

console.log(`${passed} passed, 0 failed`);
done = true;
cleanup();
process.exit(0);
