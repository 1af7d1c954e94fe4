// Start-up over a slow link: a fresh profile loads the page through Chromium's network emulation
// (default 10 Mbit/s down, 40 ms latency), taps to start and waits for the first frame; then a second
// visit counts what still comes from the network. Prints one JSON line.
//
// Usage: node tools/web/test/load_bench.mjs [BUILD_DIR] [MBIT] [LATENCY_MS]
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || path.join(here, '..', '..', '..', 'build-web'));
const mbit = Number(process.argv[3] || 10), latency = Number(process.argv[4] || 40);
const server = spawn('python3', [path.join(here, '..', 'serve.py'), '--port', '0', buildDir], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.on('data', (c) => { const m = /(http:\/\/[\d.:]+\/)/.exec(String(c)); if (m) resolve(m[1]); }));
const args = ['--headless=new', '--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: process.env.SKARVERS_CHROMIUM || '/usr/bin/chromium', headless: true, args });
const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send('Network.enable');
const net = new Map();
let bytes = 0, firstFrameBytes = null;
cdp.on('Network.responseReceived', (e) => net.set(e.requestId, !e.response.fromServiceWorker && !e.response.fromDiskCache));
cdp.on('Network.loadingFinished', (e) => { if (net.get(e.requestId)) bytes += e.encodedDataLength; });
await cdp.send('Network.emulateNetworkConditions', { offline: false, latency, downloadThroughput: mbit * 1e6 / 8, uploadThroughput: mbit * 1e6 / 8 });
const t0 = Date.now();
await page.goto(url);
await page.waitForSelector('#start:not([hidden])', { timeout: 120000 });
const ready = Date.now() - t0;
await page.keyboard.press('Enter');
await page.waitForFunction(() => Module.skarversFirstFrame > 0, null, { timeout: 60000 });
const tap = await page.evaluate(() => Module.skarversFirstFrame - Module.skarversStarted);
firstFrameBytes = bytes;
await page.evaluate(() => navigator.serviceWorker.ready);
await page.waitForTimeout(2000);
const total = bytes;
bytes = 0;
await page.goto(url);
await page.waitForSelector('#start:not([hidden])', { timeout: 120000 });
const repeatReady = await page.evaluate(() => Module.skarversReady);
await page.waitForTimeout(1000);
console.log(JSON.stringify({ mbit, latency_ms: latency, load_to_tap_ms: ready, tap_to_first_frame_ms: Math.round(tap),
  bytes_to_first_frame: firstFrameBytes, bytes_total: total, repeat_visit_bytes: bytes, repeat_load_to_tap_ms: Math.round(repeatReady) }));
await browser.close();
server.kill();
