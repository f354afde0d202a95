// The day's puzzle in the browser, offline: home's DAILY button opens the daily screen, PLAY
// the day's board on the game screen, made in the page from the local date alone; where the
// date is one of the 400 listed days (tests/core/data/daily_codes.txt, which the desktop
// build makes), it is the same board. Back home through the pause dialog.
//
// `t` carries e2e.mjs's page, helpers and the source folder.
import fs from "node:fs";
import path from "node:path";

export async function dailyOffline(t) {
  const { root, waitFor, onScreen, tapNode, screenshot, awaitPauseDialog, fail } = t;
  await tapNode("HomeLayer/btn_daily", "home's daily button");
  const shown = await waitFor("the daily screen", (st) =>
    onScreen(st, "DailyLayer/play/btn_play") && st.app.daily ? st : null);
  const today = shown.app.daily.today;
  if (shown.app.daily.shown !== today) fail(`the daily screen shows ${shown.app.daily.shown}, today is ${today}`);
  await screenshot("daily");
  await tapNode("DailyLayer/play/btn_play", "the day's play button");
  const played = await waitFor("the day's board on the game screen", (st) =>
    onScreen(st, "GameLayer/footer/btn_pause") && st.app?.game?.puzzle ? st : null, 30000);
  if (played.nodes["GameLayer/header/header_world/txt_wolrd"]?.text !== "DAILY")
    fail("the day's board does not say DAILY over it");
  const listed = fs.readFileSync(path.join(root, "tests/core/data/daily_codes.txt"), "utf8")
    .split("\n").map((l) => l.split(" ")).find((f) => f[0] === today);
  if (listed && (played.app.game.code !== listed[1] || played.app.game.target !== Number(listed[2])))
    fail(`the browser made ${played.app.game.code} (${played.app.game.target} slides) for ${today}, the desktop ${listed[1]} (${listed[2]})`);
  console.log(`daily: ${today}: ${played.app.game.code}, ${played.app.game.target} slides` +
    (listed ? ", the desktop's board" : " (a date past the listed days)"));
  await screenshot("daily-board");
  await tapNode("GameLayer/footer/btn_pause", "the pause button of the day's board");
  await awaitPauseDialog("the day's board");
  await tapNode("PauseLayer/dialog/btn_tohome", "home from the day's board");
  await waitFor("home after the day's board", (st) => onScreen(st, "HomeLayer/btn_play"));
}
