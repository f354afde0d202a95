// Pictures of the page on a phone (390 x 844 CSS pixels at ratio 2, as the browser test):
// the loading page, home with a notch and a home indicator (safe-area insets as an iPhone
// reports them), and the card a phone on its side gets. Written to docs/screenshots/web/.
//
// Usage: node tests/web/page_shots.mjs [site folder (build/web/site)]
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serveSite } from "./serve.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const siteDir = path.resolve(process.argv[2] ?? path.join(root, "build/web/site"));
const outDir = path.join(root, "docs/screenshots/web");
fs.mkdirSync(outDir, { recursive: true });
const server = await serveSite(siteDir);
const url = `http://127.0.0.1:${server.address().port}/index.html?ads=off`;
const browser = await chromium.launch({
  executablePath: process.env.TW_CHROMIUM ||
    execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], { encoding: "utf8" }).trim(),
  headless: true, chromiumSandbox: process.getuid?.() !== 0, args: ["--disable-gpu", "--no-first-run"],
});
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

async function shot(page, name) {
  const file = path.join(outDir, name + ".png");
  await page.screenshot({ path: file, scale: "css" }); // half size, as the other shots here
  console.log("screenshot", path.relative(root, file));
}

try {
  // Loading: the game's files held back, so the page stays on its indicator.
  let context = await browser.newContext(phone);
  let page = await context.newPage();
  let release;
  const held = new Promise((r) => (release = r));
  await context.route("**/tilewend.data", async (route) => { await held; await route.continue(); });
  await page.goto(url);
  await page.waitForTimeout(800);
  await shot(page, "phone-loading");
  release();
  await context.close();

  // Home inside the safe area of a phone with a notch (47 px) and a home indicator (34 px).
  context = await browser.newContext(phone);
  page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const insets = await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34 } })
    .then(() => true, () => false);
  await page.goto(url);
  await page.waitForFunction(() => window.tilewendFirstFrameMs, null, { timeout: 30000 });
  await page.waitForTimeout(800);
  await shot(page, insets ? "phone-home-safe-area" : "phone-home");
  const canvas = await page.evaluate(() => JSON.stringify(document.getElementById("canvas").getBoundingClientRect()));
  console.log("canvas box", canvas, insets ? "(insets 47 top, 34 bottom)" : "(no inset emulation in this browser)");

  // On its side.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(500);
  await shot(page, "phone-landscape");
  await context.close();
} finally {
  await browser.close();
  server.close();
}
