// The hint's mark in the browser on a phone whose CPU is 4 times slower than this machine's
// (Chromium's own CPU throttle): level 90's board opened from its share code, the hint bought,
// then twelve slides, two of every three the one the mark shows and every third another. Each
// slide is one touch move past the commit distance, measured from the move event's own time to
// the end of the first animation frame after it in which the game drew (the picture with the
// slide and the new mark). Beside it, in the same run: the same slides on the same board with
// no hint bought (no mark to find), and the longest frame's work while the player looks (the
// boards one slide away searched, one per frame).
//
// Usage: node bench/web_hint.mjs [site folder (build/web/site)] [CPU slow-down (4)] [rounds (3)]
// Needs Debian's chromium and tests/web's playwright-core (bash scripts/web-test.sh installs it).
import path from "node:path";
import { GamePage, launchChromium, median, PHONE, root } from "./web_game.mjs";

const { serveSite } = await import(path.join(root, "tests/web/serve.mjs"));
const siteDir = path.resolve(process.argv[2] ?? path.join(root, "build/web/site"));
const slowDown = Number(process.argv[3] ?? 4);
const rounds = Number(process.argv[4] ?? 3);
const CODE = "BiEMbBjIAGrUpfgK"; // level 90: twelve slides
const STEP = { left: [-1, 0], right: [1, 0], up: [0, -1], down: [0, 1] };
const LOOK_MS = 1500; // the player looks at the board between two slides

const browser = await launchChromium();
const p95 = (a) => [...a].sort((x, y) => x - y)[Math.floor((a.length - 1) * 0.95)];

async function openBoard(server) {
  const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const game = new GamePage(page, cdp);
  await page.goto(`${server.url}index.html?ads=off&p=${CODE}`);
  await game.waitFor("the shared board", (st) => st.app?.game?.puzzle && st.board?.shown && game.onScreen(st, "GameLayer/board"));
  await page.waitForTimeout(1500); // the late pictures arrive, the screen settles
  await page.evaluate(() => {
    // The game's own handling of each move event (its listener is on the canvas, between these).
    window.benchHandler = [];
    let t0 = 0;
    window.addEventListener("touchmove", () => { t0 = performance.now(); }, { capture: true });
    window.addEventListener("touchmove", () => window.benchHandler.push(performance.now() - t0));
    window.benchSlide = [];
    const drawn = () => Module._tw_web_frames_drawn();
    window.addEventListener("touchmove", (e) => {
      const d0 = drawn(), t0 = e.timeStamp;
      const after = () => {
        if (drawn() === d0) requestAnimationFrame(after);
        else window.benchSlide.push(performance.now() - t0);
      };
      requestAnimationFrame(after);
    }, { capture: true });
  });
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowDown });
  return { context, page, cdp, game };
}

// One touch: down on the cell's centre, one move of 0.6 cell toward `d` (past the commit), up.
async function slideOnce(game, st, [i, j], d) {
  const cells = st.board.cells;
  const [x, y] = cells[i * 4 + j];
  const cell = Math.abs(cells[4][0] - cells[0][0]); // one column across
  const [di, dj] = STEP[d];
  await game.touch("touchStart", x, y);
  await game.page.waitForTimeout(100);
  await game.touch("touchMove", x + di * cell * 0.6, y + dj * cell * 0.6);
  await game.page.waitForTimeout(200);
  await game.touch("touchEnd", x + di * cell * 0.6, y + dj * cell * 0.6);
}

function otherSlide(st, mark) {
  const cells = st.app.game.board.cells;
  for (let i = 0; i < 4; ++i)
    for (let j = 0; j < 4; ++j) {
      if (!cells[i][j] || cells[i][j].fix) continue;
      for (const [d, [di, dj]] of Object.entries(STEP)) {
        const ti = i + di, tj = j + dj;
        if (ti < 0 || tj < 0 || ti > 3 || tj > 3 || cells[ti][tj] !== null) continue;
        if (mark && mark.cell[0] === i && mark.cell[1] === j && mark.dir === d) continue;
        return [[i, j], d];
      }
    }
  throw new Error("no other slide");
}

// With the hint: the slides made are recorded, for the run without it.
async function withHint(server) {
  const { context, page, game } = await openBoard(server);
  await page.keyboard.press("h");
  await game.waitFor("the mark", (st) => st.app.game.board.nextSlide);
  const slides = [], looking = [];
  let slidFrame = (await game.state()).frames;
  for (let k = 0; k < 12; ++k) {
    await page.waitForTimeout(LOOK_MS);
    const st = await game.state();
    // The frames since the last slide: the searches ahead ran in them.
    const since = st.frameWorkMs.slice(-Math.max(1, Math.min(st.frameWorkMs.length, st.frames - slidFrame)));
    looking.push(Math.max(...since));
    const g = st.app.game;
    if (g.board.complete) break;
    const mark = g.board.nextSlide;
    const [cell, d] = k % 3 === 2 || !mark ? otherSlide(st, mark) : [mark.cell, mark.dir];
    slides.push([cell, d]);
    const moves0 = g.moveNum;
    await slideOnce(game, st, cell, d);
    const after = await game.waitFor("the slide", (s) => s.app.game.moveNum === moves0 + 1 && s);
    if (!after.app.game.board.complete && !after.app.game.board.nextSlide) throw new Error("no mark after a slide");
    slidFrame = after.frames;
  }
  const times = await page.evaluate(() => window.benchSlide);
  const handler = await page.evaluate(() => window.benchHandler);
  await context.close();
  return { slides, times, looking, handler };
}

async function withoutHint(server, slides) {
  const { context, page, game } = await openBoard(server);
  for (const [cell, d] of slides) {
    await page.waitForTimeout(LOOK_MS);
    const st = await game.state();
    const moves0 = st.app.game.moveNum;
    await slideOnce(game, st, cell, d);
    await game.waitFor("the slide", (s) => s.app.game.moveNum === moves0 + 1);
  }
  const times = await page.evaluate(() => window.benchSlide);
  const handler = await page.evaluate(() => window.benchHandler);
  await context.close();
  return { times, handler };
}

const server = await serveSite(siteDir);
server.url = `http://127.0.0.1:${server.address().port}/`;
try {
  const hint = [], plain = [], look = [], hintHandler = [], plainHandler = [];
  for (let r = 0; r < rounds; ++r) {
    const a = await withHint(server);
    hint.push(...a.times);
    hintHandler.push(...a.handler);
    look.push(...a.looking);
    const b = await withoutHint(server, a.slides);
    plain.push(...b.times);
    plainHandler.push(...b.handler);
  }
  const line = (what, ms) => console.log(`${what.padEnd(52)} ${String(ms.length).padStart(3)} slides: ` +
    `median ${median(ms).toFixed(1)} ms, p95 ${p95(ms).toFixed(1)} ms, max ${Math.max(...ms).toFixed(1)} ms`);
  console.log(`${siteDir}, CPU ${slowDown}x slower, ${rounds} rounds of level 90's board from its code`);
  line("slide to drawn frame, the hint's mark following", hint);
  line("baseline: the same slides, no hint bought", plain);
  line("the game's handling of the move, the mark following", hintHandler);
  line("baseline: the same, no hint bought", plainHandler);
  console.log(`${"longest frame's work while the player looks".padEnd(52)} ${String(look.length).padStart(3)} looks: ` +
    `median ${median(look).toFixed(1)} ms, p95 ${p95(look).toFixed(1)} ms, max ${Math.max(...look).toFixed(1)} ms`);
} finally {
  server.close();
  await browser.close();
}
