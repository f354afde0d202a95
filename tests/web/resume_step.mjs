// The board in progress across a reload: world 2's first level (91) played part-way (three slides, one undone),
// the page reloaded, home offers CONTINUE, and the board continued is the board left: its
// cells and stars, its slides with the cursor, the move counter. Leaving it through the pause
// dialog ends the offer.
//
// `t` carries e2e.mjs's page, helpers and level file.
export async function resumeAfterReload(t) {
  const { page, url, levels, state, waitFor, onScreen, tapNode, drag, screenshot, loadGame, fail } = t;
  const key = "tilewend/save.db/boardInProgress";
  const LEVEL = 91;
  const view = (st) => {
    const g = st.app.game, b = g.board;
    return JSON.stringify({ level: g.levelId, moves: g.moveNum, cells: b.cells, slides: b.slides,
      cursor: b.moveCursor, stars: b.starCells, guide: b.guideShown,
      undo: st.nodes["GameLayer/footer/btn_undo"].bright, redo: st.nodes["GameLayer/footer/btn_undonext"].bright });
  };
  await page.goto(url + "index.html?ads=off");
  await loadGame("resume: before the level");
  await tapNode("HomeLayer/btn_play", "resume: play");
  await waitFor("resume: the world select", (st) => onScreen(st, "StageLayer/btn_stage1"));
  await page.waitForTimeout(800); // the world buttons fly in
  await tapNode("StageLayer/btn_stage2", "resume: world 2");
  const item = await waitFor("resume: its level 1 in the level select", (st) => {
    for (const k of Object.keys(st.nodes))
      if (/^LevelLayer\/.*\/btn_lv$/.test(k) && st.nodes[k + "/lv_num"]?.text === "1" && onScreen(st, k)) return k;
    return null;
  });
  await page.waitForTimeout(400);
  await tapNode(item, "resume: level 91");
  await waitFor("resume: the board of level 91", (st) =>
    st.board?.shown && onScreen(st, "GameLayer/board") && st.app?.game?.levelId === LEVEL ? st : null);
  await page.waitForTimeout(600);
  const step = [[-1, 0], [1, 0], [0, -1], [0, 1]];
  const moves = levels[LEVEL - 1].moves;
  if (moves.length < 4) fail(`resume: level ${LEVEL} has ${moves.length} slides, 4 or more are needed`);
  for (const m of moves.slice(0, 3)) {
    const cells = (await state()).board.cells;
    await drag(cells[m.x * 4 + m.y], cells[(m.x + step[m.d][0]) * 4 + (m.y + step[m.d][1])]);
    await page.waitForTimeout(350);
  }
  await tapNode("GameLayer/footer/btn_undo", "resume: undo");
  await page.waitForTimeout(300);
  const before = await state();
  if (before.app.game.board.slides.length !== 3 || before.app.game.board.moveCursor !== 1)
    fail(`resume: three slides, one undone, expected: ${view(before)}`);
  if (!(await page.evaluate((k) => localStorage.getItem(k), key))) fail("resume: no board in progress in the store");

  await page.reload();
  await loadGame("resume: reload mid-level");
  await waitFor("resume: CONTINUE on home", (st) => onScreen(st, "HomeLayer/btn_continue"));
  await page.waitForTimeout(300);
  await screenshot("home-continue");
  await tapNode("HomeLayer/btn_continue", "resume: continue");
  const after = await waitFor("resume: the board continued", (st) =>
    onScreen(st, "GameLayer/board") && st.app?.game?.levelId === LEVEL ? st : null);
  if (view(after) !== view(before))
    fail(`resume: the board continued differs\nbefore ${view(before)}\nafter  ${view(after)}`);
  await page.waitForTimeout(400);
  await screenshot("level-continued");

  await tapNode("GameLayer/footer/btn_pause", "resume: pause");
  await page.waitForTimeout(500);
  await tapNode("PauseLayer/dialog/btn_tohome", "resume: to home");
  await waitFor("resume: home without the offer", (st) =>
    onScreen(st, "HomeLayer/btn_play") && !onScreen(st, "HomeLayer/btn_continue"));
  if (await page.evaluate((k) => localStorage.getItem(k), key)) fail("resume: the board left is still kept");
}
