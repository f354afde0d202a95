// The browser build's weight and first frame, each beside a baseline from the same run:
//  - the site's size: every file gzipped at level 9, beside its raw size;
//  - the bytes a first visit pulls from the server until the offline cache is installed,
//    beside the site's raw size (every file fetched once);
//  - the time from navigation to the home screen drawn (its play button in the game's state at
//    an animation frame), beside a blank page that draws one cleared WebGL frame; each visit in
//    a fresh browser context (empty caches), phone-shaped. The page's own mark is printed too.
//
// Usage: node bench/web_load.mjs [site folder (build/web/site)] [visits (5)]
// Needs Debian's chromium and tests/web's playwright-core (bash scripts/web-test.sh installs it).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "..");
const { chromium } = createRequire(path.join(root, "tests/web/package.json"))("playwright-core");
const { serveSite } = await import(path.join(root, "tests/web/serve.mjs"));
const siteDir = path.resolve(process.argv[2] ?? path.join(root, "build/web/site"));
const visits = Number(process.argv[3] ?? 5);

// The game page's viewport line too: without it a phone lays the page out 980 pixels wide
// and the blank canvas would be far larger than the game's.
const BLANK = `<!doctype html><meta charset="utf-8"><title>blank</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<body style="margin:0;background:#000"><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas>
<script>
  const c = document.getElementById("c");
  c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
  const gl = c.getContext("webgl");
  requestAnimationFrame(() => {
    gl.clearColor(0.2, 0.3, 0.4, 1); gl.clear(gl.COLOR_BUFFER_BIT);
    window.blankDrawnMs = performance.now();
    // Seen the way the game's home is seen from outside: at the animation frame after the one
    // that drew it (the browser has presented the picture by then).
    requestAnimationFrame(() => { window.tilewendFirstFrameMs = performance.now(); });
  });
</script>`;

function walk(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

function siteSize() {
  let raw = 0, gzip = 0;
  const files = {};
  for (const f of walk(siteDir)) {
    const bytes = fs.readFileSync(f);
    const z = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += z;
    files[path.relative(siteDir, f)] = { raw: bytes.length, gzip: z };
  }
  return { raw, gzip, files };
}

const chromiumPath = process.env.TW_CHROMIUM ||
  execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], { encoding: "utf8" }).trim();
const server = await serveSite(siteDir, 0, { "/__blank.html": BLANK });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: chromiumPath, headless: true, chromiumSandbox: process.getuid?.() !== 0,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
});
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// One visit in a fresh context; returns the first-frame mark and what the server sent meanwhile.
// Home counts as drawn at the first animation frame whose game state shows its play button,
// seen from outside the page's own mark, so builds that set the mark elsewhere compare fairly.
function watchHome() {
  const look = () => {
    let st = null;
    try {
      st = window.tilewendState && window.tilewendState();
    } catch {} // the page's scripts are not all in yet
    if (st && st.nodes["HomeLayer/btn_play"]?.shown && st.frames > 0) window.benchHomeMs = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function visit(address, waitForCache) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  if (!address.includes("__blank")) await page.addInitScript(watchHome);
  for (const k of Object.keys(server.sent)) delete server.sent[k];
  await page.goto(address);
  await page.waitForFunction(() => window.tilewendFirstFrameMs && (window.benchHomeMs || !window.tilewendState),
    null, { timeout: 60000 });
  const ms = await page.evaluate(() => window.benchHomeMs ?? window.tilewendFirstFrameMs);
  // The drawing frame itself: the game's own mark, the blank page's clear.
  const mark = await page.evaluate(() => window.blankDrawnMs ?? window.tilewendFirstFrameMs);
  if (waitForCache) {
    // The offline cache is complete once the worker is active and holds the game's files.
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg || !reg.active) return false;
      const names = await caches.keys();
      const name = names.find((n) => n.startsWith("tilewend-"));
      return name && (await (await caches.open(name)).keys()).length > 5;
    }, null, { timeout: 60000, polling: 200 });
    await page.waitForTimeout(1000); // anything still arriving is counted too
  }
  const sent = { ...server.sent };
  await context.close();
  return { ms, mark, sent };
}

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
try {
  const size = siteSize();
  const game = [], blank = [], marks = [], blankMarks = [];
  let firstVisit = null;
  for (let k = 0; k < visits; ++k) {
    const b = await visit(url + "__blank.html", false);
    blank.push(b.ms);
    blankMarks.push(b.mark);
    const v = await visit(url, k === 0);
    if (k === 0) firstVisit = v.sent;
    game.push(v.ms);
    marks.push(v.mark);
  }
  const pulled = Object.values(firstVisit).reduce((s, n) => s + n, 0);
  const mb = (n) => (n / 1e6).toFixed(2) + " MB";
  console.log(`site, gzip -9 of every file:   ${mb(size.gzip)}   (raw ${mb(size.raw)})`);
  for (const [f, s] of Object.entries(size.files).sort((a, b) => b[1].gzip - a[1].gzip).slice(0, 5))
    console.log(`    ${f.padEnd(28)} gzip ${mb(s.gzip)}   raw ${mb(s.raw)}`);
  console.log(`first visit pulled:            ${mb(pulled)}   (every file once: ${mb(size.raw)})`);
  for (const [f, n] of Object.entries(firstVisit).sort((a, b) => b[1] - a[1]))
    console.log(`    ${f.padEnd(28)} ${mb(n)}${n > (size.files[f.slice(1)]?.raw ?? Infinity) ? "  (fetched more than once)" : ""}`);
  console.log(`home drawn, fresh context:     median ${median(game).toFixed(0)} ms over ${visits} visits ` +
    `(blank WebGL page ${median(blank).toFixed(0)} ms; ${(median(game) / median(blank)).toFixed(1)}x)`);
  console.log(`    visits: game ${game.map((v) => v.toFixed(0)).join(" ")}; blank ${blank.map((v) => v.toFixed(0)).join(" ")}`);
  console.log(`    the frame that drew it: the game's own mark ${median(marks).toFixed(0)} ms, the blank ` +
    `page's clear ${median(blankMarks).toFixed(0)} ms (${(median(marks) / median(blankMarks)).toFixed(1)}x)`);
} finally {
  await browser.close();
  server.close();
}
