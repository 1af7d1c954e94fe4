// The browser build in headless Chromium (Debian's, driven through playwright-core; no browser is
// downloaded): the page loads, tap-to-start boots the game, the intro and main menu appear (the
// screenshot checked in regions), key presses start a game, a game over records a score, and the score
// is still there after a reload (IndexedDB). A page whose browser lacks WebGL 2 says so. Then what a
// browser does to a game: a phone (touch controls, played by touches to a game over), two tabs, a
// failing IndexedDB, a tab closed right after a change, no network after one visit, a lost WebGL
// context, a failed download, an old store; and the high-score screen shows the best of a score server
// on another port, named in config.json (so its answers must allow other origins). Replays both ways:
// games the desktop build records played by the page (?replay=), a game the page records played by the
// desktop build, and damaged files and bad names refused.
//
// Usage: node tools/web/test/browser_test.mjs [BUILD_DIR]   (BUILD_DIR defaults to build-web/)
// The score service check runs the desktop build's skarvers-server: build/skarvers-server, or
// SKARVERS_SERVER_BIN; the replay checks its skarvers: build/skarvers, or SKARVERS_DESKTOP_BIN.
// Screenshots and a figures line (load and start-up times, frame times at 1280x720) go to BUILD_DIR/test/.
import { chromium } from 'playwright-core';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { playReplay } from './replay_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || path.join(here, '..', '..', '..', 'build-web'));
const outDir = path.join(buildDir, 'test');
fs.mkdirSync(outDir, { recursive: true });
const chromiumPath = process.env.SKARVERS_CHROMIUM || '/usr/bin/chromium';
const gameOverSeconds = Number(process.env.SKARVERS_WEB_GAME_OVER_SECONDS || 300);

const results = [];
const figures = {};

// SKARVERS_WEB_ONLY=REGEX runs the checks whose names match (the first checks' desktop tab is shared).
const only = process.env.SKARVERS_WEB_ONLY ? new RegExp(process.env.SKARVERS_WEB_ONLY) : null;

async function check(name, body) {
  if (only && !only.test(name)) return;
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok - ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`not ok - ${name}: ${error.message}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '..', 'serve.py'), '--port', '0', buildDir], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/([\d.]+):(\d+)\//.exec(String(chunk));
      if (m) resolve({ server, url: `http://${m[1]}:${m[2]}/` });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

const stats = (page) => page.evaluate(() =>
  typeof Module === 'object' && Module._skarvers_web_frame_stats ? JSON.parse(UTF8ToString(Module._skarvers_web_frame_stats())) : {});

async function waitForScene(page, scene, seconds, whileWaiting) {
  const until = Date.now() + seconds * 1000;
  let last = {};
  while (Date.now() < until) {
    last = await stats(page);
    if (last.scene === scene) return last;
    if (whileWaiting) await whileWaiting();
    await page.waitForTimeout(100);
  }
  throw new Error(`no scene "${scene}" within ${seconds} s (at "${last.scene}", scenes ${JSON.stringify(last.scenes)})`);
}

// Mean brightness (0..255) and the share of lit pixels (any channel over 96) of each region of a
// screenshot, measured by the page itself: regions are fractions of the picture, [x, y, width, height].
async function regions(page, png, boxes) {
  return page.evaluate(async ({ data, boxes }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    return boxes.map(([x, y, w, h]) => {
      const px = g.getImageData(Math.round(x * image.width), Math.round(y * image.height),
                                Math.max(1, Math.round(w * image.width)), Math.max(1, Math.round(h * image.height))).data;
      let sum = 0, lit = 0;
      for (let i = 0; i < px.length; i += 4) {
        sum += (px[i] + px[i + 1] + px[i + 2]) / 3;
        if (Math.max(px[i], px[i + 1], px[i + 2]) > 96) lit++;
      }
      return { mean: sum / (px.length / 4), lit: lit / (px.length / 4) };
    });
  }, { data: png.toString('base64'), boxes });
}

async function shot(page, name) {
  const png = await page.screenshot();
  fs.writeFileSync(path.join(outDir, name + '.png'), png);
  return png;
}

// Starts the game on the tap-to-start screen; returns the milliseconds from navigation to that screen.
async function openAndStart(page, url) {
  await page.goto(url);
  await page.waitForSelector('#start:not([hidden])', { timeout: 120000 });
  const ready = await page.evaluate(() => Module.skarversReady);
  await page.keyboard.press('Enter');
  await waitForScene(page, 'intro2', 30);
  const firstFrame = await page.evaluate(() => Module.skarversFirstFrame - Module.skarversStarted);
  return { ready, firstFrame };
}

const { server, url } = await startServer();
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses its sandbox as root
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
const desktop = { viewport: { width: 1280, height: 720 } };
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const context = await browser.newContext(desktop);
const page = await context.newPage();
const problems = [];
function watch(p) {
  p.on('pageerror', (e) => problems.push(e.message));
  p.on('console', (m) => { if (m.type() === 'error' && !/favicon|Failed to load resource|net::ERR/.test(m.text())) problems.push(m.text()); });
}
watch(page);

// The intro: one press finishes the text, the next leaves it.
async function throughIntro(p) {
  await p.keyboard.press('Enter');
  await p.waitForTimeout(300);
  await p.keyboard.press('Enter');
  const s = await waitForScene(p, 'mainmenu', 20);
  await p.waitForTimeout(1500);  // the menu's fade-in, before it takes keys
  return s;
}

// Thrust and fire until the ships are gone.
async function playToGameOver(p) {
  await p.keyboard.down('Space');
  await p.keyboard.down('ControlLeft');
  const s = await waitForScene(p, 'highscores', gameOverSeconds);
  await p.keyboard.up('ControlLeft');
  await p.keyboard.up('Space');
  return s;
}

// The store's records as IndexedDB holds them.
const records = (p) => p.evaluate(() => new Promise((resolve, reject) => {
  const r = indexedDB.open('skarvers-store');
  r.onsuccess = () => {
    const q = r.result.transaction('prefs').objectStore('prefs').getAll();
    q.onsuccess = () => { const all = {}; for (const rec of q.result) all[rec.k] = rec.v; r.result.close(); resolve(all); };
    q.onerror = () => reject(q.error);
  };
  r.onerror = () => reject(r.error);
}));

let recorded = null;
try {
  await check('the page loads its data and offers tap-to-start; the tap boots into the intro', async () => {
    const t = await openAndStart(page, url);
    figures.load_to_tap_ms = Math.round(t.ready);
    figures.tap_to_first_frame_ms = Math.round(t.firstFrame);
    const menu = await throughIntro(page);
    expect(menu.scenes[0] === 'zeroscene' && menu.scenes.includes('intro2'), `scenes ${JSON.stringify(menu.scenes)}`);
    const audio = await page.evaluate(() => typeof AL === 'object' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none');
    figures.audio_after_tap = audio;
  });

  await check('the main menu fills the window: dark space with lit title, buttons and text', async () => {
    await page.waitForTimeout(1500);  // the menu's fade-in
    const png = await shot(page, 'mainmenu');
    const [whole, top, middle, corner] = await regions(page, png, [[0, 0, 1, 1], [0.25, 0, 0.5, 0.3], [0.3, 0.3, 0.4, 0.5], [0, 0, 0.05, 0.05]]);
    expect(whole.mean > 2 && whole.mean < 120, `whole picture mean ${whole.mean.toFixed(1)}: blank or washed out`);
    expect(top.lit > 0.002 || middle.lit > 0.002, `nothing lit in the menu's middle (${top.lit}, ${middle.lit})`);
    expect(corner.mean < 80, `the corner is not space-dark (${corner.mean.toFixed(1)})`);
    const s = await stats(page);
    expect(s.width === 1280 && s.height === 720, `drawable ${s.width}x${s.height}, not the window's 1280x720`);
    const late = await page.evaluate(() => Module.FS.analyzePath('/assets/Sounds/music/music_game1.ogg').exists &&
                                            Module.FS.analyzePath('/assets/Sounds/vocoder').exists);
    expect(late, 'the play music and voice lines, loaded after the first frame, are not there');
    figures.menu_frame_ms = s.frame_ms;
    figures.menu_interval_ms = s.interval_ms;
  });

  await check('Return plays: the start scene leads into a game', async () => {
    await page.keyboard.press('Enter');
    const s = await waitForScene(page, 'playing_micro', 20).catch(async () => stats(page));
    expect(s.scenes.includes('initgame'), `scenes ${JSON.stringify(s.scenes)}`);
    await page.waitForTimeout(3000);
    await shot(page, 'playing');
    const playing = await stats(page);
    figures.play_frame_ms = playing.frame_ms;
    figures.play_interval_ms = playing.interval_ms;
    figures.play_frames_per_second = null;
    const f0 = playing.frames;
    await page.waitForTimeout(2000);
    figures.play_frames_per_second = ((await stats(page)).frames - f0) / 2;
  });

  await check('thrusting and firing until the ships are gone ends in a game over with a score', async () => {
    const s = await playToGameOver(page);
    recorded = s;
    expect(s.games_over >= 1, `games_over ${s.games_over}`);
    expect(s.score > 0, `score ${s.score}`);
    await page.waitForTimeout(1000);
    await shot(page, 'highscores');
  });

  await check('the score and the statistics are still there after a reload (IndexedDB)', async () => {
    expect(recorded, 'no game over to check');
    await page.waitForTimeout(1500);  // what changed goes to IndexedDB twice a second
    await openAndStart(page, url);
    const s = await stats(page);
    expect(s.score === recorded.score, `score after the reload ${s.score}, before ${recorded.score}`);
    expect(JSON.stringify(s.all_time) === JSON.stringify(recorded.all_time),
           `statistics after the reload ${JSON.stringify(s.all_time)}, before ${JSON.stringify(recorded.all_time)}`);
    await throughIntro(page);
    await page.keyboard.press('KeyH');
    await waitForScene(page, 'highscores', 10);
    await page.waitForTimeout(1000);
    await shot(page, 'highscores-after-reload');
  });

  await check('without WebGL 2 the page says so instead of starting', async () => {
    const bare = await context.newPage();
    await bare.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : original.call(this, kind, ...rest); };
    });
    await bare.goto(url);
    const text = await bare.locator('#problem').innerText({ timeout: 10000 });
    expect(/WebGL 2/.test(text), `the message reads "${text}"`);
    expect(await bare.locator('#start').isHidden(), 'tap-to-start is offered anyway');
    await bare.close();
  });

  // A fresh tab of a fresh browser profile (no store, no offline copy), watched for script errors.
  async function freshPage(options) {
    const ctx = await browser.newContext(options || desktop);
    const p = await ctx.newPage();
    watch(p);
    await p.bringToFront();  // the game takes clicks only in the focused tab
    return { ctx, p };
  }
  async function until(what, seconds, test) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > end) throw new Error(`no ${what} within ${seconds} s`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  // The options screen's sound-level button at 1280x720: row 1 of the nine-row menu, left half.
  async function changeSoundLevel(p) {
    await p.keyboard.press('KeyO');
    await waitForScene(p, 'options', 10);
    await p.waitForTimeout(1500);  // the screen's fade-in
    const before = (await stats(p)).sfx;
    await p.mouse.move(555, 160);
    await p.mouse.down();
    await p.waitForTimeout(100);  // a press and a release in one frame would not be a click
    await p.mouse.up();
    return until('change of the sound level', 5, async () => { const s = await stats(p); return s.sfx !== before ? s : null; })
      .then((s) => s.sfx);  // 0 (off) is a level too
  }

  await check('a phone (390x844 at 3x, touch) starts with touch controls, turns and fires by touches, plays to a game over', async () => {
    const { ctx, p } = await freshPage(phone);
    try {
      await p.goto(url + '?start=initgame&view=basic');  // the top-down view: the analog circle steers
      await p.waitForSelector('#start:not([hidden])', { timeout: 120000 });
      await p.tap('#start');
      const s0 = await waitForScene(p, 'playing_micro', 30);
      expect(s0.touch === 1, `the game runs as touch ${s0.touch}`);
      expect(s0.width === 1170 && s0.height === 2532, `drawable ${s0.width}x${s0.height}`);
      const s1 = await until('on-screen controls', 10, async () => { const s = await stats(p); return s.touch_controls === 1 ? s : null; });
      await shot(p, 'phone-playing');
      // The analog circle fills the bottom-left square of 0.4 x 390 CSS pixels: a finger right of its
      // centre points the ship right (90 degrees); thrust and fire are the two bottom-right buttons.
      const cdp = await ctx.newCDPSession(p);
      const w = 390 / 4;
      const fingers = [{ x: 78 + 60, y: 844 - 78, id: 1 }, { x: 390 - 1.5 * w, y: 844 - w / 2, id: 2 }, { x: 390 - w / 2, y: 844 - w / 2, id: 3 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers });
      const s2 = await until('a turn to 90 and shots', 20, async () => {
        const s = await stats(p);
        return Math.abs(((s.ship_angle % 360) + 360) % 360 - 90) < 3 && s.this_game.shots_fired > s1.this_game.shots_fired ? s : null;
      });
      const s3 = await waitForScene(p, 'highscores', gameOverSeconds, async () => {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers });
      });
      await p.waitForTimeout(1000);
      await shot(p, 'phone-highscores');  // before the fingers lift: they rest on the screen's PLAY button
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      expect(s3.games_over >= 1 && s3.score >= 0, `games_over ${s3.games_over}`);
      figures.phone_shots_fired = s2.this_game.shots_fired;
      figures.phone_interval_ms = s2.interval_ms;
      await p.setViewportSize({ width: 844, height: 390 });
      await p.waitForTimeout(1500);
      await shot(p, 'phone-landscape-highscores');
    } finally {
      await ctx.close();
    }
  });

  await check('two tabs: the older finishes its game last, and both scores are in the table after a reload', async () => {
    const { ctx, p: older } = await freshPage();
    try {
      await openAndStart(older, url);
      await throughIntro(older);
      const newer = await ctx.newPage();
      watch(newer);
      await openAndStart(newer, url);
      await throughIntro(newer);
      await newer.bringToFront();
      await newer.keyboard.press('Enter');
      await waitForScene(newer, 'playing_micro', 20);
      const first = await playToGameOver(newer);
      await older.bringToFront();
      if ((await stats(older)).scene !== 'mainmenu') await throughIntro(older);  // an idle menu goes back to the intro
      await older.keyboard.press('Enter');
      await waitForScene(older, 'playing_micro', 20);
      const last = await playToGameOver(older);
      await older.waitForTimeout(1500);
      await newer.close();
      await openAndStart(older, url);
      const table = Object.entries(await records(older)).filter(([k]) => /-\d+$/.test(k)).map(([, v]) => v).join(' ');
      for (const score of [first.score, last.score]) expect(table.includes(String(score)), `score ${score} not in the table: ${table.slice(0, 300)}`);
      await throughIntro(older);
      await older.keyboard.press('KeyH');
      await waitForScene(older, 'highscores', 10);
      await older.waitForTimeout(1000);
      await shot(older, 'two-tabs-highscores');
    } finally {
      await ctx.close();
    }
  });

  await check('a failing IndexedDB write shows the store notice, and the change is saved once writes work', async () => {
    const { ctx, p } = await freshPage();
    try {
      await openAndStart(p, url);
      await throughIntro(p);
      await p.evaluate(() => {
        window.failWrites = true;
        const original = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
          if (mode === 'readwrite' && window.failWrites) throw new DOMException('injected failure', 'QuotaExceededError');
          return original.call(this, names, mode, ...rest);
        };
      });
      const level = await changeSoundLevel(p);
      await until('the store notice', 10, async () => (await stats(p)).store_notice === 3);
      await p.keyboard.press('Escape');
      await waitForScene(p, 'mainmenu', 10);
      await p.waitForTimeout(1000);
      await shot(p, 'store-notice');
      await p.evaluate(() => { window.failWrites = false; });
      await until('the notice to go', 15, async () => (await stats(p)).store_notice === 0);
      await openAndStart(p, url);
      const s = await stats(p);
      expect(s.sfx === level, `sound level after the reload ${s.sfx}, set ${level}`);
    } finally {
      await ctx.close();
    }
  });

  await check('a setting changed and the tab closed at once is kept on reopening', async () => {
    const { ctx, p } = await freshPage();
    try {
      await openAndStart(p, url);
      await throughIntro(p);
      // Only the page's going away may hand the change on: the twice-a-second saves are held back.
      await p.evaluate(() => {
        const store = Module.skarversStore, commit = store.commit.bind(store);
        let leaving = false;
        addEventListener('pagehide', () => { leaving = true; }, true);  // before the page's own listener
        store.commit = () => { if (leaving) commit(); };
      });
      const level = await changeSoundLevel(p);
      await p.waitForTimeout(1000);
      expect((await records(p))['DataBag_Settings/AudioSFX'] !== String(level), 'the change was written before the page went');
      await p.close({ runBeforeUnload: false });
      const again = await ctx.newPage();
      watch(again);
      await again.bringToFront();
      await openAndStart(again, url);
      const s = await stats(again);
      expect(s.sfx === level, `sound level on reopening ${s.sfx}, set ${level}`);
    } finally {
      await ctx.close();
    }
  });

  await check('after one visit the game starts without the network and reaches the main menu', async () => {
    const { ctx, p } = await freshPage();
    try {
      const cdp = await ctx.newCDPSession(p);
      await cdp.send('Network.enable');
      const fromNetwork = new Map();
      let bytes = 0;
      cdp.on('Network.responseReceived', (e) => fromNetwork.set(e.requestId, !e.response.fromServiceWorker && !e.response.fromDiskCache));
      cdp.on('Network.loadingFinished', (e) => { if (fromNetwork.get(e.requestId)) bytes += e.encodedDataLength; });
      await openAndStart(p, url);
      figures.first_visit_bytes = bytes;
      await throughIntro(p);
      await p.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((resolve) => {
        if (navigator.serviceWorker.controller) resolve();
        else navigator.serviceWorker.addEventListener('controllerchange', resolve);
      })));
      bytes = 0;
      await openAndStart(p, url);
      figures.repeat_visit_bytes = bytes;
      await ctx.setOffline(true);
      await openAndStart(p, url);
      await throughIntro(p);
      await shot(p, 'offline-mainmenu');
    } finally {
      await ctx.close();
    }
  });

  await check('a lost WebGL context comes back and play goes on', async () => {
    const { ctx, p } = await freshPage();
    try {
      await openAndStart(p, url);
      await throughIntro(p);
      await p.keyboard.press('Enter');
      await waitForScene(p, 'playing_micro', 20);
      await p.evaluate(() => {
        window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      await until('the loss to reach the game', 10, async () => (await stats(p)).context_losses === 1);
      await p.waitForTimeout(500);
      await p.evaluate(() => window.loseContext.restoreContext());
      const s0 = await until('the restore', 10, async () => { const s = await stats(p); return s.context_restores === 1 ? s : null; });
      await p.waitForTimeout(1500);
      const s1 = await stats(p);
      expect(s1.frames > s0.frames + 10, `frames ${s0.frames} -> ${s1.frames}`);
      const png = await shot(p, 'after-context-restore');
      const [whole] = await regions(p, png, [[0, 0, 1, 1]]);
      expect(whole.lit > 0.001, `the picture after the restore is black (${whole.lit})`);
    } finally {
      await ctx.close();
    }
  });

  await check('a failed .wasm download offers Retry with a plain message, and Retry loads the game', async () => {
    const { ctx, p } = await freshPage();
    try {
      let failures = 1;
      await p.route(/\.wasm$/, (route) => (failures-- > 0 ? route.abort('connectionfailed') : route.continue()));
      await p.goto(url);
      await p.waitForSelector('#retry:not([hidden])', { timeout: 60000 });
      const text = await p.locator('#problem-text').innerText();
      expect(/could not be downloaded/.test(text), `the message reads "${text}"`);
      const box = await p.locator('#problem-text').boundingBox();
      expect(Math.abs(box.x + box.width / 2 - 640) < 2 && Math.abs(box.y + box.height / 2 - 360) < 40, `the message is not centred: ${JSON.stringify(box)}`);
      await p.click('#retry');
      await p.waitForSelector('#start:not([hidden])', { timeout: 120000 });
    } finally {
      await ctx.close();
    }
  });

  await check('a store left by an earlier browser build (SQLite in IndexedDB) is taken on the first visit', async () => {
    const { ctx, p } = await freshPage();
    try {
      const file = path.join(outDir, 'legacy-prefs.sqlite3');
      fs.rmSync(file, { force: true });
      execFileSync('python3', ['-c', `import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute('CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, written INTEGER) WITHOUT ROWID')
c.executemany('INSERT INTO prefs VALUES (?, ?, 1)', [('CounterSet_AllTime_points_scored', 98765), ('DataBag_Settings/AudioSFX', '1')])
c.commit()`, file]);
      const bytes = [...fs.readFileSync(file)];
      await p.goto(url + 'config.json');  // the game's origin, before the game runs
      await p.evaluate((bytes) => new Promise((resolve, reject) => {
        const r = indexedDB.open('/data', 21);  // as emscripten's IDBFS made it
        r.onupgradeneeded = () => r.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
        r.onsuccess = () => {
          const tx = r.result.transaction('FILE_DATA', 'readwrite');
          tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(bytes) }, '/data/prefs.sqlite3');
          tx.oncomplete = () => { r.result.close(); resolve(); };
          tx.onerror = () => reject(tx.error);
        };
        r.onerror = () => reject(r.error);
      }), bytes);
      await openAndStart(p, url);
      const s = await stats(p);
      expect(s.sfx === 1 && s.all_time.points_scored === 98765, `sound level ${s.sfx}, points ${s.all_time.points_scored}`);
      await until('the taken keys in the new store', 10, async () => (await records(p)).CounterSet_AllTime_points_scored === '98765');
    } finally {
      await ctx.close();
    }
  });

  await check('the high-score screen shows the best score of a score server on another port (CORS)', async () => {
    const serverBin = process.env.SKARVERS_SERVER_BIN || path.join(here, '..', '..', '..', 'build', 'skarvers-server');
    expect(fs.existsSync(serverBin), `no score server at ${serverBin}: build the desktop target skarvers-server ` +
           '(cmake --build build --target skarvers-server) or set SKARVERS_SERVER_BIN');
    const port = await new Promise((resolve, reject) => {
      const probe = net.createServer().once('error', reject).listen(0, '127.0.0.1', () => {
        const { port } = probe.address();
        probe.close(() => resolve(port));
      });
    });
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skarvers-web-scores-'));
    const scores = spawn(serverBin, ['--db', `sqlite:${path.join(dir, 'scores.sqlite3')}`, '--listen', `127.0.0.1:${port}`,
                                     '--access-log', path.join(dir, 'access.log')], { stdio: ['ignore', 'ignore', 'inherit'] });
    const service = `http://127.0.0.1:${port}/`;
    const { ctx, p } = await freshPage({ ...desktop, serviceWorkers: 'block' });  // config.json from the route below
    try {
      await until('the score server', 10, async () => (await fetch(service + 'healthz').catch(() => null))?.ok);
      const bestScore = 54321, best = `Score:${bestScore} | Time:420 | Wave:9`;
      const gameid = 'org.skarvers.arcade-hszunnbasic';  // the package id and the arcade game's top-down table
      const posted = await fetch(service + 'logscore', { method: 'POST', body: new URLSearchParams(
        { gameid, platform: 'Linux(1x1x96)', builddate: '20231202-1240', userid: 'browser-test', appevent: best }) });
      expect(posted.ok, `the server answered the post ${posted.status}`);
      expect(await (await fetch(`${service}getbestx?gameid=${gameid}`)).text() === best, 'the server does not give back the posted best');
      expect(new URL(service).origin !== new URL(url).origin, 'the page and the score server share an origin');
      await p.route(/\/config\.json(\?|$)/, (route) => route.fulfill({ json: { 'score-service': service } }));
      await p.goto(url + '?view=basic&start=highscores');
      await p.waitForSelector('#start:not([hidden])', { timeout: 120000 });
      await p.keyboard.press('Enter');
      await waitForScene(p, 'highscores', 30);
      await until('the global best on the high-score screen', 15, async () => (await stats(p)).global_best === bestScore)
        .catch(async (e) => { throw new Error(`${e.message} (global_best ${(await stats(p)).global_best})`); });
      await p.waitForTimeout(1000);
      await shot(p, 'highscores-global-best');
    } finally {
      await ctx.close();
      scores.kill();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  // Replays: games the desktop build records (build/skarvers, or SKARVERS_DESKTOP_BIN), played by the page.
  const desktopBin = process.env.SKARVERS_DESKTOP_BIN || path.join(here, '..', '..', '..', 'build', 'skarvers');
  function desktopReplay(seconds, seed, extra = []) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skarvers-web-replay-'));
    try {
      const line = execFileSync(desktopBin, ['--headless', '--data-dir', dir, '--start', 'initgame', '--autopilot',
        '--seconds', String(seconds), '--seed', String(seed), '--summary', '--log-level', 'off', ...extra], { encoding: 'utf8' });
      const names = fs.readdirSync(path.join(dir, 'replays')).filter((n) => n.startsWith('game-'));
      expect(names.length === 1, `the desktop build kept ${names.length} replays`);
      return { bytes: fs.readFileSync(path.join(dir, 'replays', names[0])), score: JSON.parse(line).score };
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
  const replayCases = [  // [what, seconds, seed, desktop arguments, fast]
    ['a top-down arcade game, fast', 30, 5, ['--view', 'basic'], true],
    ['a chase-view campaign game, fast', 60, 3, ['--view', 'third', '--enable-campaign', '--game-mode', 'campaign'], true],
    ['a top-down game at the page\'s own pace', 6, 4, ['--view', 'basic'], false],
  ];
  await check('a replay the desktop build recorded plays in the page to the same end, fast or at its own pace', async () => {
    expect(fs.existsSync(desktopBin), `no desktop build at ${desktopBin}: build the target skarvers or set SKARVERS_DESKTOP_BIN`);
    for (const [what, seconds, seed, extra, fast] of replayCases) {
      const { bytes, score } = desktopReplay(seconds, seed, extra);
      const ctx = await browser.newContext(desktop);
      try {
        const started = Date.now();
        const { summary, refused, page: p } = await playReplay(ctx, url, bytes, { fast, onPage: watch, timeoutSeconds: 120 });
        const took = (Date.now() - started) / 1000;
        expect(summary, `${what}: no summary line (${refused})`);
        const r = summary.replay;
        expect(r.matches === true && r.first_difference_frame === -1,
               `${what}: the page's replay differs from the recording (${JSON.stringify(r)})`);
        expect(summary.score === score && r.recorded_score === score, `${what}: score ${summary.score}, the desktop's ${score}`);
        // Fast plays far quicker than the game lasted; the page's own pace takes the recorded time.
        if (fast) expect(took < seconds, `${what}: ${seconds} s of play took ${took.toFixed(1)} s`);
        else expect(took >= seconds, `${what}: ${seconds} s of play took only ${took.toFixed(1)} s`);
        expect(/played as it was recorded/.test(await p.textContent('#toast')), `${what}: the page does not say the replay ended`);
        if (fast) figures[`replay_fast_${seconds}s_seconds`] = Number(took.toFixed(1));
      } finally {
        await ctx.close();
      }
    }
  });

  await check('a game the page recorded plays in the desktop build to the same end', async () => {
    expect(fs.existsSync(desktopBin), `no desktop build at ${desktopBin}`);
    const { ctx, p } = await freshPage(desktop);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skarvers-web-recorded-'));
    try {
      await p.goto(`${url}?start=initgame&autopilot&seed=4&view=third`);
      await p.waitForSelector('#start:not([hidden])', { timeout: 120000 });
      await p.keyboard.press('Enter');
      // Some play with a score, then the page leaving keeps the game as a desktop quit does.
      const played = await until('score after 6 s of play', 60, async () => {
        const s = await stats(p);
        return s.scene && s.scene.startsWith('playing') && s.score > 0 && s.frames > 360 ? s : null;
      });
      const bytes = await p.evaluate(() => {
        Module._skarvers_web_page_leaving();
        const names = Module.FS.readdir('/store/replays').filter((n) => n.startsWith('game-'));
        return names.length === 1 ? Array.from(Module.FS.readFile('/store/replays/' + names[0])) : null;
      });
      expect(bytes, 'the page kept no replay of the game');
      const file = path.join(dir, 'browser.skrv');
      fs.writeFileSync(file, Buffer.from(bytes));
      const summary = JSON.parse(execFileSync(desktopBin, ['--headless', '--replay', file, '--summary', '--log-level', 'off'], { encoding: 'utf8' }));
      expect(summary.replay.matches === true && summary.replay.first_difference_frame === -1,
             `the desktop build's replay differs from the page's game (${JSON.stringify(summary.replay)})`);
      expect(summary.score >= played.score && summary.replay.recorded_score === summary.score,
             `the desktop build scored ${summary.score}, the page ${summary.replay.recorded_score}`);
    } finally {
      await ctx.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  await check('a damaged, truncated or foreign replay, a missing one and a bad name are refused in words, without a crash', async () => {
    expect(fs.existsSync(desktopBin), `no desktop build at ${desktopBin}`);
    const { bytes } = desktopReplay(5, 5);
    const flipped = Buffer.from(bytes);
    flipped[flipped.length >> 1] ^= 0x5a;
    const refusedCases = [  // [what, query name, bytes served (null: none), the page's words]
      ['a changed byte', 'game.skrv', flipped, /cannot be played/],
      ['a truncated file', 'game.skrv', bytes.subarray(0, bytes.length >> 1), /cannot be played/],
      ['a foreign file', 'game.skrv', Buffer.from('GIF89a not a replay at all'), /cannot be played/],
      ['an empty file', 'game.skrv', Buffer.alloc(0), /cannot be played/],
      ['no such file', 'missing.skrv', null, /could not be downloaded \(the server answered 404\)/],
      ['a path', '../game.skrv', null, /not a replay's file name/],
      ['a folder', 'replays/game.skrv', null, /not a replay's file name/],
      ['two dots', 'game..skrv', null, /not a replay's file name/],
    ];
    for (const [what, name, served, words] of refusedCases) {
      const ctx = await browser.newContext(desktop);
      try {
        const p = await ctx.newPage();
        const errors = [];
        p.on('pageerror', (e) => errors.push(e.message));
        const warnings = [];
        p.on('console', (m) => warnings.push(m.text()));
        const asked = [];
        await p.route((u) => new URL(u).pathname.endsWith('.skrv'), (route) => {
          asked.push(new URL(route.request().url()).pathname);
          return served ? route.fulfill({ status: 200, body: served }) : route.fulfill({ status: 404, body: 'no' });
        });
        await p.goto(`${url}?replay=${encodeURIComponent(name)}&fast=1`);
        await p.waitForSelector('#start:not([hidden]), #problem:not([hidden])', { timeout: 120000 });
        if (await p.isVisible('#start')) await p.keyboard.press('Enter');
        await p.waitForSelector('#problem:not([hidden])', { timeout: 30000 });
        const text = await p.textContent('#problem-text');
        expect(words.test(text), `${what}: the page says "${text}"`);
        expect(errors.length === 0, `${what}: script errors: ${errors.join(' | ')}`);
        if (served) {
          const lines = warnings.filter((w) => /cannot be played/.test(w));
          expect(lines.length === 1, `${what}: ${lines.length} console lines about it (${warnings.slice(-3).join(' | ')})`);
          expect(await p.evaluate(() => !Module.skarversReplaySummary), `${what}: a summary after all`);
        }
        if (/file name/.test(String(words))) expect(asked.length === 0, `${what}: the page asked for ${asked.join(', ')}`);
      } finally {
        await ctx.close();
      }
    }
  });

  await check('no script errors on the page', async () => {
    expect(problems.length === 0, problems.slice(0, 3).join(' | '));
  });
} finally {
  await browser.close();
  server.kill();
}

fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
console.log('figures: ' + JSON.stringify(figures));
const failed = results.filter((r) => !r.ok).length;
console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
