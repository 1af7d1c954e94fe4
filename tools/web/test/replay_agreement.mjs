// Records a game in the browser build and writes its replay to a file, for the desktop build to play
// again (tools/web/replay_agreement.sh). The autopilot plays SECONDS of a seeded game; then the page is
// told it is leaving, which keeps the game's replay as a desktop quit does, and the file is read from
// the page's file system.
//
// Usage: node tools/web/test/replay_agreement.mjs BUILD_DIR OUT_FILE [SECONDS=60] [SEED=5]
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2]);
const outFile = path.resolve(process.argv[3]);
const seconds = Number(process.argv[4] || 60);
const seed = Number(process.argv[5] || 5);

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
  executablePath: process.env.SKARVERS_CHROMIUM || '/usr/bin/chromium', headless: true, args, viewport: { width: 1280, height: 720 } });
let status = 1;
try {
  const page = context.pages()[0] || await context.newPage();
  await page.goto(`${url}?start=initgame&autopilot&seed=${seed}&view=basic`);
  await page.waitForSelector('#start:not([hidden])', { timeout: 120000 });
  await page.keyboard.press('Enter');
  await page.waitForTimeout(seconds * 1000);
  const file = await page.evaluate(() => {
    Module._skarvers_web_page_leaving();
    const names = Module.FS.readdir('/data/replays').filter((n) => n.startsWith('game-'));
    if (names.length === 0) return null;
    const bytes = Module.FS.readFile('/data/replays/' + names[names.length - 1]);
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  });
  if (file) {
    fs.writeFileSync(outFile, Buffer.from(file, 'base64'));
    console.log(`browser replay: ${outFile}`);
    status = 0;
  } else {
    console.log('the browser kept no replay');
  }
} finally {
  await context.close();
  server.kill();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
process.exit(status);
