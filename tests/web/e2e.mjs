// Plays level 1 of the browser build in headless Chromium with touch events, as a phone
// would: home, the interstitial card, world select, level select, the stored solution's
// slides, the ball run, the level-complete dialog; then reloads and checks that the stars and
// the next level's unlock were kept, and that the installed offline cache starts the game
// without a network. Saves a screenshot of every step and prints the figures.
//
// Usage: node tests/web/e2e.mjs <site folder> <output folder>
// Needs Debian's chromium on PATH (or TW_CHROMIUM) and playwright-core from npm.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { serveSite } from "./serve.mjs";
import { checkAfterStart, checkCard, expectSpoken } from "./a11y.mjs";
import { resumeAfterReload } from "./resume_step.mjs";
import { dailyOffline } from "./daily_step.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [siteDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
if (!siteDir || !outDir) {
  console.error("usage: node e2e.mjs <site folder> <output folder>");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
for (const f of fs.readdirSync(outDir)) if (f.endsWith(".png")) fs.rmSync(path.join(outDir, f));
const levels = JSON.parse(fs.readFileSync(path.join(here, "../../assets/lv.json"), "utf8"));
const STORE = "tilewend/save.db/";

function fail(message) {
  throw new Error(message);
}

function findChromium() {
  if (process.env.TW_CHROMIUM) return process.env.TW_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  fail("no chromium on PATH (install the web group: bash scripts/deps.sh web)");
}

const server = await serveSite(siteDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tilewend-chromium-"));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(),
  headless: true,
  chromiumSandbox: process.getuid?.() !== 0, // the sandbox cannot start as root
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
  viewport: { width: 390, height: 844 }, // a portrait phone
  deviceScaleFactor: 2,
  hasTouch: true,
  isMobile: true,
});
const logs = [], warnings = [];
// The page under test (the slow-network visit at the end takes a browser of its own).
let page, cdp;
async function watch(p) {
  p.on("console", (m) => {
    logs.push(m.text());
    // The browser's own notes on the GL driver come as warnings too; they are not the page's.
    if (m.type() === "warning" && !/GL Driver Message/.test(m.text())) warnings.push(m.text());
  });
  // What the game shows at the moment the page drops its loading indicator, and how the
  // indicator looks in the next animation frame (gone, not fading over the game).
  await p.addInitScript(() => {
    let mark;
    Object.defineProperty(window, "tilewendFirstFrameMs", {
      configurable: true, get: () => mark,
      set: (v) => {
        mark = v;
        window.tilewendAtFirstFrame = window.tilewendState();
        requestAnimationFrame(() => {
          const s = getComputedStyle(document.getElementById("loading"));
          window.tilewendLoadingAfterFirstFrame = s.display === "none" ? "gone" : `opacity ${s.opacity}`;
        });
      },
    });
  });
  p.on("pageerror", (e) => logs.push("page error: " + e.message));
}
page = context.pages()[0] ?? (await context.newPage());
await watch(page);
cdp = await context.newCDPSession(page);
const figures = {};
let shot = 0;

async function screenshot(name) {
  const file = path.join(outDir, `${String(++shot).padStart(2, "0")}-${name}.png`);
  await page.screenshot({ path: file });
  console.log("screenshot", path.relative(process.cwd(), file));
}

// Mean brightness (0..255) of a screenshot, decoded by the page itself.
async function brightness(png) {
  return page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch("data:image/png;base64," + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    let sum = 0;
    for (let i = 0; i < px.length; i += 4) sum += px[i] + px[i + 1] + px[i + 2];
    return Math.round(sum / (px.length / 4) / 3);
  }, png.toString("base64"));
}

const state = () => page.evaluate(() => window.tilewendState && window.tilewendState());

async function waitFor(what, test, timeoutMs = 15000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const st = await state();
    const found = st && test(st);
    if (found) return found;
    if (Date.now() > until) fail(`timed out waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}

// A node counts as on screen when it is shown and its anchor lies inside the canvas (screens
// are hidden by moving them out of the window).
function onScreen(st, key) {
  const n = st.nodes[key];
  if (!n || !n.shown) return null;
  const [x, y] = n.css;
  const { width, height } = page.viewportSize();
  return x >= 0 && y >= 0 && x <= width && y <= height ? n : null;
}

function centre() {
  const { width, height } = page.viewportSize();
  return [width / 2, height / 2];
}

async function touch(type, x, y) {
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

async function tap([x, y]) {
  await touch("touchStart", x, y);
  await page.waitForTimeout(60);
  await touch("touchEnd", x, y);
}

async function drag([x0, y0], [x1, y1], steps = 8) {
  await touch("touchStart", x0, y0);
  for (let k = 1; k <= steps; ++k) {
    await page.waitForTimeout(16);
    await touch("touchMove", x0 + ((x1 - x0) * k) / steps, y0 + ((y1 - y0) * k) / steps);
  }
  await touch("touchEnd", x1, y1);
}

async function tapNode(key, what) {
  const n = await waitFor(what, (st) => onScreen(st, key));
  await tap(n.css);
}

async function loadGame(label) {
  const started = Date.now();
  await page.waitForFunction(() => window.tilewendFirstFrameMs, null, { timeout: 30000 });
  const firstFrame = await page.evaluate(() => window.tilewendFirstFrameMs);
  // The mark is the home screen drawn, not the loading scene's empty frame before it.
  const atMark = await page.evaluate(() => window.tilewendAtFirstFrame);
  if (!atMark?.nodes["HomeLayer/btn_play"]?.shown || !(atMark.frames > 0))
    fail(`${label}: the loading indicator went before the home screen was drawn`);
  const after = await page.waitForFunction(() => window.tilewendLoadingAfterFirstFrame, null, { timeout: 5000 });
  if ((await after.jsonValue()) !== "gone")
    fail(`${label}: the loading indicator still shows over home (${await after.jsonValue()})`);
  console.log(`${label}: first frame ${firstFrame.toFixed(0)} ms after navigation (waited ${Date.now() - started} ms)`);
  return firstFrame;
}

// Home -> (interstitial) -> world 1 -> level select; returns the level select's state.
async function toLevelSelect() {
  await tapNode("HomeLayer/btn_play", "the home screen's play button");
  // The first interstitial of a run always reaches the host: its card covers the game.
  const card = await page.waitForFunction(() => window.TilewendHost.cardShown(), null, { timeout: 5000 });
  if ((await card.jsonValue()) !== "Ad break") fail("expected the interstitial card");
  return card;
}

function levelItem(st, n) {
  for (const key of Object.keys(st.nodes))
    if (/^LevelLayer\/.*\/btn_lv$/.test(key) && st.nodes[key + "/lv_num"]?.text === String(n)) return key;
  return null;
}

function starsShown(st, itemKey) {
  return [1, 2, 3].filter((k) => st.nodes[`${itemKey}/star${k}`]?.shown).length;
}

// The game's rule for its design area: the 720 x 1280 base scaled to the frame's shape.
function fitDesign([w, h]) {
  const s = Math.max(720 / w, 1280 / h);
  return [w * s, h * s];
}

// The canvas's drawing buffer beside its CSS box and the page's pixel ratio.
const canvasSize = () => page.evaluate(() => {
  const c = document.getElementById("canvas");
  const box = c.getBoundingClientRect();
  return { buffer: [c.width, c.height], css: [box.width, box.height], ratio: window.devicePixelRatio };
});

// After a resize, rotation or pixel-ratio change: the drawing buffer is the CSS box times the
// pixel ratio, the design area has the frame's shape and fills it (no bars), and the game
// goes on drawing something other than black. `overridden`: the pixel ratio was set through
// the protocol, so the picture is taken that way too (Playwright's own screenshot would put
// its page metrics back over it).
async function checkShape(label, [cssW, cssH], ratio, overridden = false) {
  // At most 2 buffer pixels per CSS pixel, whatever the phone reports.
  const want = [Math.round(cssW * Math.min(ratio, 2)), Math.round(cssH * Math.min(ratio, 2))];
  const st = await waitFor(`the ${label} frame`, (s) => s.view.frame.join() === want.join() && s);
  const canvas = await canvasSize();
  if (canvas.ratio !== ratio || canvas.buffer.join() !== want.join() || canvas.css.join() !== [cssW, cssH].join())
    fail(`${label}: canvas ${JSON.stringify(canvas)}, expected a ${want} buffer for ${cssW} x ${cssH} at ratio ${ratio}`);
  const design = fitDesign(want);
  if (Math.abs(st.view.design[0] - design[0]) > 0.02 || Math.abs(st.view.design[1] - design[1]) > 0.02 ||
      st.view.viewport.join() !== `0,0,${want.join()}`)
    fail(`${label}: the design area should fill the frame with ${design}: ${JSON.stringify(st.view)}`);
  // The new size woke the loop (it sleeps while nothing moves): the frame that took it drew it.
  if (!(st.drawCalls > 0)) fail(`${label}: nothing was drawn at the new size`);
  await page.waitForTimeout(400); // screens slide and settle in their new places
  const png = overridden
    ? Buffer.from((await cdp.send("Page.captureScreenshot", { format: "png" })).data, "base64")
    : await page.screenshot();
  const look = await brightness(png);
  if (look < 20) fail(`${label}: the picture is black (brightness ${look})`);
  const file = path.join(outDir, `${String(++shot).padStart(2, "0")}-${label}.png`);
  fs.writeFileSync(file, png);
  console.log("screenshot", path.relative(process.cwd(), file));
}

// Waits for the pause dialog that a tap or key has just asked for, closing the interstitial
// card it may bring first.
async function awaitPauseDialog(label) {
  const until = Date.now() + 8000;
  // The card may come up before the dialog or just after it; a tap meant for the dialog
  // would close the card instead.
  for (;;) {
    if (await page.evaluate(() => window.TilewendHost.cardShown())) {
      await tap(centre());
      await page.waitForFunction(() => !window.TilewendHost.cardShown(), null, { timeout: 5000 });
      continue;
    }
    if (onScreen(await state(), "PauseLayer/dialog")) break;
    if (Date.now() > until) fail(`${label}: the pause dialog did not open`);
    await page.waitForTimeout(100);
  }
  await page.waitForTimeout(500); // the dialog pops in
}

// A tap on the game screen's pause button opens the pause dialog (after the interstitial it
// may ask for); its continue button closes it again.
async function pauseAndContinue(label, byBack = false) {
  await tapNode("GameLayer/footer/btn_pause", `the pause button (${label})`);
  await awaitPauseDialog(label);
  // The browser's back closes the top dialog as its own resume button does.
  if (byBack) await page.evaluate(() => history.back());
  else await tapNode("PauseLayer/dialog/btn_continue", `the continue button (${label})`);
  await waitFor(`the pause dialog closing (${label})`, (st) => !onScreen(st, "PauseLayer/dialog"));
}

// The canvas is drawn again only where the picture changed, and not at all while nothing on
// it does: what that leaves must be the picture a whole redraw of the same frame gives. While
// nothing moves the loop sleeps: no frame runs at all.
async function checkRedraws(label, { still = false } = {}) {
  // What is still settling (stars landing) settles first, on a slow machine too.
  for (let until = Date.now() + 5000; still && Date.now() < until;) {
    const drawn = (await state()).framesDrawn;
    await page.waitForTimeout(300);
    if ((await state()).framesDrawn === drawn) break;
  }
  const before = await state();
  await page.waitForTimeout(600);
  const after = await state();
  // Something moves: frames run, as few as it needs (a slow glide poses 30 times a second and
  // holds still between its strokes).
  if (!still && after.frames === before.frames) fail(`${label}: the game ran no frame in 600 ms`);
  if (still && after.frames !== before.frames)
    fail(`${label}: ${after.frames - before.frames} frames ran in 600 ms with nothing moving`);
  if (still && after.framesDrawn !== before.framesDrawn)
    fail(`${label}: a screen with nothing moving was drawn ${after.framesDrawn - before.framesDrawn} more times`);
  const differ = await page.evaluate(() => Module._tw_web_redraw_difference());
  if (differ !== 0) fail(`${label}: ${differ} rows of the canvas differ from its frame drawn whole`);
}

// A finger that moves a tile a little sees it move in the next frame the game runs (one that
// comes too soon after the last is left out on fast displays), and the tile goes home when the
// finger lets go short of a slide.
async function checkTouchShown(from, to) {
  await page.evaluate(() => {
    window.tilewendTouchSeen = [];
    window.addEventListener("touchmove", () => {
      const drawn = Module._tw_web_frames_drawn(), ran = window.tilewendState().frames;
      const look = () => {
        if (window.tilewendState().frames === ran) requestAnimationFrame(look);
        else window.tilewendTouchSeen.push(Module._tw_web_frames_drawn() - drawn);
      };
      requestAnimationFrame(look);
    }, { capture: true, once: true });
  });
  const moves0 = game(await state()).moveNum;
  const len = Math.hypot(to[0] - from[0], to[1] - from[1]);
  await touch("touchStart", ...from);
  await page.waitForTimeout(100);
  await touch("touchMove", from[0] + ((to[0] - from[0]) * 12) / len, from[1] + ((to[1] - from[1]) * 12) / len);
  await page.waitForTimeout(200);
  await touch("touchEnd", ...from);
  await page.waitForTimeout(300);
  const seen = await page.evaluate(() => window.tilewendTouchSeen);
  if (seen.length !== 1 || !(seen[0] >= 1)) fail("a tile moved by a finger was not drawn in the next frame the game ran: " + JSON.stringify(seen));
  if (game(await state()).moveNum !== moves0) fail("a short touch on a tile counted as a slide");
}

const game = (st) => st.app?.game;
const sameCell = (a, b) => a[0] === b[0] && a[1] === b[1];

// Arrows, one press at a time, each seen to move the cursor a cell nearer, until it is on `to`.
async function cursorTo(to) {
  for (;;) {
    const at = game(await state()).cursor.cell;
    if (sameCell(at, to)) return;
    const key = at[0] < to[0] ? "ArrowRight" : at[0] > to[0] ? "ArrowLeft" : at[1] < to[1] ? "ArrowDown" : "ArrowUp";
    await page.keyboard.press(key);
    await waitFor(`the cursor leaving ${at} by ${key}`, (st) => !sameCell(game(st).cursor.cell, at) && game(st).cursor.shown);
  }
}

// What the page did with each key the game saw: a key the game takes has its default kept
// from the page (arrows and Space would scroll it, Tab would walk its focus), any other key
// keeps it. Recorded after the game's own handler has run.
async function watchKeys() {
  await page.evaluate(() => {
    window.tilewendKeys = [];
    window.addEventListener("keydown", (e) => window.tilewendKeys.push({ key: e.key, prevented: e.defaultPrevented }));
  });
}

async function keyKept(key, takenByGame) {
  const seen = await page.evaluate(() => window.tilewendKeys.splice(0));
  const mine = seen.filter((k) => k.key === key);
  if (!mine.length) fail(`the page saw no ${key} key`);
  if (mine.some((k) => k.prevented !== takenByGame))
    fail(`${key}: the page's default was ${takenByGame ? "not " : ""}kept from it: ${JSON.stringify(mine)}`);
}

// What a key behind a card could change: the screens, the ring, the board, the rubies.
function behindCard(st) {
  const g = game(st);
  return JSON.stringify({ entered: g.entered, focus: g.focus, cursor: g.cursor, rubies: g.rubies,
    moves: g.moveNum, guide: g.board?.guideShown ?? null });
}

async function pressAll(keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(50);
  }
}

// The ad break over the world select takes the keys: Tab and the arrows reach nothing behind
// it, and Esc closes the card alone (the world select stays, no screen goes back).
async function keysStayOnTheAdBreak() {
  await page.focus("#canvas");
  const before = behindCard(await state());
  await pressAll(["Tab", "ArrowDown", "Tab", "h"]);
  if (!(await page.evaluate(() => window.TilewendHost.cardShown())))
    fail("the ad break closed by itself before its keys were checked");
  if (behindCard(await state()) !== before) fail(`keys acted behind the ad break: ${before} -> ${behindCard(await state())}`);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !window.TilewendHost.cardShown(), null, { timeout: 1000 });
  await page.waitForTimeout(300);
  const after = await state();
  if (behindCard(after) !== before || !game(after).entered.stage)
    fail(`Esc on the ad break acted behind it too: ${before} -> ${behindCard(after)}`);
}

// The video card plays on through every key, and nothing behind it moves.
async function keysStayOnTheVideo() {
  const before = behindCard(await state());
  await pressAll(["Escape", "Space", "Enter", "Tab", "ArrowRight"]);
  if ((await page.evaluate(() => window.TilewendHost.cardShown())) !== "Rewarded video")
    fail("a key closed the rewarded video");
  if (behindCard(await state()) !== before) fail(`keys acted behind the video: ${before} -> ${behindCard(await state())}`);
}

// The turn-your-phone card takes every key and touch: no hint is bought, no tile moves, no
// dialog opens unseen.
async function inputStaysOnTheTurnCard() {
  await page.focus("#canvas");
  const before = behindCard(await state());
  await pressAll(["h", "ArrowRight", "Enter", "ArrowDown", "Space", "ArrowLeft", "Tab", "Escape"]);
  await tap(centre());
  await page.waitForTimeout(400);
  if (behindCard(await state()) !== before) fail(`input acted behind the turn card: ${before} -> ${behindCard(await state())}`);
}

// Keyboard play on the board: Tab rings the header's first button without the focus leaving
// the canvas; arrows take the cursor to a tile, Enter picks it and an arrow slides it into the
// empty corner (a slide that joins nothing), which counts as a drag would; Ctrl+Z undoes it,
// Ctrl+Y redoes it, U undoes it again; Esc opens the pause dialog and Esc closes it.
async function keyboardPlay() {
  const [from, to] = [[2, 0], [3, 0]];
  const st0 = await state();
  const cells0 = game(st0).board.cells;
  if (!cells0[from[0]][from[1]] || cells0[from[0]][from[1]].fix || cells0[to[0]][to[1]] !== null)
    fail(`keys: expected a movable tile at ${from} beside an empty ${to}: ${JSON.stringify(cells0)}`);
  const moves0 = game(st0).moveNum;
  const movesLabel = Object.keys(st0.nodes).find((k) => /^GameLayer\/.*\/num_move$/.test(k));
  if (!movesLabel) fail("keys: no moves counter on the game screen");
  await watchKeys();
  await page.focus("#canvas");
  const scroll0 = await page.evaluate(() => [window.scrollX, window.scrollY]);

  await page.keyboard.press("Tab");
  await waitFor("Tab ringing a button of the game screen", (st) => game(st).focus);
  await keyKept("Tab", true);
  if (await page.evaluate(() => document.activeElement?.id) !== "canvas") fail("Tab moved the focus off the canvas");

  // The first arrow takes the keys back to the board from the ringed button.
  await cursorTo(from);
  if (game(await state()).focus !== null) fail("an arrow left a button ringed");
  const arrows = (await page.evaluate(() => window.tilewendKeys.splice(0))).filter((k) => k.key.startsWith("Arrow"));
  if (!arrows.length || arrows.some((k) => !k.prevented)) fail("arrows were left to the page: " + JSON.stringify(arrows));
  await page.keyboard.press("Enter");
  await waitFor("Enter picking the tile", (st) => game(st).cursor.picked);
  await page.keyboard.press("ArrowRight");
  const slid = await waitFor("the picked tile sliding right", (st) => game(st).moveNum === moves0 + 1 && st);
  const g = game(slid);
  if (JSON.stringify(g.board.cells[to[0]][to[1]]) !== JSON.stringify(cells0[from[0]][from[1]]) || g.board.cells[from[0]][from[1]] !== null)
    fail(`keys: the tile did not move from ${from} to ${to}: ${JSON.stringify(g.board.cells)}`);
  if (g.board.moves !== 1 || g.board.moveCursor !== 0 || g.board.complete || g.cursor.picked || !sameCell(g.cursor.cell, to))
    fail("keys: after the slide " + JSON.stringify({ board: g.board, cursor: g.cursor }));
  await waitFor("the moves counter showing the slide", (st) => st.nodes[movesLabel].text === String(moves0 + 1));
  await expectSpoken(cdp, page, `${moves0 + 1} move${moves0 === 0 ? "" : "s"}`, "the slide by keys");
  await keyKept("ArrowRight", true);

  // Undo and redo count no move, as their buttons do.
  const undone = (st) => game(st).board.moveCursor === -1 && JSON.stringify(game(st).board.cells) === JSON.stringify(cells0);
  await page.keyboard.press("Control+z");
  await waitFor("Ctrl+Z putting the tile back", undone);
  await page.keyboard.press("Control+y");
  await waitFor("Ctrl+Y sliding it again", (st) => game(st).board.moveCursor === 0 && game(st).board.cells[from[0]][from[1]] === null);
  await page.keyboard.press("u");
  await waitFor("U putting the tile back", undone);
  if (game(await state()).moveNum !== moves0 + 1) fail("keys: undo or redo counted a move");
  // A key the game does not take stays the page's.
  await page.keyboard.press("a");
  await keyKept("a", false);
  const scroll = await page.evaluate(() => [window.scrollX, window.scrollY]);
  if (!sameCell(scroll, scroll0)) fail(`the keys scrolled the page from ${scroll0} to ${scroll}`);
  await screenshot("keys-undone");

  await page.keyboard.press("Escape");
  await awaitPauseDialog("Esc on the board");
  await expectSpoken(cdp, page, "Paused", "the pause dialog");
  if (!game(await state()).entered.pause) fail("keys: the pause dialog is shown but the pause screen is not entered");
  await page.keyboard.press("Escape");
  await waitFor("Esc closing the pause dialog", (st) => !game(st).entered.pause && !onScreen(st, "PauseLayer/dialog"));
}

// The hand's answer through the page: a picked tile pushed off the board moves nothing, blushes
// and asks navigator.vibrate (stubbed here to record) for one short pulse.
async function vibrationOnARefusedSlide() {
  await page.evaluate(() => {
    window.tilewendVibrations = [];
    navigator.vibrate = (pattern) => { window.tilewendVibrations.push(pattern); return true; };
  });
  const from = [2, 0];
  const moves0 = game(await state()).moveNum;
  await page.focus("#canvas");
  await cursorTo(from);
  await page.keyboard.press("Enter");
  await waitFor("Enter picking the tile", (st) => game(st).cursor.picked);
  await page.keyboard.press("ArrowUp");
  await waitFor("the refused slide's blush", (st) => game(st).board.refused && sameCell(game(st).board.refused, from));
  const felt = await page.evaluate(() => window.tilewendVibrations);
  if (felt.length !== 1 || !(felt[0] > 0 && felt[0] <= 40)) fail("a refused slide asked for " + JSON.stringify(felt));
  const st = await state();
  if (game(st).moveNum !== moves0 || !st.app.haptics.available) fail("refused slide: " + JSON.stringify({ moves: game(st).moveNum, haptics: st.app.haptics }));
  await page.keyboard.press("Enter"); // the tile is let go
  await waitFor("the tile let go", (st) => !game(st).cursor.picked);
}

// The files the page fetches after its first package (boot.js as built lists them).
function lateFiles() {
  const m = /var LATE = (\[.*\]);/.exec(fs.readFileSync(path.join(siteDir, "boot.js"), "utf8"));
  if (!m) fail("boot.js lists no files to fetch after the first package");
  return JSON.parse(m[1].replace(/,\s*\]$/, "]")).map(([f]) => "/" + f);
}

const waitingMarkShown = () => page.evaluate(() => {
  const el = document.getElementById("loading");
  return getComputedStyle(el).display !== "none" && el.classList.contains("waiting");
});

// A first visit on a slow network, in a browser of its own (empty caches, no offline copy):
// home is drawn from the first package alone while the rest is held back; the level select
// comes with the sheets it needs; a board reached before its tiles are in waits on the
// progress mark, then plays. Every file comes once, and the offline copy starts the game.
async function slowNetworkVisit() {
  const browser = await chromium.launch({
    executablePath: findChromium(), headless: true, chromiumSandbox: process.getuid?.() !== 0,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  try {
    const fresh = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
      hasTouch: true, isMobile: true });
    page = await fresh.newPage();
    await watch(page);
    cdp = await fresh.newCDPSession(page);
    const late = lateFiles();
    const tiles = late.filter((f) => f.startsWith("/tile/"));
    if (!tiles.length || !late.includes("/ui/all_image_2.png")) fail("the tile and second UI sheets should come after home: " + late);
    const releaseTiles = server.hold(tiles);
    const releaseRest = server.hold(late.filter((f) => !tiles.includes(f)));
    for (const k of Object.keys(server.sent)) delete server.sent[k];
    await page.goto(url + "index.html?ads=off");
    await loadGame("slow network, home");
    const early = Object.keys(server.sent).filter((f) => late.includes(f));
    if (early.length) fail("home waited for files it does not draw: " + early.join(", "));
    await page.waitForTimeout(300);
    await screenshot("slow-home");
    if (await waitingMarkShown()) fail("home is covered by the progress mark");

    releaseRest();
    const whole = (f) => server.sent[f] >= fs.statSync(path.join(siteDir, f.slice(1))).size;
    await waitFor("the sheets but the tiles", () => late.every((f) => tiles.includes(f) || whole(f)));
    await page.waitForTimeout(300); // the last bytes reach the game
    await tapNode("HomeLayer/btn_play", "the play button");
    await page.waitForTimeout(800); // the world buttons fly in
    await tapNode("StageLayer/btn_stage1", "world 1");
    const item1 = await waitFor("level 1 in the level select", (st) => {
      const key = levelItem(st, 1);
      return key && onScreen(st, "LevelLayer/btn_back") && onScreen(st, key) ? key : null;
    });
    if (await waitingMarkShown()) fail("the level select waits though its sheets are in");
    await tapNode(item1, "level 1");
    await waitFor("the board", (st) => st.board && st.board.shown && onScreen(st, "GameLayer/board"));
    await page.waitForFunction(() => {
      const el = document.getElementById("loading");
      return getComputedStyle(el).display !== "none" && el.classList.contains("waiting");
    }, null, { timeout: 5000 }).catch(() => fail("a board without its tiles is not covered by the progress mark"));
    await page.waitForTimeout(300);
    await screenshot("slow-board-waiting");
    // Touches meanwhile are the mark's, not the board's.
    const board = (await state()).board;
    const m = levels[0].moves[0];
    const step = [[-1, 0], [1, 0], [0, -1], [0, 1]];
    const from = board.cells[m.x * 4 + m.y], to = board.cells[(m.x + step[m.d][0]) * 4 + (m.y + step[m.d][1])];
    await drag(from, to);
    await page.waitForTimeout(400);
    await page.keyboard.press("Escape"); // nor its keys: no pause dialog opens
    await page.waitForTimeout(300);
    const under = await state();
    if (game(under).board.moves !== 0) fail("a slide reached the board under the progress mark");
    if (game(under).entered.pause) fail("a key reached the game under the progress mark");

    // Once the screen under the mark is still the loop sleeps; the tiles' arrival wakes it,
    // and the mark goes with the frame that draws them.
    let still = (await state()).frames;
    for (const until = Date.now() + 10000; Date.now() < until;) {
      await page.waitForTimeout(500);
      const now = (await state()).frames;
      if (now === still) break;
      still = now;
    }
    releaseTiles();
    await page.waitForFunction(() => getComputedStyle(document.getElementById("loading")).display === "none",
      null, { timeout: 15000 }).catch(() => fail("the progress mark stayed after the tiles arrived"));
    if (!((await state()).frames > still)) fail("the progress mark went without a frame that draws the tiles");
    await page.waitForTimeout(300);
    await screenshot("slow-board");
    await drag(from, to);
    await waitFor("the slide counted", (st) => game(st).board.moves === 1);

    // Each file once, then the offline copy starts the game.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await caches.keys()).some((n) => n.startsWith("tilewend-")), null, { timeout: 20000 });
    await page.waitForTimeout(500);
    for (const [f, n] of Object.entries(server.sent)) {
      const size = fs.statSync(path.join(siteDir, f.slice(1) || "index.html")).size;
      if (n > size && !f.startsWith("/icons/")) fail(`the slow visit fetched ${f} more than once (${n} bytes of ${size})`);
    }
    const missing = late.filter((f) => !server.sent[f]);
    if (missing.length) fail("the slow visit never fetched " + missing.join(", "));
    await fresh.setOffline(true);
    await page.reload();
    await loadGame("slow network, offline reload");
    await waitFor("the offline home", (st) => onScreen(st, "HomeLayer/btn_play"));
    await fresh.setOffline(false);

    // A sheet that never comes: home plays, and the screen that needs it says so instead of
    // waiting for ever.
    const refused = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
      hasTouch: true, isMobile: true });
    await refused.route("**/ui/all_image_2.png", (r) => r.abort());
    page = await refused.newPage();
    await watch(page);
    cdp = await refused.newCDPSession(page);
    const logged = logs.length;
    await page.goto(url + "index.html?ads=off");
    await loadGame("a refused sheet, home");
    await tapNode("HomeLayer/btn_play", "the play button");
    await page.waitForFunction(() => /could not load \(ui\/all_image_2\.png/.test(document.getElementById("loading-text").textContent) &&
      getComputedStyle(document.getElementById("loading")).display !== "none", null, { timeout: 15000 })
      .catch(async () => fail(`a refused sheet: the page shows "${await page.textContent("#loading-text")}"`));
    logs.length = logged; // that page's errors were the point
  } finally {
    await browser.close();
  }
}

try {
  // A game file that cannot be fetched, is missing or arrives cut short: the page says so
  // instead of loading forever or starting without its pictures.
  const dataFile = fs.readFileSync(path.join(siteDir, "tilewend.data"));
  for (const [what, file, answer, message] of [
    ["a refused data file", "tilewend.data", (r) => r.abort(), /could not load/],
    ["a refused program", "tilewend.wasm", (r) => r.abort(), /could not load \(tilewend\.wasm/],
    ["a missing program script", "tilewend.js", (r) => r.fulfill({ status: 404, body: "" }), /could not load \(tilewend\.js/],
    ["a data file cut short", "tilewend.data",
      (r) => r.fulfill({ status: 200, contentType: "application/octet-stream", body: dataFile.subarray(0, dataFile.length >> 1) }),
      new RegExp(`damaged \\(${dataFile.length >> 1} of ${dataFile.length} bytes`)],
  ]) {
    await context.route("**/" + file, answer);
    await page.goto(url + "index.html?e2e");
    await page.waitForFunction((re) => new RegExp(re).test(document.getElementById("loading-text").textContent),
      message.source, { timeout: 20000 }).catch(async () => {
      fail(`${what}: the page shows "${await page.textContent("#loading-text")}"`);
    });
    if (await page.evaluate(() => window.tilewendFirstFrameMs)) fail(`${what}: the game started anyway`);
    await context.unroute("**/" + file);
  }
  logs.length = warnings.length = 0; // those pages' errors were the point
  for (const k of Object.keys(server.sent)) delete server.sent[k];

  // A damaged saved value must not stop the game: it starts on the default instead.
  await page.evaluate((k) => localStorage.setItem(k, "i:not-a-number"), STORE + "user_data_rubies");
  await page.reload();
  figures.firstFrameMs = await loadGame("first visit");
  await checkAfterStart(cdp, page);
  // The game's own lines reach the console at its log level, not as warnings.
  if (!logs.some((l) => /^AudioPlayer|^Web|^Renderer|^[A-Z][A-Za-z]+: /.test(l)))
    fail("no line of the game reached the console: " + logs.slice(0, 5).join(" | "));
  if (warnings.length) fail("the page warned: " + warnings.join(" | "));
  // The offline cache is filled from what the visit fetched: no file of the game comes twice
  // (icons aside: the browser's favicon and app-icon loaders fetch them on their own terms).
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).some((n) => n.startsWith("tilewend-")), null, { timeout: 20000 });
  await page.waitForTimeout(500);
  for (const [f, n] of Object.entries(server.sent)) {
    const size = fs.statSync(path.join(siteDir, f.slice(1) || "index.html")).size;
    if (n > size && !f.startsWith("/icons/")) fail(`the first visit fetched ${f} more than once (${n} bytes of ${size})`);
  }
  figures.firstVisitBytes = Object.values(server.sent).reduce((a, b) => a + b, 0);
  // An installable, phone-grade page: zoom left to the browser's accessibility (touch-action
  // keeps it off the game), a manifest that asks for portrait, launcher icons with no
  // transparent corner.
  const pageFacts = await page.evaluate(async () => {
    const manifest = await (await fetch("manifest.webmanifest")).json();
    const corner = async (src) => {
      const img = await createImageBitmap(await (await fetch(src)).blob());
      const c = new OffscreenCanvas(img.width, img.height).getContext("2d");
      c.drawImage(img, 0, 0);
      return c.getImageData(0, 0, 1, 1).data[3];
    };
    return {
      viewport: document.querySelector("meta[name=viewport]").content,
      description: document.querySelector("meta[name=description]")?.content ?? "",
      manifest, maskable: await corner("icons/icon-maskable-512.png"),
      apple: await corner(document.querySelector("link[rel=apple-touch-icon]").href),
    };
  });
  if (/user-scalable=no|maximum-scale/.test(pageFacts.viewport)) fail("the page locks zoom: " + pageFacts.viewport);
  if (!pageFacts.description || !pageFacts.manifest.id || pageFacts.manifest.orientation !== "portrait")
    fail("the page or its manifest lacks a description, an id or portrait");
  if (pageFacts.maskable !== 255 || pageFacts.apple !== 255)
    fail(`the launcher icons have transparent corners (maskable ${pageFacts.maskable}, apple ${pageFacts.apple})`);
  await page.waitForTimeout(300);
  await screenshot("home");
  figures.homeDrawCallsPerFrame = (await state()).drawCalls;
  await checkRedraws("home", { still: true }); // home has no motion of its own

  // Page hidden: the frame loop stops; shown again: it goes on.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const hiddenAt = (await state()).frames;
  await page.waitForTimeout(400);
  if ((await state()).frames !== hiddenAt) fail("frames ran while the page was hidden");
  await setHidden(false);
  await waitFor("a frame after the page is shown again", (st) => st.frames > hiddenAt);

  // The browser takes the GL context away and gives it back (as phones do): the game keeps
  // running and draws the same picture again, its textures uploaded anew.
  const homeLook = await brightness(await page.screenshot());
  await page.evaluate(() => {
    window.tilewendLoseGL = Module.canvas.getContext("webgl").getExtension("WEBGL_lose_context");
    window.tilewendLoseGL.loseContext();
  });
  const lostAt = (await state()).frames;
  await page.waitForTimeout(200);
  await page.evaluate(() => window.tilewendLoseGL.restoreContext());
  await waitFor("a frame drawn once the GL context is back", (st) => st.frames > lostAt);
  await page.waitForTimeout(300);
  const restoredLook = await brightness(await page.screenshot());
  if (Math.abs(restoredLook - homeLook) > 0.05 * homeLook)
    fail(`after the GL context came back the home screen looks different (${homeLook} -> ${restoredLook})`);

  // One finger at a time: a second finger on the play button while the first rests on the
  // background does nothing.
  const play = (await state()).nodes["HomeLayer/btn_play"].css;
  const rest = { x: 195, y: 60, id: 1, radiusX: 4, radiusY: 4, force: 1 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [rest] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart",
    touchPoints: [rest, { ...rest, x: play[0], y: play[1], id: 2 }] });
  await page.waitForTimeout(100);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await page.waitForTimeout(500);
  if (await page.evaluate(() => window.TilewendHost.cardShown()) || !onScreen(await state(), "HomeLayer/btn_play"))
    fail("a second finger pressed the play button");

  await toLevelSelect();
  await screenshot("interstitial");
  await checkCard(cdp, page, "Ad break", "Ad break. Tap to close.");
  // That first touch unlocked the audio, and the browser decoded every sound.
  const audio = await page.waitForFunction(() => {
    const a = Module.twAudio;
    return a && a.ctx.state === "running" && Object.keys(a.pending).length === 0 &&
      { decoded: Object.keys(a.buffers).length, failed: Object.keys(a.failed), music: a.musicWanted };
  }, null, { timeout: 10000 }).then((h) => h.jsonValue());
  if (audio.decoded !== 9 || audio.failed.length || !audio.music)
    fail("audio after the first touch: " + JSON.stringify(audio));
  await keysStayOnTheAdBreak();

  const rubies = await waitFor("the world select", (st) => onScreen(st, "StageLayer/btn_stage1") && st.nodes["StageLayer/btn_shop/dm_num"]);
  if (rubies.text !== "20") fail(`a damaged ruby count should read as the default 20, shows ${rubies.text}`);
  await page.waitForTimeout(800); // the world buttons fly in
  await screenshot("worlds");
  await tapNode("StageLayer/btn_stage1", "world 1");

  const item1 = await waitFor("level 1 in the level select", (st) => {
    const key = levelItem(st, 1);
    return key && onScreen(st, "LevelLayer/btn_back") && onScreen(st, key) ? key : null;
  });
  await page.waitForTimeout(400);
  await screenshot("levels");
  await tapNode(item1, "level 1");

  // The stored solution of level 1, slide by slide.
  const moves = levels[0].moves;
  const step = [[-1, 0], [1, 0], [0, -1], [0, 1]]; // d: 0 left, 1 right, 2 up, 3 down
  await waitFor("the board", (st) => st.board && st.board.shown && onScreen(st, "GameLayer/board"));
  await page.waitForTimeout(600); // the game screen settles
  await screenshot("level1");
  await expectSpoken(cdp, page, "World 1, level 1. Target 1 move. One slide joins the track.", "level 1 begun");
  await keyboardPlay();
  await vibrationOnARefusedSlide();

  // Mid-level the phone turns on its side, the page takes a tablet's shapes, upright and
  // turned, then the phone's again, first at its own pixel ratio, then at 3 and back at 2.
  // Every time the game fills the new shape, keeps drawing, and a tap on pause lands on the
  // pause button.
  const phone = page.viewportSize();
  for (const [label, size] of [["phone-landscape", { width: phone.height, height: phone.width }],
    ["tablet-upright", { width: 768, height: 1024 }], ["tablet-landscape", { width: 1024, height: 768 }],
    ["phone-portrait-again", phone]]) {
    await page.setViewportSize(size);
    await checkShape(label, [size.width, size.height], 2);
    // A phone on its side would get cells and buttons smaller than a finger: the page asks
    // for it upright and takes the touches meanwhile. Tablets play either way.
    const turnCard = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
    if (turnCard !== (label === "phone-landscape")) fail(`${label}: the turn-your-phone card is ${turnCard ? "up" : "not up"}`);
    if (turnCard) await inputStaysOnTheTurnCard();
    else await pauseAndContinue(label);
  }
  // Playwright cannot change a page's pixel ratio; the protocol can. Its override stays until
  // cleared before the next resize (it would hide Playwright's).
  const setRatio = (ratio) => cdp.send("Emulation.setDeviceMetricsOverride",
    { width: phone.width, height: phone.height, deviceScaleFactor: ratio, mobile: true });
  await setRatio(3);
  await checkShape("phone-ratio-3", [phone.width, phone.height], 3, true);
  await pauseAndContinue("pixel ratio 3, closed by the browser's back", true);
  await setRatio(2);
  await checkShape("phone-ratio-2", [phone.width, phone.height], 2, true);
  const board = (await state()).board;
  await checkTouchShown(board.cells[moves[0].x * 4 + moves[0].y],
    board.cells[(moves[0].x + step[moves[0].d][0]) * 4 + (moves[0].y + step[moves[0].d][1])]);
  // Still unless the first levels' gesture glides over it (a touch starts its glides again).
  await checkRedraws("board", { still: !game(await state()).lesson?.hand });
  let runStart = 0;
  for (const [k, m] of moves.entries()) {
    const from = board.cells[m.x * 4 + m.y];
    const to = board.cells[(m.x + step[m.d][0]) * 4 + (m.y + step[m.d][1])];
    if (k === moves.length - 1) runStart = (await state()).frames;
    await drag(from, to);
    if (k < moves.length - 1) await page.waitForTimeout(350); // the tile snaps home
  }
  // The last slide joins the track and the ball runs: a picture of it, and the page's frame
  // intervals meanwhile.
  await screenshot("ball-run");
  const intervals = await page.evaluate(() => new Promise((done) => {
    const out = [];
    let last = performance.now();
    const tick = (t) => {
      out.push(t - last);
      last = t;
      if (out.length < 30) requestAnimationFrame(tick);
      else done(out);
    };
    requestAnimationFrame(tick);
  }));
  const mean = (a) => a.reduce((s, v) => s + v, 0) / a.length;
  const p95 = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length * 0.95)];
  figures.frameIntervalMs = { mean: +mean(intervals.slice(1)).toFixed(2), p95: +p95(intervals.slice(1)).toFixed(2) };

  const dialog = await waitFor("the level-complete dialog", (st) => onScreen(st, "OverLayer/dialog"), 20000);
  await expectSpoken(cdp, page, /^Level complete with [0-3] stars?\.$/, "the level-complete dialog");
  // The game's own work in each frame from the joining slide to the dialog: the ball run.
  const atDialog = await state();
  const runFrames = Math.min(atDialog.frames - runStart, atDialog.frameWorkMs.length);
  const work = atDialog.frameWorkMs.slice(-runFrames);
  figures.ballRunFrames = runFrames;
  figures.dialogDrawCallsPerFrame = atDialog.drawCalls;
  figures.wasmHeapBytes = await page.evaluate(() => Module.HEAP8.length);
  figures.ballRunFrameWorkMs = { mean: +mean(work).toFixed(2), p95: +p95(work).toFixed(2), max: Math.max(...work) };
  await page.waitForTimeout(2500); // the stars land
  const done = await state();
  const stars = [1, 2, 3].filter((k) => done.nodes[`OverLayer/dialog/star${k}`]?.shown).length;
  await screenshot("level-complete");
  await checkRedraws("level-complete dialog", { still: true });
  if (!dialog) fail("no dialog");
  const saved = await page.evaluate((p) => ({
    stars: localStorage.getItem(p + "user_data_level_stars_0_1"),
    unlock2: localStorage.getItem(p + "user_data_level_unlock_0_2"),
    slides: localStorage.getItem(p + "tw_stats_slides"),
  }), STORE);
  if (saved.stars !== `i:${stars}`) fail(`the dialog shows ${stars} stars but the store holds ${saved.stars}`);
  if (!saved.unlock2 || saved.unlock2 === "i:0") fail(`level 2 is not unlocked in the store (${saved.unlock2})`);
  // Beside the stars: this play's moves against the level's target (1) and its best; every
  // slide made is counted in the store.
  const line = ["num_moves", "num_target", "num_best"].map((n) => done.nodes[`OverLayer/dialog/play_score/${n}`]?.text);
  const moved = String(game(done).moveNum);
  if (line.join(" ") !== `${moved} 1 ${moved}`) fail(`the dialog's moves, target and best read ${line.join(" ")} after ${moved} moves`);
  if (!(Number(saved.slides?.slice(2)) >= Number(moved))) fail(`the store counts ${saved.slides} slides after ${moved} moves`);

  // Reload: the progress comes back from localStorage.
  await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
  await page.reload();
  figures.reloadFirstFrameMs = await loadGame("reload");
  await toLevelSelect();
  await tap(centre());
  await tapNode("StageLayer/btn_stage1", "world 1 after the reload");
  const after = await waitFor("the level select after the reload", (st) => {
    const k1 = levelItem(st, 1), k2 = levelItem(st, 2);
    return k1 && k2 && onScreen(st, k1) ? { st, k1, k2 } : null;
  });
  await page.waitForTimeout(400);
  await screenshot("levels-after-reload");
  const keptStars = starsShown(after.st, after.k1);
  if (keptStars !== stars) fail(`level 1 shows ${keptStars} stars after the reload, ${stars} before`);
  if (after.st.nodes[`${after.k2}/level_locked`]?.shown) fail("level 2 is locked again after the reload");

  // A rewarded video from the level select: the page's card counts down, then calls the
  // game's closeVideo, which credits 3 rubies.
  const rubiesBefore = Number(after.st.nodes["LevelLayer/btn_shop/dm_num"].text);
  await tapNode("LevelLayer/btn_free", "the free rubies button");
  await page.waitForFunction(() => window.TilewendHost.cardShown() === "Rewarded video", null, { timeout: 5000 });
  await screenshot("rewarded-video");
  await checkCard(cdp, page, "Rewarded video", "Rewarded video.");
  await keysStayOnTheVideo();
  await waitFor("the video's 3 rubies", (st) => Number(st.nodes["LevelLayer/btn_shop/dm_num"]?.text) === rubiesBefore + 3, 10000);
  if (await page.evaluate(() => window.TilewendHost.cardShown())) fail("the video card stayed up");

  // The browser refuses every save (quota full): the game goes on with its values, tells the
  // player once, and saves them as soon as the browser takes writes again.
  await page.evaluate(() => {
    window.realSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
  });
  const rubiesFull = rubiesBefore + 6;
  await tapNode("LevelLayer/btn_free", "the free rubies button, storage full");
  await page.waitForFunction(() => window.TilewendHost.cardShown() === "Rewarded video", null, { timeout: 5000 });
  await waitFor("3 more rubies with the storage full", (st) => Number(st.nodes["LevelLayer/btn_shop/dm_num"]?.text) === rubiesFull, 10000);
  await page.waitForFunction(() => document.getElementById("storage-notice"), null, { timeout: 5000 });
  await screenshot("storage-full-notice");
  const keyRubies = STORE + "user_data_rubies";
  if (await page.evaluate((k) => localStorage.getItem(k), keyRubies) === `i:${rubiesFull}`) fail("a refused save reached the storage");
  await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
  await page.waitForFunction(([k, v]) => localStorage.getItem(k) === v, [keyRubies, `i:${rubiesFull}`], { timeout: 10000 })
    .catch(() => fail("the refused rubies were not saved once the browser took writes again"));

  // The browser's back goes back one screen as the screens' own back buttons do, and leaves
  // the game only from home.
  const back = () => page.evaluate(() => history.back());
  await back();
  await waitFor("the world select after back", (st) => onScreen(st, "StageLayer/btn_stage1") && !onScreen(st, "LevelLayer/btn_back"));
  await page.waitForTimeout(600);
  await back();
  await waitFor("home after back", (st) => onScreen(st, "HomeLayer/btn_play") && !onScreen(st, "StageLayer/btn_stage1"));
  await page.waitForTimeout(600);
  const before = await page.evaluate(() => performance.timeOrigin);
  await back();
  const until = Date.now() + 10000;
  while ((await page.evaluate(() => performance.timeOrigin).catch(() => before)) === before) {
    if (Date.now() > until) fail("back on the home screen did not leave the page");
    await page.waitForTimeout(100);
  }
  await page.goto(url + "index.html?e2e");
  await loadGame("after leaving by back");
  await resumeAfterReload({ page, url, levels, state, waitFor, onScreen, tapNode, drag, screenshot, loadGame, fail });

  // A shared link opens its board straight on the game screen: a board that is none of the
  // levels (an earlier level file's level 90), certified at its 12 slides, played as a puzzle. The pause dialog's share button hands the same link
  // to the share sheet, or without one copies it with a note; a mistyped code stays at home
  // with a note naming its fault. Neither touches the saved progress.
  const code = "Bm18QBsEDlBDGMQl";
  const progressBefore = await page.evaluate((k) => localStorage.getItem(k), STORE + "user_data_best_moves_0_90");
  await page.goto(url + `index.html?ads=off&p=${code}`);
  const opened = await waitFor("the shared board on the game screen", (st) =>
    onScreen(st, "GameLayer/footer/btn_pause") && st.app?.game?.puzzle ? st : null, 30000);
  if (opened.app.game.code !== code || opened.app.game.target !== 12)
    fail(`the link opened ${opened.app.game.code} with target ${opened.app.game.target}`);
  if (opened.nodes["GameLayer/header/header_point/num_target"]?.text !== "12") fail("the shared board does not show its target 12");
  await page.waitForTimeout(400);
  await screenshot("shared-link");
  await page.evaluate(() => {
    window.sharedWith = null;
    navigator.share = (data) => { window.sharedWith = data; return Promise.resolve(); };
  });
  await tapNode("GameLayer/footer/btn_pause", "the pause button of the shared board");
  await awaitPauseDialog("shared board");
  await tapNode("PauseLayer/dialog/btn_share", "the share button");
  const sheet = await page.waitForFunction(() => window.sharedWith, null, { timeout: 5000 });
  const link = `${url}index.html?p=${code}`;
  if ((await sheet.jsonValue()).url !== link) fail(`the share sheet got ${JSON.stringify(await sheet.jsonValue())}, not ${link}`);
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: url });
  await page.evaluate(() => { navigator.share = undefined; });
  await page.waitForTimeout(400);
  await tapNode("PauseLayer/dialog/btn_share", "the share button without a share sheet");
  await page.waitForFunction((l) => document.getElementById("notice")?.textContent === "Link copied: " + l, link, { timeout: 5000 })
    .catch(() => fail("sharing without a share sheet did not say the link was copied"));
  if (await page.evaluate(() => navigator.clipboard.readText()) !== link) fail("the clipboard does not hold the link");
  await screenshot("shared-link-copied");
  await page.goto(url + `index.html?ads=off&p=${code.slice(0, 15)}m`);
  await waitFor("home after a mistyped link", (st) => onScreen(st, "HomeLayer/btn_play"), 30000);
  await page.waitForFunction(() => /does not open: bad check character/.test(document.getElementById("notice")?.textContent), null, { timeout: 5000 })
    .catch(() => fail("a mistyped link did not say why it does not open"));
  await screenshot("shared-link-refused");
  if (await page.evaluate((k) => localStorage.getItem(k), STORE + "user_data_best_moves_0_90") !== progressBefore)
    fail("a shared board wrote a level's best moves");
  await page.goto(url + "index.html?e2e");
  await loadGame("after the shared links");

  // Offline: the service worker's cache serves the whole game.
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith("tilewend-")));
    return (await cache.keys()).map((r) => new URL(r.url).pathname);
  });
  for (const f of ["/tilewend.wasm", "/tilewend.data", "/tilewend.js", "/index.html", "/licences.txt"])
    if (!cached.includes(f)) fail(`the offline cache lacks ${f}`);
  await context.setOffline(true);
  await page.reload();
  figures.offlineFirstFrameMs = await loadGame("offline reload");
  await page.waitForTimeout(300);
  await screenshot("offline-home");
  // Settings from home's gear, offline as well: the credits show every notice, read from the
  // licences.txt the site serves beside the page (here from the offline copy).
  const notices = await page.evaluate(async () => {
    const r = await fetch("licences.txt");
    return { ok: r.ok, type: r.headers.get("content-type") ?? "", text: await r.text() };
  });
  if (!notices.ok || !/^text\/plain/.test(notices.type)) fail(`licences.txt is not served as text (${notices.type})`);
  for (const name of ["SDL2", "SDL2_mixer", "RapidJSON", "RapidXML", "stb", "libdeflate", "SQLite",
    "Emscripten", "musl", "League Spartan", "Quicksand", "SIL OPEN FONT LICENSE Version 1.1"])
    if (!notices.text.includes(name)) fail(`licences.txt lacks the notice of ${name}`);
  await tapNode("HomeLayer/btn_settings", "home's settings gear");
  await waitFor("the settings screen", (st) => onScreen(st, "SettingsLayer/btn_back") && st.app.settings?.view === "main");
  await screenshot("settings");
  await tapNode("SettingsLayer/main/btn_credits", "the credits button");
  const shownCredits = await waitFor("the credits, read from licences.txt",
    (st) => st.app.settings?.view === "credits" && st.app.settings.creditsBlocks > 0 && st.app.settings, 20000);
  if (shownCredits.creditsBlocks < 20) fail(`the credits show only ${shownCredits.creditsBlocks} blocks`);
  await screenshot("credits");
  await tapNode("SettingsLayer/btn_back", "the credits' back button");
  await waitFor("settings again", (st) => st.app.settings?.view === "main");
  await tapNode("SettingsLayer/btn_back", "the settings' back button");
  await waitFor("home after settings", (st) => onScreen(st, "HomeLayer/btn_play"));
  await dailyOffline({ root: path.join(here, "..", ".."), waitFor, onScreen, tapNode, screenshot, awaitPauseDialog, fail });
  await context.setOffline(false);

  // A tablet held upright: at launch the design area fits its frame (1536 x 2048 pixels) by
  // the game's rule, 960 x 1280.
  await cdp.send("Emulation.clearDeviceMetricsOverride");
  await page.setViewportSize({ width: 768, height: 1024 });
  await page.reload();
  await loadGame("tablet");
  const tablet = (await state()).view;
  if (tablet.frame.join() !== "1536,2048" || tablet.design.join() !== "960,1280")
    fail(`a 1536 x 2048 frame should give a 960 x 1280 design area: ${JSON.stringify(tablet)}`);
  await page.waitForTimeout(300);
  await screenshot("tablet");
  // Turned on its side: the design area takes the turned shape, and input still lands where
  // things are drawn: this time a mouse clicks play, then the card, then world 1.
  await page.setViewportSize({ width: 1024, height: 768 });
  await checkShape("tablet-turned", [1024, 768], 2);
  const playTurned = (await state()).nodes["HomeLayer/btn_play"].css;
  await page.mouse.click(playTurned[0], playTurned[1]);
  await page.waitForFunction(() => window.TilewendHost.cardShown() === "Ad break", null, { timeout: 5000 });
  await page.mouse.click(512, 384);
  const world1 = await waitFor("the world select on the turned tablet", (st) => onScreen(st, "StageLayer/btn_stage1"));
  await page.waitForTimeout(800); // the world buttons fly in
  await page.mouse.click(...(await state()).nodes["StageLayer/btn_stage1"].css);
  await waitFor("the level select on the turned tablet", (st) => onScreen(st, "LevelLayer/btn_back"));

  // A window too large for a full-resolution drawing buffer gets a smaller one of the same
  // shape (2400 x 1200 points at pixel ratio 2: 4096 x 2048, not 4096 x 2400).
  await page.setViewportSize({ width: 2400, height: 1200 });
  const big = await waitFor("the large frame", (st) => st.view.frame[0] === 4096 && st.view);
  if (big.frame[1] !== 2048) fail(`a 2400 x 1200 window got a ${big.frame} buffer`);

  // A browser without WebGL gets a message instead of a loading screen that never ends.
  const plain = await context.newPage();
  await plain.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
    };
  });
  await plain.goto(url + "index.html?nowebgl");
  await plain.waitForFunction(() => /cannot draw/.test(document.getElementById("loading-text").textContent), null, { timeout: 20000 });
  await plain.close();

  // The first browser goes, so its offline copy's update checks stay out of the second one's
  // counts.
  await context.close();
  await slowNetworkVisit();

  const bad = logs.filter((l) => /page error|Aborted|exception/i.test(l));
  if (bad.length) fail("the page reported errors:\n" + bad.join("\n"));
  figures.download = {};
  for (const f of ["tilewend.wasm", "tilewend.js", "tilewend.data"]) {
    const bytes = fs.readFileSync(path.join(siteDir, f));
    figures.download[f] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log("figures", JSON.stringify(figures));
  console.log(`web e2e: level 1 done with ${stars} stars; progress kept across reloads; offline start works`);
} catch (e) {
  await screenshot("failure").catch(() => {});
  console.error("page log:\n" + logs.slice(-40).join("\n"));
  console.error("web e2e failed: " + e.message);
  process.exitCode = 1;
} finally {
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
