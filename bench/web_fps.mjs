// Frames per second of the browser build on a phone-shaped page with the machine's software GL
// (headless Chromium, no GPU), each figure beside baselines from the same run:
//  - a blank page whose WebGL canvas of the same drawing-buffer size clears and draws one
//    full-screen blended quad every animation frame (the most this machine's GL gives);
//  - the game with its drawing buffer at 1 pixel per CSS pixel (?pixelratio=1).
// Measured: the home screen idle, a game board idle, the ball run after the last slide of
// level 1 (played through the page's automation hooks, as the browser test does), and the
// time from a finger moving a tile to the end of the first animation frame after it in which
// the game drew. Frame rates come from the browser's own animation-frame timestamps (frames
// per one-second window, the median window, so one stall does not decide the figure), beside
// how many of those frames the game drew. Each page is warmed up before it is measured, in a
// fresh browser context.
//
// Usage: node bench/web_fps.mjs [site folder (build/web/site)] [seconds per figure (4)]
//                               [another build's site folder, measured in the same run, or -]
//                               [rounds (3)]
// Needs Debian's chromium and tests/web's playwright-core (bash scripts/web-test.sh installs it).
import fs from "node:fs";
import path from "node:path";
import { GamePage, launchChromium, median, PHONE, root } from "./web_game.mjs";

const { serveSite } = await import(path.join(root, "tests/web/serve.mjs"));
const siteDir = path.resolve(process.argv[2] ?? path.join(root, "build/web/site"));
const seconds = Number(process.argv[3] ?? 4);
const otherDir = process.argv[4] && process.argv[4] !== "-" ? path.resolve(process.argv[4]) : null;
const rounds = Number(process.argv[5] ?? 3);
const levels = JSON.parse(fs.readFileSync(path.join(root, "assets/lv.json"), "utf8"));

// ?ratio=N: the drawing buffer is the CSS size times N, as the game's would be.
// The game page's viewport line too: without it a phone lays the page out 980 pixels wide.
const BLANK = `<!doctype html><meta charset="utf-8"><title>blank</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<body style="margin:0;background:#000"><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas>
<script>
  const c = document.getElementById("c");
  const ratio = Number(new URLSearchParams(location.search).get("ratio")) || devicePixelRatio;
  c.width = Math.round(innerWidth * ratio); c.height = Math.round(innerHeight * ratio);
  const gl = c.getContext("webgl", { alpha: false, antialias: false });
  const sh = (type, src) => { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; };
  const p = gl.createProgram();
  gl.attachShader(p, sh(gl.VERTEX_SHADER, "attribute vec2 a; varying vec2 v; void main() { v = a * 0.5 + 0.5; gl_Position = vec4(a, 0.0, 1.0); }"));
  gl.attachShader(p, sh(gl.FRAGMENT_SHADER, "precision mediump float; uniform sampler2D t; varying vec2 v; void main() { gl_FragColor = texture2D(t, v) * vec4(1.0, 1.0, 1.0, 0.8); }"));
  gl.linkProgram(p); gl.useProgram(p);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  const px = new Uint8Array(64 * 64 * 4).map((_, i) => (i * 37) & 255);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 64, 64, 0, gl.RGBA, gl.UNSIGNED_BYTE, px);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
  let n = 0;
  const draw = () => {
    gl.clearColor(0.2, 0.3, (++n % 60) / 60, 1); gl.clear(gl.COLOR_BUFFER_BIT);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    requestAnimationFrame(draw);
  };
  requestAnimationFrame(draw);
</script>`;

const browser = await launchChromium();

const p95 = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length * 0.95)];

// Every animation frame's timestamp for `ms`, and how many frames the game drew meanwhile
// (its draw counter when it has one, else every frame it ran).
function sampleFrames(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    // A build without the counter draws every frame it runs.
    const drawn = () => (Module._tw_web_frames_drawn ? Module._tw_web_frames_drawn() : window.tilewendState().frames);
    const game = typeof Module === "object";
    const d0 = game ? drawn() : 0;
    const t = [];
    const tick = (ts) => {
      t.push(ts);
      if (ts - t[0] < ms) requestAnimationFrame(tick);
      else done({ t, drawn: game ? drawn() - d0 : t.length });
    };
    requestAnimationFrame(tick);
  }), ms);
}

// One or more samples cut into windows of a second: the median of the windows' frame rates,
// the 95th percentile of the frame intervals, and the game's drawn frames per second.
function rate(...samples) {
  const perWindow = [], gaps = [];
  let span = 0, drawn = 0;
  for (const { t, drawn: d } of samples) {
    gaps.push(...t.slice(1).map((v, k) => v - t[k]));
    span += t[t.length - 1] - t[0];
    drawn += d;
    for (let from = 0; from + 1 < t.length;) {
      let to = from;
      while (to + 1 < t.length && t[to + 1] - t[from] <= 1000) ++to;
      if (to === from) ++to; // one frame longer than a window
      perWindow.push((to - from) * 1000 / (t[to] - t[from]));
      from = to;
    }
  }
  return { fps: median(perWindow), p95: p95(gaps), drawnPerS: (drawn * 1000) / span };
}

async function blankFps(server, dsf, ratio) {
  const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: dsf, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(`${server.url}__blank.html?ratio=${ratio}`);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  await page.waitForTimeout(1000);
  const r = rate(await sampleFrames(page, seconds * 1000));
  await context.close();
  return r;
}

// The automation side of the game page, as the browser test drives it.
class Game extends GamePage {
  async closeCard() {
    await this.page.waitForTimeout(300);
    if (await this.page.evaluate(() => window.TilewendHost.cardShown())) {
      await this.tap([PHONE.width / 2, PHONE.height / 2]);
      await this.page.waitForFunction(() => !window.TilewendHost.cardShown(), null, { timeout: 5000 });
    }
  }
  async toLevel1() {
    await this.tapNode("HomeLayer/btn_play");
    await this.page.waitForFunction(() => window.TilewendHost.cardShown(), null, { timeout: 5000 });
    await this.closeCard();
    await this.page.waitForTimeout(800); // the world buttons fly in
    await this.tapNode("StageLayer/btn_stage1");
    const item = await this.waitFor("level 1", (st) => Object.keys(st.nodes).find((k) =>
      /^LevelLayer\/.*\/btn_lv$/.test(k) && st.nodes[k + "/lv_num"]?.text === "1" && this.onScreen(st, k)));
    await this.page.waitForTimeout(400);
    await this.tapNode(item);
    await this.waitFor("the board", (st) => st.board?.shown && this.onScreen(st, "GameLayer/board"));
  }
  // All slides of the stored solution but the last; returns the last as [from, to].
  async slideAllButLast() {
    const step = [[-1, 0], [1, 0], [0, -1], [0, 1]]; // d: 0 left, 1 right, 2 up, 3 down
    const board = (await this.state()).board;
    const slides = levels[0].moves.map((m) => [board.cells[m.x * 4 + m.y],
      board.cells[(m.x + step[m.d][0]) * 4 + (m.y + step[m.d][1])]]);
    for (const [from, to] of slides.slice(0, -1)) {
      await this.drag(from, to);
      await this.page.waitForTimeout(350); // the tile snaps home
    }
    return slides[slides.length - 1];
  }
}

// A finger on a tile moves a little toward the empty cell (the tile follows it), measured from
// the move event's own time to the end of the first animation frame after it in which the game
// drew; then it lets go short of a slide (the tile goes home).
async function touchLatency(game, [from, to], times = 8) {
  await game.page.evaluate(() => {
    window.benchTouch = [];
    const drawn = () => (Module._tw_web_frames_drawn ? Module._tw_web_frames_drawn() : -1);
    window.addEventListener("touchmove", (e) => {
      const d0 = drawn(), t0 = e.timeStamp;
      const after = () => {
        if (d0 >= 0 && drawn() === d0) requestAnimationFrame(after);
        else window.benchTouch.push(performance.now() - t0);
      };
      requestAnimationFrame(after);
    }, { capture: true });
  });
  const len = Math.hypot(to[0] - from[0], to[1] - from[1]);
  const at = [from[0] + ((to[0] - from[0]) * 12) / len, from[1] + ((to[1] - from[1]) * 12) / len];
  for (let k = 0; k < times; ++k) {
    await game.touch("touchStart", from[0], from[1]);
    await game.page.waitForTimeout(150);
    await game.touch("touchMove", at[0], at[1]);
    await game.page.waitForTimeout(250);
    await game.touch("touchEnd", at[0], at[1]);
    await game.page.waitForTimeout(300);
  }
  return game.page.evaluate(() => window.benchTouch);
}

async function gameFps(server, dsf, query, runs = 3) {
  const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: dsf, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const game = new Game(page, await context.newCDPSession(page));
  await page.goto(server.url + "index.html" + query);
  await game.waitFor("home", (st) => game.onScreen(st, "HomeLayer/btn_play") && st.frames > 0);
  const { view } = await game.state();
  await page.waitForTimeout(1500);
  const home = rate(await sampleFrames(page, seconds * 1000));
  await game.toLevel1();
  const last = await game.slideAllButLast();
  await page.waitForTimeout(1000);
  const board = rate(await sampleFrames(page, seconds * 1000));
  const moves0 = (await game.state()).app.game.moveNum;
  const touch = await touchLatency(game, last);
  if ((await game.state()).app.game.moveNum !== moves0) throw new Error("a touch for the latency slid a tile");
  const run = [];
  for (let k = 0; k < runs; ++k) {
    if (k > 0) {
      await game.tapNode("OverLayer/dialog/btn_restart");
      await game.closeCard();
      await game.waitFor("the board again", (st) => st.board?.shown && game.onScreen(st, "GameLayer/board") &&
        !game.onScreen(st, "OverLayer/dialog"));
      await page.waitForTimeout(600);
      await game.slideAllButLast();
      await page.waitForTimeout(400);
    }
    // The run lasts about a second and a half: sampled from the joining slide for a second.
    const sample = sampleFrames(page, 1000);
    await game.drag(...last);
    run.push(await sample);
    await game.waitFor("the level-complete dialog", (st) => game.onScreen(st, "OverLayer/dialog"));
    await page.waitForTimeout(2500); // the stars land
  }
  await context.close();
  return { buffer: view.frame, home, board, run: rate(...run), touch };
}

// The blank page is served beside each build's files; the blank page of the first build's
// server stands for all.
async function serve(dir) {
  const server = await serveSite(dir, 0, { "/__blank.html": BLANK });
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

const CASES = [
  ["ratio 1 (device 2x, ?pixelratio=1)", 2, "?pixelratio=1", 1],
  ["ratio 2 (device 2x)", 2, "", 2],
  ["device 3x, capped to 2", 3, "", 2],
  ["device 3x, ?pixelratio=3", 3, "?pixelratio=3", 3],
];

// Rows of one case: each figure the median over the rounds, the rounds' own after it.
function report(name, buffer, blank, builds) {
  const cell = (rs, pick, digits = 1) => {
    const v = rs.map(pick);
    return `${median(v).toFixed(digits).padStart(6)} [${v.map((x) => x.toFixed(digits)).join(" ")}]`;
  };
  console.log(`${name}: buffer ${buffer.join(" x ")}; medians of ${blank.length} rounds [each round]`);
  console.log(`    blank WebGL page, same buffer:      ${cell(blank, (r) => r.fps)} fps`);
  for (const [label, rounds] of builds) {
    console.log(`  ${label}:`);
    console.log(`    home idle:                          ${cell(rounds, (r) => r.home.fps)} fps, ` +
      `drew ${cell(rounds, (r) => r.home.drawnPerS, 0)}/s`);
    console.log(`    board idle:                         ${cell(rounds, (r) => r.board.fps)} fps, ` +
      `drew ${cell(rounds, (r) => r.board.drawnPerS, 0)}/s`);
    console.log(`    ball run:                           ${cell(rounds, (r) => r.run.fps)} fps, ` +
      `drew ${cell(rounds, (r) => r.run.drawnPerS, 0)}/s`);
    console.log(`    touch move to drawn frame (median): ${cell(rounds, (r) => median(r.touch))} ms`);
  }
}

const servers = [];
try {
  const builds = [["this build", siteDir], ...(otherDir ? [["other build", otherDir]] : [])];
  for (const [, dir] of builds) servers.push(await serve(dir));
  console.log(builds.map(([label, dir]) => `${label}: ${dir}`).join("\n"));
  // Rounds take turns between the blank page and the builds, so a machine busy with something
  // else for a while weighs on all of them alike.
  for (const [name, dsf, query, ratio] of CASES) {
    const blank = [], results = builds.map(() => []);
    let buffer = null;
    for (let k = 0; k < rounds; ++k) {
      blank.push(await blankFps(servers[0], dsf, ratio));
      for (const [b] of builds.entries()) {
        const g = await gameFps(servers[b], dsf, query);
        buffer = g.buffer;
        results[b].push(g);
      }
    }
    report(name, buffer, blank, builds.map(([label], b) => [label, results[b]]));
  }
} finally {
  await browser.close();
  for (const s of servers) s.close();
}
