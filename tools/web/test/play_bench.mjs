// Frame intervals of the browser build over a minute of the autopilot's play, on a 1280x720 desktop
// and on the phone context (390x844 at 3x, touch), and the CPU time of each scene's first frame
// (the start-up hitches). Prints one JSON line per context.
//
// Usage: node tools/web/test/play_bench.mjs [BUILD_DIR] [SECONDS]   (default build-web/, 60)
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || path.join(here, '..', '..', '..', 'build-web'));
const seconds = Number(process.argv[3] || 60);
const server = spawn('python3', [path.join(here, '..', 'serve.py'), '--port', '0', buildDir], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.on('data', (c) => { const m = /(http:\/\/[\d.:]+\/)/.exec(String(c)); if (m) resolve(m[1]); }));
const args = ['--headless=new', '--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: process.env.SKARVERS_CHROMIUM || '/usr/bin/chromium', headless: true, args });
const contexts = {
  desktop_1280x720: { viewport: { width: 1280, height: 720 } },
  phone_390x844_3x: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};
for (const [name, options] of Object.entries(contexts)) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.goto(url + '?start=initgame&autopilot&seed=1');
  await page.waitForSelector('#start:not([hidden])', { timeout: 120000 });
  await page.locator('#start').click();
  await page.waitForTimeout(seconds * 1000);
  const s = await page.evaluate(() => JSON.parse(UTF8ToString(Module._skarvers_web_frame_stats())));
  console.log(JSON.stringify({ context: name, seconds, scene: s.scene, frames: s.frames, interval_ms: s.interval_ms,
    frame_ms: s.frame_ms, scene_first_frame_ms: s.scene_first_frame_ms, score: s.score }));
  await context.close();
}
await browser.close();
server.kill();
