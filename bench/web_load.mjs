// The browser build's weight and first frame, each beside a baseline from the same run:
//  - the site's size: every file gzipped at level 9, beside its raw size;
//  - the bytes a first visit pulls from the server until the offline cache is installed,
//    beside the site's raw size (every file fetched once);
//  - the time from navigation to the home screen drawn (its play button in the game's state at
//    an animation frame), beside a blank page that draws one cleared WebGL frame; each visit in
//    a fresh browser context (empty caches), phone-shaped. The page's own mark is printed too.
//    Files are served gzipped, as a web server set up for the site would. Three networks: this
//    machine's loopback, then two throttled phones (the browser's own network and CPU
//    throttling: CPU 4x slower, 180 KB/s and 562 ms latency; 50 KB/s and 2 s latency), each
//    with its own blank page.
//
// Usage: node bench/web_load.mjs [site folder (build/web/site)] [visits (5)] [other site]
//   A second site (another build, e.g. main before a change) is measured in the same run, in
//   turns with the first, beside the same blank pages. TW_LOAD_PROFILES=loopback,phone,slow
//   picks the networks.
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
const otherDir = process.argv[4] ? path.resolve(process.argv[4]) : null;
const KB = 1024;
const PROFILES = [
  { name: "loopback" },
  { name: "phone", label: "CPU 4x, 180 KB/s, 562 ms", cpu: 4, down: 180 * KB, up: 84 * KB, latency: 562 },
  { name: "slow", label: "CPU 4x, 50 KB/s, 2 s", cpu: 4, down: 50 * KB, up: 25 * KB, latency: 2000 },
].filter((p) => !process.env.TW_LOAD_PROFILES || process.env.TW_LOAD_PROFILES.split(",").includes(p.name));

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

function siteSize(dir) {
  let raw = 0, gzip = 0;
  const files = {};
  for (const f of walk(dir)) {
    const bytes = fs.readFileSync(f);
    const z = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += z;
    files[path.relative(dir, f)] = { raw: bytes.length, gzip: z };
  }
  return { raw, gzip, files };
}

const chromiumPath = process.env.TW_CHROMIUM ||
  execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], { encoding: "utf8" }).trim();
const sites = [];
for (const [name, dir] of [["this site", siteDir], ["other site", otherDir]]) {
  if (!dir) continue;
  const server = await serveSite(dir, 0, { "/__blank.html": BLANK }, { gzip: true });
  sites.push({ name, dir, server, url: `http://127.0.0.1:${server.address().port}/` });
}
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

async function visit(server, address, waitForCache, profile) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  if (!address.includes("__blank")) await page.addInitScript(watchHome);
  if (profile.cpu) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: profile.latency,
      downloadThroughput: profile.down, uploadThroughput: profile.up });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: profile.cpu });
  }
  for (const k of Object.keys(server.sent)) delete server.sent[k];
  await page.goto(address, { timeout: 120000 });
  await page.waitForFunction(() => window.tilewendFirstFrameMs && (window.benchHomeMs || !window.tilewendState),
    null, { timeout: 120000 });
  const ms = await page.evaluate(() => window.benchHomeMs ?? window.tilewendFirstFrameMs);
  // A page that streams the other screens' files after home: when the world select's sheets,
  // the board's and the last file are in.
  let rest = null;
  if (profile.cpu && await page.evaluate(() => "tilewendLateMs" in window)) {
    await page.waitForFunction(() => window.tilewendRestMs, null, { timeout: 240000, polling: 200 });
    rest = await page.evaluate(() => {
      const at = window.tilewendLateMs;
      const worlds = Math.max(at["/ui/all_image_2.png"], at["/guide/GuidePlist.png"]);
      return { worlds, board: Math.max(worlds, at["/tile/TilePlist.png"]), all: window.tilewendRestMs };
    });
  }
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
    }, null, { timeout: 120000, polling: 200 });
    await page.waitForTimeout(1000); // anything still arriving is counted too
  }
  const sent = { ...server.sent };
  await context.close();
  return { ms, mark, sent, rest };
}

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const mb = (n) => (n / 1e6).toFixed(2) + " MB";
const ms = (n) => n.toFixed(0) + " ms";
try {
  for (const site of sites) {
    const size = siteSize(site.dir);
    console.log(`${site.name} (${site.dir})`);
    console.log(`  site, gzip -9 of every file:   ${mb(size.gzip)}   (raw ${mb(size.raw)})`);
    for (const [f, z] of Object.entries(size.files).sort((a, b) => b[1].gzip - a[1].gzip).slice(0, 6))
      console.log(`      ${f.padEnd(28)} gzip ${mb(z.gzip)}   raw ${mb(z.raw)}`);
    // Every file once, gzipped where gzip helps: what the server sent until the offline copy
    // was complete, on loopback.
    const v = await visit(site.server, site.url, true, { name: "loopback" });
    const pulled = Object.values(v.sent).reduce((s, n) => s + n, 0);
    const once = Object.values(size.files).reduce((s, z) => s + Math.min(z.raw, z.gzip), 0);
    console.log(`  first visit pulled, gzip served: ${mb(pulled)}   (every file once: ${mb(once)})`);
    for (const [f, n] of Object.entries(v.sent).sort((a, b) => b[1] - a[1]).slice(0, 8)) {
      const z = size.files[f.slice(1)];
      console.log(`      ${f.padEnd(28)} ${mb(n)}${z && n > Math.max(z.raw, z.gzip) ? "  (fetched more than once)" : ""}`);
    }
  }
  for (const profile of PROFILES) {
    const blank = [], blankMarks = [];
    const game = sites.map(() => []), marks = sites.map(() => []), rests = sites.map(() => []);
    for (let k = 0; k < visits; ++k) {
      const b = await visit(sites[0].server, sites[0].url + "__blank.html", false, profile);
      blank.push(b.ms);
      blankMarks.push(b.mark);
      for (const [n, site] of sites.entries()) {
        const v = await visit(site.server, site.url, false, profile);
        game[n].push(v.ms);
        marks[n].push(v.mark);
        if (v.rest) rests[n].push(v.rest);
      }
    }
    console.log(`home drawn, fresh context, ${profile.label ?? "loopback, no throttling"} (median of ${visits}):`);
    console.log(`  blank WebGL page              ${ms(median(blank))}   (its clear ${ms(median(blankMarks))}; visits ${blank.map(ms).join(" ")})`);
    for (const [n, site] of sites.entries())
      console.log(`  ${site.name.padEnd(28)} ${ms(median(game[n]))}   ${(median(game[n]) / median(blank)).toFixed(1)}x the blank page ` +
        `(the game's own mark ${ms(median(marks[n]))}; visits ${game[n].map(ms).join(" ")})`);
    for (const [n, site] of sites.entries()) {
      if (!rests[n].length) continue;
      const at = (k) => ms(median(rests[n].map((r) => r[k])));
      console.log(`  ${site.name}: the world select's sheets in at ${at("worlds")}, the board's at ${at("board")}, ` +
        `every file at ${at("all")}`);
    }
  }
} finally {
  await browser.close();
  for (const site of sites) site.server.close();
}
