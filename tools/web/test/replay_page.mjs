// Plays a replay file in the browser build: the page is opened with ?replay=NAME (the file's bytes are
// served for NAME by a route of the page, next to index.html), the tap-to-start screen is passed, and
// the summary line the game prints to the console at the end is read back.
//
// The context should block service workers (serviceWorkers: 'block'), or be fresh: the page's route does
// not see what a service worker of an earlier page fetches.
//
// playReplay(context, url, bytes, { name, fast, timeoutSeconds, onPage(page) before it loads }) resolves to
//   { summary: the parsed summary line (null if none came), line: the line as printed, refused: the game's refusal line (or null),
//     page: the page, still open (the caller closes the context) }

export async function playReplay(context, url, bytes, { name = 'game.skrv', fast = true, timeoutSeconds = 600, onPage } = {}) {
  const page = await context.newPage();
  if (onPage) onPage(page);
  await page.route((u) => new URL(u).pathname === '/' + name, (route) =>
    route.fulfill({ status: 200, contentType: 'application/octet-stream', body: Buffer.from(bytes) }));
  let summaryLine = null;
  page.on('console', (m) => { if (m.text().includes('"replay": {')) summaryLine = m.text(); });
  await page.goto(`${url}?replay=${encodeURIComponent(name)}${fast ? '&fast=1' : ''}`);
  await page.waitForSelector('#start:not([hidden]), #problem:not([hidden])', { timeout: 120000 });
  if (await page.isVisible('#problem')) return { summary: null, refused: await page.textContent('#problem-text'), page };
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module.skarversReplaySummary || Module.skarversReplayError ||
                                    !document.getElementById('problem').hidden,
                             null, { timeout: timeoutSeconds * 1000, polling: 250 });
  const { error } = await page.evaluate(() => ({ error: Module.skarversReplayError || null }));
  if (error) return { summary: null, refused: error, page };
  // The console line is the interface; the page's copy of it covers a console event still in flight.
  const line = summaryLine || await page.evaluate(() => Module.skarversReplaySummary || null);
  return { summary: line ? JSON.parse(line) : null, line, refused: null, page };
}
