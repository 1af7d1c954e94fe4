// The browser build's half of tools/web/replay_agreement.sh.
//   record: the autopilot plays SECONDS of a seeded game in the browser build (VIEW basic or third, MODE
//           arcade or campaign); then the page is told it is leaving, which keeps the game's replay as a
//           desktop quit does, and the file is read from the page's file system into OUT_FILE.
//   play:   the browser build plays each FILE (?replay=, fast) and prints its summary's "replay" object.
//
// Usage: node tools/web/test/replay_agreement.mjs record BUILD_DIR OUT_FILE [SECONDS=60] [SEED=5] [VIEW=basic] [MODE=arcade]
//        node tools/web/test/replay_agreement.mjs play BUILD_DIR FILE...
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { playReplay } from './replay_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [mode, buildArg, fileArg, secondsArg, seedArg, viewArg, gameArg] = process.argv.slice(2);  // play: FILE...
if (!['record', 'play'].includes(mode) || !buildArg || !fileArg) {
  console.error('usage: replay_agreement.mjs record BUILD_DIR OUT_FILE [SECONDS] [SEED] [VIEW] [MODE] | play BUILD_DIR FILE...');
  process.exit(2);
}
const buildDir = path.resolve(buildArg);
const file = path.resolve(fileArg);
const seconds = Number(secondsArg || 60);
const seed = Number(seedArg || 5);
const view = viewArg || 'basic';
const campaign = (gameArg || 'arcade') === 'campaign';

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

const { server, url } = await startServer();
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'skarvers-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath: process.env.SKARVERS_CHROMIUM || '/usr/bin/chromium', headless: true, args, viewport: { width: 1280, height: 720 },
  // The page's route serves the replay; a service worker's requests would pass it by.
  serviceWorkers: 'block' });
let status = 1;
try {
  if (mode === 'play') {
    // One line per file (several files: each prefixed with its name); 0 when every one was played.
    const files = [fileArg, ...process.argv.slice(5)].map((f) => path.resolve(f));
    status = 0;
    for (const f of files) {
      const name = path.basename(f).replace(/[^A-Za-z0-9._-]/g, '_');
      const { summary, line, refused, page } = await playReplay(context, url, fs.readFileSync(f), { name });
      await page.close();
      const prefix = files.length > 1 ? `${f}: ` : '';
      if (summary) {
        console.log(prefix + /"replay": \{.*/.exec(line)[0]);
      } else {
        console.log(`${prefix}the browser played no replay: ${refused || 'no summary'}`);
        status = 1;
      }
    }
  } else {
    const page = context.pages()[0] || await context.newPage();
    const game = campaign ? '&enable-campaign&game-mode=campaign' : '';
    await page.goto(`${url}?start=initgame&autopilot&seed=${seed}&view=${view}${game}`);
    await page.waitForSelector('#start:not([hidden])', { timeout: 120000 });
    await page.keyboard.press('Enter');
    await page.waitForTimeout(seconds * 1000);
    const bytes = await page.evaluate(() => {
      Module._skarvers_web_page_leaving();
      let names = [];
      try {
        names = Module.FS.readdir('/store/replays').filter((n) => n.startsWith('game-'));
      } catch (e) {
        return null;  // no game was kept: none ended or scored
      }
      if (names.length === 0) return null;
      const data = Module.FS.readFile('/store/replays/' + names[names.length - 1]);
      let text = '';
      for (const b of data) text += String.fromCharCode(b);
      return btoa(text);
    });
    if (bytes) {
      fs.writeFileSync(file, Buffer.from(bytes, 'base64'));
      console.log(`browser replay: ${file}`);
      status = 0;
    } else {
      console.log('the browser kept no replay');
    }
  }
} finally {
  await context.close();
  server.kill();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
process.exit(status);
