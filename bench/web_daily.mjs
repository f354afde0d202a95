// Making the day's and endless puzzles in the browser on a phone whose CPU is 4 times slower
// than this machine's (Chromium's own CPU throttle): the generator compiled for a page
// (bench_daily_puzzle_page, the game's core alone, built as the site is) makes the puzzles of
// `days` dates at every rung, each call timed in the page. Beside it, in the same run and the
// same page: the same puzzles with no throttle, and the ratio of the two. Goal: the slowest
// day's board, and the slowest expert board, within 1 s at 4 times slower.
//
// Usage: node bench/web_daily.mjs [bench folder (build/web/bench)] [CPU slow-down (4)] [days (28)]
// Needs Debian's chromium and tests/web's playwright-core (bash scripts/web-test.sh installs it).
import fs from "node:fs";
import path from "node:path";
import { launchChromium, median, root } from "./web_game.mjs";

const { serveSite } = await import(path.join(root, "tests/web/serve.mjs"));
const benchDir = path.resolve(process.argv[2] ?? path.join(root, "build/web/bench"));
const slowDown = Number(process.argv[3] ?? 4);
const days = Number(process.argv[4] ?? 28);
const RUNGS = ["0 Monday, easy", "1 Tuesday", "2 Wednesday", "3 Thursday, medium", "4 Friday",
  "5 Saturday", "6 Sunday, hard", "7 expert"];
if (!fs.existsSync(path.join(benchDir, "bench_daily_puzzle_page.js")))
  throw new Error(`no bench_daily_puzzle_page.js in ${benchDir} (build the web preset)`);

const PAGE = `<!doctype html><meta charset="utf-8"><title>daily bench</title>
<script>var Module = { onRuntimeInitialized() { window.benchReady = true; } };</script>
<script src="bench_daily_puzzle_page.js"></script>`;

// Every rung's puzzles of `days` dates, then each date's own (its weekday's rung), in ms.
async function timeAll(page) {
  return page.evaluate((days) => {
    const rungs = [];
    for (let rung = 0; rung < 8; ++rung) {
      const ms = [];
      for (let day = 0; day < days; ++day) {
        const t0 = performance.now();
        if (Module._tw_bench_puzzle(day, rung) < 0) throw new Error(`rung ${rung} day ${day}: no puzzle`);
        ms.push(performance.now() - t0);
      }
      rungs.push(ms);
    }
    const daily = [];
    for (let day = 0; day < days; ++day) {
      const t0 = performance.now();
      if (Module._tw_bench_daily(day) < 0) throw new Error(`day ${day}: no puzzle`);
      daily.push(performance.now() - t0);
    }
    return { rungs, daily };
  }, days);
}

const p95 = (a) => [...a].sort((x, y) => x - y)[Math.floor((a.length - 1) * 0.95)];
const figures = (ms) => `median ${median(ms).toFixed(1).padStart(6)}, p95 ${p95(ms).toFixed(1).padStart(6)}, ` +
  `max ${Math.max(...ms).toFixed(1).padStart(6)} ms`;

const browser = await launchChromium();
const server = await serveSite(benchDir, 0, { "/daily.html": PAGE });
try {
  const page = await browser.newPage();
  const cdp = await page.context().newCDPSession(page);
  await page.goto(`http://127.0.0.1:${server.address().port}/daily.html`);
  await page.waitForFunction(() => window.benchReady === true, null, { timeout: 60000 });
  await timeAll(page); // warm: the page's compiled code and memory settle
  const plain = await timeAll(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowDown });
  const slow = await timeAll(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  console.log(`Chromium, ${days} dates from 2027-01-04 at every rung, CPU ${slowDown}x slower; ` +
    `baseline: the same puzzles unthrottled, same page and run`);
  const line = (what, s, p) => console.log(`${what.padEnd(24)} ${slowDown}x: ${figures(s)} | ` +
    `baseline 1x: ${figures(p)} | ratio of max ${(Math.max(...s) / Math.max(...p)).toFixed(2)}`);
  RUNGS.forEach((name, r) => line(`rung ${name}`, slow.rungs[r], plain.rungs[r]));
  line("each date's own", slow.daily, plain.daily);
  const worst = Math.max(...slow.daily), worstExpert = Math.max(...slow.rungs[7]);
  console.log(`slowest day's board ${worst.toFixed(0)} ms, slowest expert board ${worstExpert.toFixed(0)} ms ` +
    `at ${slowDown}x (goal: 1000 ms): ${Math.max(worst, worstExpert) <= 1000 ? "within" : "OVER"}`);
} finally {
  server.close();
  await browser.close();
}
