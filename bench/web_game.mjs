// What the browser benchmarks share: headless Chromium as they launch it, a median, and the game
// page driven through its automation hooks, as the browser test drives it.
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
export const PHONE = { width: 390, height: 844 };

// Debian's chromium through tests/web's playwright-core (bash scripts/web-test.sh installs it).
export async function launchChromium() {
  const { chromium } = createRequire(path.join(root, "tests/web/package.json"))("playwright-core");
  const executablePath = process.env.TW_CHROMIUM ||
    execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], { encoding: "utf8" }).trim();
  return chromium.launch({
    executablePath, headless: true, chromiumSandbox: process.getuid?.() !== 0,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
}

export const median = (a) => {
  const s = [...a].sort((x, y) => x - y), m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// The game page: its state, a wait on it, and touches through the protocol.
export class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }
  state() {
    return this.page.evaluate(() => window.tilewendState && window.tilewendState());
  }
  async waitFor(what, test, timeoutMs = 20000) {
    for (const until = Date.now() + timeoutMs; ;) {
      const st = await this.state();
      const found = st && test(st);
      if (found) return found;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
      await this.page.waitForTimeout(100);
    }
  }
  onScreen(st, key) {
    const n = st.nodes[key];
    if (!n || !n.shown) return null;
    const [x, y] = n.css;
    return x >= 0 && y >= 0 && x <= PHONE.width && y <= PHONE.height ? n : null;
  }
  touch(type, x, y) {
    return this.cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
    });
  }
  async tap([x, y]) {
    await this.touch("touchStart", x, y);
    await this.page.waitForTimeout(60);
    await this.touch("touchEnd", x, y);
  }
  async drag([x0, y0], [x1, y1], steps = 8) {
    await this.touch("touchStart", x0, y0);
    for (let k = 1; k <= steps; ++k) {
      await this.page.waitForTimeout(16);
      await this.touch("touchMove", x0 + ((x1 - x0) * k) / steps, y0 + ((y1 - y0) * k) / steps);
    }
    await this.touch("touchEnd", x1, y1);
  }
  async tapNode(key) {
    await this.tap((await this.waitFor(key, (st) => this.onScreen(st, key))).css);
  }
}
