// The browser build in headless Chromium (Debian's, driven through playwright-core; no browser is
// downloaded): the page loads, tap-to-start boots the game, the intro and main menu appear (the
// screenshot checked in regions), key presses start a game, a game over records a score, and the score
// is still there after a reload (IndexedDB). A page whose browser lacks WebGL 2 says so.
//
// Usage: node tools/web/test/browser_test.mjs [BUILD_DIR]   (BUILD_DIR defaults to build-web/)
// Screenshots and a figures line (load and start-up times, frame times at 1280x720) go to BUILD_DIR/test/.
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || path.join(here, '..', '..', '..', 'build-web'));
const outDir = path.join(buildDir, 'test');
fs.mkdirSync(outDir, { recursive: true });
const chromiumPath = process.env.SKARVERS_CHROMIUM || '/usr/bin/chromium';
const gameOverSeconds = Number(process.env.SKARVERS_WEB_GAME_OVER_SECONDS || 300);

const results = [];
const figures = {};

async function check(name, body) {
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
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'skarvers-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses its sandbox as root
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath: chromiumPath, headless: true, args, viewport: { width: 1280, height: 720 } });
const page = context.pages()[0] || await context.newPage();
const problems = [];
page.on('pageerror', (e) => problems.push(e.message));
page.on('console', (m) => { if (m.type() === 'error' && !/favicon/.test(m.text())) problems.push(m.text()); });

let recorded = null;
try {
  await check('the page loads its data and offers tap-to-start; the tap boots into the intro', async () => {
    const t = await openAndStart(page, url);
    figures.load_to_tap_ms = Math.round(t.ready);
    figures.tap_to_first_frame_ms = Math.round(t.firstFrame);
    const menu = await (async () => {
      await page.keyboard.press('Enter');  // the intro: one press finishes the text, the next leaves it
      await page.waitForTimeout(300);
      await page.keyboard.press('Enter');
      return waitForScene(page, 'mainmenu', 20);
    })();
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
    await page.keyboard.down('Space');        // thrust: the ship soon meets a rock
    await page.keyboard.down('ControlLeft');  // fire
    const s = await waitForScene(page, 'highscores', gameOverSeconds);
    await page.keyboard.up('ControlLeft');
    await page.keyboard.up('Space');
    recorded = s;
    console.log('store files: ' + JSON.stringify(await page.evaluate(() => Module.FS.readdir('/data').map((f) => [f, f.startsWith('.') ? 0 : Module.FS.stat('/data/' + f).size]))));
    expect(s.games_over >= 1, `games_over ${s.games_over}`);
    expect(s.score > 0, `score ${s.score}`);
    await page.waitForTimeout(1000);
    await shot(page, 'highscores');
  });

  await check('the score and the statistics are still there after a reload (IndexedDB)', async () => {
    expect(recorded, 'no game over to check');
    await page.waitForTimeout(1500);  // the store is copied to IndexedDB twice a second
    await openAndStart(page, url);
    const s = await stats(page);
    console.log('store files after reload: ' + JSON.stringify(await page.evaluate(() => Module.FS.readdir('/data').map((f) => [f, f.startsWith('.') ? 0 : Module.FS.stat('/data/' + f).size]))));
    expect(s.score === recorded.score, `score after the reload ${s.score}, before ${recorded.score}`);
    expect(JSON.stringify(s.all_time) === JSON.stringify(recorded.all_time),
           `statistics after the reload ${JSON.stringify(s.all_time)}, before ${JSON.stringify(recorded.all_time)}`);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    await page.keyboard.press('Enter');
    await waitForScene(page, 'mainmenu', 20);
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

  await check('no script errors on the page', async () => {
    expect(problems.length === 0, problems.slice(0, 3).join(' | '));
  });
} finally {
  await context.close();
  server.kill();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}

fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
console.log('figures: ' + JSON.stringify(figures));
const failed = results.filter((r) => !r.ok).length;
console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
