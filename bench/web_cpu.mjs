// CPU of the browser (all of headless Chromium's processes: browser, renderer, GPU, utilities)
// per second of wall time while the game shows a screen, beside pages measured in the same run:
//  - a static page (a canvas drawn once);
//  - an empty animation-frame loop (requestAnimationFrame doing nothing);
//  - a full-screen clear loop: a WebGL canvas of the game's drawing-buffer size cleared to a new
//    colour every animation frame (what any change of the whole canvas costs to show).
// Game screens: a still board (level 4, nothing moving; also with the music off), home, and the
// lesson (level 1 of a new player, the gliding gesture over the board), the level-complete
// dialog from the moment it opens (its pop-in and the stars landing, then still); each also
// counts the frames the game drew. CPU
// seconds come from /proc. Every figure is the median of the rounds, each in a fresh context.
//
// Usage: node bench/web_cpu.mjs [site (build/web/site)] [seconds (20)] [other site or -] [rounds (3)]
// The other site (another build, e.g. an older commit's) is measured in the same run, in turns.
// Needs Debian's chromium and tests/web's playwright-core (bash scripts/web-test.sh installs it).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { GamePage, launchChromium, median, PHONE, root } from "./web_game.mjs";

const { serveSite } = await import(path.join(root, "tests/web/serve.mjs"));
const siteDir = path.resolve(process.argv[2] ?? path.join(root, "build/web/site"));
const seconds = Number(process.argv[3] ?? 20);
const otherDir = process.argv[4] && process.argv[4] !== "-" ? path.resolve(process.argv[4]) : null;
const rounds = Number(process.argv[5] ?? 3);
const RATIO = 2; // the game draws at most 2 buffer pixels per CSS pixel
const STORE = "tilewend/save.db/";
const TICK = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" })) || 100;

const page = (body) => `<!doctype html><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<body style="margin:0;background:#123"><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas>
<script>
  const c = document.getElementById("c");
  c.width = Math.round(innerWidth * devicePixelRatio); c.height = Math.round(innerHeight * devicePixelRatio);
  const gl = c.getContext("webgl", { alpha: false, antialias: false });
  gl.clearColor(0.1, 0.2, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  ${body}
</script>`;
const PAGES = {
  "/__static.html": page(""),
  "/__empty_loop.html": page("const tick = () => requestAnimationFrame(tick); requestAnimationFrame(tick);"),
  "/__clear_loop.html": page(`let n = 0;
  const tick = () => { gl.clearColor(0.1, 0.2, (++n % 60) / 60, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);`),
};

const browser = await launchChromium();
// CPU seconds of the browser and every process below it: every process this one started but
// itself (the page server and the driver are not the browser's).
function treeCpu() {
  const parent = new Map(), cpu = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let text;
    try {
      text = fs.readFileSync(`/proc/${name}/stat`, "utf8");
    } catch {
      continue; // gone meanwhile
    }
    const f = text.slice(text.lastIndexOf(")") + 2).split(" ");
    parent.set(Number(name), Number(f[1]));
    cpu.set(Number(name), (Number(f[11]) + Number(f[12])) / TICK);
  }
  let sum = 0;
  for (const [pid, s] of cpu) {
    if (pid === process.pid) continue;
    for (let p = pid, depth = 0; p > 1 && depth < 20; p = parent.get(p) ?? 0, ++depth)
      if (p === process.pid) {
        sum += s;
        break;
      }
  }
  return sum;
}

// The game page, driven as the browser test drives it.
class Game extends GamePage {
  async toLevel(n) {
    await this.tapNode("HomeLayer/btn_play");
    await this.page.waitForTimeout(800); // the world buttons fly in
    await this.tapNode("StageLayer/btn_stage1");
    // The item's number sits on its button: a tap on the number presses the button.
    const label = await this.waitFor(`level ${n}`, (st) => Object.keys(st.nodes).find((k) =>
      /^LevelLayer\/.*\/btn_lv\/lv_num(#\d+)?$/.test(k) && st.nodes[k].text === String(n) &&
      this.onScreen(st, k)));
    await this.page.waitForTimeout(400);
    await this.tapNode(label);
    await this.waitFor("the board", (st) => st.board?.shown && this.onScreen(st, "GameLayer/board"));
  }
}

// Level 1 played by its stored solution: the ball runs and the level-complete dialog opens.
async function finishLevel1(game) {
  const levels = JSON.parse(fs.readFileSync(path.join(root, "assets/lv.json"), "utf8"));
  const step = [[-1, 0], [1, 0], [0, -1], [0, 1]]; // d: 0 left, 1 right, 2 up, 3 down
  await game.page.waitForTimeout(800); // the game screen settles where its cells are
  const board = (await game.state()).board;
  for (const m of levels[0].moves) {
    const from = board.cells[m.x * 4 + m.y];
    const to = board.cells[(m.x + step[m.d][0]) * 4 + (m.y + step[m.d][1])];
    await game.drag(from, to);
    await game.page.waitForTimeout(350); // the tile snaps home
  }
  await game.waitFor("the level-complete dialog", (st) => game.onScreen(st, "OverLayer/dialog"))
    .catch(async (e) => {
      const st = await game.state();
      throw new Error(`${e.message} (moves ${st.app?.game?.moveNum} of ${levels[0].moves.length})`);
    });
}

async function measure(pageObj, drawnNow) {
  const c0 = treeCpu(), d0 = await drawnNow(), t0 = Date.now();
  await pageObj.waitForTimeout(seconds * 1000);
  const c1 = treeCpu(), d1 = await drawnNow(), t1 = Date.now();
  const wall = (t1 - t0) / 1000;
  return { cpu: (c1 - c0) / wall, drawn: d1 === null ? null : (d1 - d0) / wall };
}

async function inContext(fn) {
  const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: RATIO, hasTouch: true,
    isMobile: true, serviceWorkers: "block" });
  try {
    return await fn(context);
  } finally {
    await context.close();
  }
}

const pageCase = (server, file) => inContext(async (context) => {
  const p = await context.newPage();
  await p.goto(server.url + file.slice(1));
  await p.waitForTimeout(2000);
  return measure(p, async () => null);
});

const gameCase = (server, what) => inContext(async (context) => {
  const p = await context.newPage();
  // Levels up to 4 open, so that a board without the first levels' teaching can be shown; the
  // music off for the one figure without it (the browser's audio costs CPU of its own).
  await p.addInitScript(([prefix, music]) => {
    for (const n of [2, 3, 4]) localStorage.setItem(`${prefix}user_data_level_unlock_0_${n}`, "i:1");
    if (!music) localStorage.setItem(`${prefix}user_data_music_switch`, "i:0");
  }, [STORE, !what.includes("music off")]);
  const game = new Game(p, await context.newCDPSession(p));
  await p.goto(server.url + "index.html?ads=off");
  await game.waitFor("home", (st) => game.onScreen(st, "HomeLayer/btn_play") && st.frames > 0);
  if (what.startsWith("still board")) await game.toLevel(4);
  if (what === "lesson" || what === "level-complete dialog") await game.toLevel(1);
  if (what === "level-complete dialog") await finishLevel1(game); // measured as it settles
  else await p.waitForTimeout(2500); // the screen settles
  return measure(p, () => p.evaluate(() => Module._tw_web_frames_drawn()));
});

async function serve(dir) {
  const s = await serveSite(dir, 0, PAGES);
  s.url = `http://127.0.0.1:${s.address().port}/`;
  return s;
}
const server = await serve(siteDir);
const other = otherDir ? await serve(otherDir) : null;
const rows = [["static page", () => pageCase(server, "/__static.html")],
  ["empty animation-frame loop", () => pageCase(server, "/__empty_loop.html")],
  ["full-screen clear loop", () => pageCase(server, "/__clear_loop.html")]];
for (const [label, srv] of [["this build", server], ["other build", other]]) {
  if (!srv) continue;
  for (const what of ["still board", "still board, music off", "home", "lesson", "level-complete dialog"])
    rows.push([`${label}: ${what}`, () => gameCase(srv, what)]);
}
const results = new Map(rows.map(([name]) => [name, []]));
try {
  for (let r = 0; r < rounds; ++r) // in turns, so a busy moment hits every row alike
    for (const [name, run] of rows) results.get(name).push(await run());
} finally {
  await browser.close();
  server.close();
  other?.close();
}
console.log(`headless chromium (software GL), ${PHONE.width} x ${PHONE.height} at ratio ${RATIO}, ` +
  `${rounds} x ${seconds} s per figure (median); CPU of one core, all of the browser's processes`);
console.log(`${"".padEnd(32)}${"CPU".padStart(9)}${"drawn/s".padStart(10)}`);
for (const [name] of rows) {
  const all = results.get(name);
  const cpu = median(all.map((x) => x.cpu)), drawn = all[0].drawn === null ? null : median(all.map((x) => x.drawn));
  console.log(`${name.padEnd(32)}${(100 * cpu).toFixed(1).padStart(8)}%${(drawn === null ? "-" : drawn.toFixed(1)).padStart(10)}`);
}
console.log(`this build: ${siteDir}` + (otherDir ? `\nother build: ${otherDir}` : ""));
