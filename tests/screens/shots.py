"""Walks the real game through every screen and dialog and saves a picture of each.

Shared by make_screenshots.py (the review pictures in docs/screenshots) and the screenshot
test, so both see exactly the same moments of the same runs.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import session as e2e  # noqa: E402

SIZES = [(720, 1280), (720, 1560), (960, 1280)]
SCREENS = ["home", "world_select", "level_select", "game", "game_hint", "game_hint_next",
           "game_refused", "ball_running", "pause", "shop", "level_complete", "editor",
           "home_continue", "settings", "settings_reset", "credits", "daily", "endless",
           "daily_game", "statistics", "lesson_level1", "keyboard_focus"]
# The day's puzzle follows the local calendar: its pictures are of a fixed day in UTC,
# 2027-01-06 at noon, with the 4th and 5th solved.
os.environ["TZ"] = "UTC"
DAILY_CLOCK = "1799236800"
DAILY_SOLVED = "2027-01-04:9/8,2027-01-05:9/9"
DEFAULT_SEED = 1
# The first level of the third world: unlocked on a fresh profile, twelve moves long, with a
# full board, so a half-played game shows a real puzzle.
WORLD, NUMBER = 2, 1
LEVEL_ID = 181
# (key, value) pairs of a profile some way into the game, for the statistics picture: per
# level its stars and best move count, then the two running counts.
STATS_PROFILE = (
    [("user_data_level_stars_0_%d" % n, 3 - n % 2) for n in range(1, 25)]
    + [("user_data_best_moves_0_%d" % n, 1 + n // 2) for n in range(1, 25)]
    + [("user_data_level_stars_1_%d" % n, 2) for n in range(1, 8)]
    + [("user_data_best_moves_1_%d" % n, 30) for n in range(1, 8)]
    + [("user_data_level_stars_2_1", 3), ("user_data_best_moves_2_1", 12)]
    + [("tw_stats_slides", 612), ("tw_stats_hints_bought", 4)]
)
# Dialogs slide and scale in; this is long enough for every one of them to come to rest.
SETTLE = 1.5


class SeededSession(e2e.Session):
    """A session whose boards draw their stars from a pinned seed sequence."""

    def __init__(self, runner, size, seed, store=None, extra_args=()):
        import shutil
        import subprocess
        import tempfile
        import weakref
        self._own_store = store is None
        self.store = store or tempfile.mkdtemp(prefix="tilewend-shots-")
        if self._own_store:
            # Removed at close, or when a run that failed midway drops the session.
            self._remove_store = weakref.finalize(self, shutil.rmtree, self.store, True)
        self._log = tempfile.TemporaryFile(mode="w+")
        args = [runner, "--script", "-", "--store", self.store, "--size", "%dx%d" % size,
                "--seed", str(seed)] + list(extra_args)
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self._log, text=True, bufsize=1)
        self.size = size
        self.advance(0.1)

    def shot(self, path):
        self.cmd("screenshot " + path)
        # A state read waits for the runner, so the file is complete when we return.
        self.state()

    def slide_move(self, move):
        self.slide(self.state(), move["x"], move["y"], move["d"])


def _moves(level_id):
    return e2e.load_levels()[level_id - 1]["moves"]


def _advance_until(s, done, limit=20.0, step=0.1):
    t = 0.0
    while not done(e2e.Session.game(s.state())):
        if t > limit:
            raise e2e.RunnerFailed("the game did not get there in %g s" % limit)
        s.advance(step)
        t += step


def _hint_follows_and_refusal(s, take):
    """The marked slide made: the guide is gone, the mark shows the next one. Then a drag on
    a fixed tile, caught while its tile blushes."""
    st = s.state()
    mark = e2e.Session.game(st)["board"]["nextSlide"]
    if mark:
        d = ["left", "right", "up", "down"].index(mark["dir"])
        s.slide(st, mark["cell"][0], mark["cell"][1], d)
        s.advance(0.5)
        take(s, "game_hint_next")
    st = s.state()
    cells = e2e.Session.game(st)["board"]["cells"]
    fixed = [(i, j) for i in range(4) for j in range(4) if cells[i][j] and cells[i][j]["fix"]]
    if fixed:
        x, y = s.cell_centre(st, *fixed[0])
        k = s.board_scale(st)
        s.cmd("down %g %g" % (x, y), "move %g %g" % (x + 36 * k, y))
        take(s, "game_refused")
        s.cmd("up %g %g" % (x + 36 * k, y))
        s.advance(0.5)


def capture(runner, size, outdir, seed=DEFAULT_SEED, only=None):
    """Saves <outdir>/<screen>.png for each screen (or those in `only`); returns the paths.

    Returns also whether drags reached the board, since a board that ignores them cannot show
    a level in progress, the ball or the level-complete dialog."""
    os.makedirs(outdir, exist_ok=True)
    want = set(only or SCREENS)
    paths = {}

    def take(s, name):
        if name in want:
            paths[name] = os.path.join(outdir, name + ".png")
            s.shot(paths[name])

    # One walk through the menus into level 1, part-way played, then its dialogs.
    s = SeededSession(runner, size, seed)
    try:
        s.advance(SETTLE)
        take(s, "home")
        s.tap_node("HomeLayer/btn_play", SETTLE)
        take(s, "world_select")
        s.tap_node("StageLayer/btn_stage%d" % (WORLD + 1), SETTLE)
        take(s, "level_select")
        s.tap_item(NUMBER)
        s.advance(SETTLE)
        moves = _moves(LEVEL_ID)
        for m in moves[: len(moves) // 2]:
            s.slide_move(m)
        s.advance(0.5)
        drags_work = e2e.Session.game(s.state())["moveNum"] == len(moves) // 2
        take(s, "game")
        s.tap_node("GameLayer/footer/btn_pause", SETTLE)
        take(s, "pause")
        s.tap_node("PauseLayer/dialog/btn_continue", SETTLE)
        s.tap_node("GameLayer/header/btn_shop", SETTLE)
        take(s, "shop")
        s.tap_node("ShopLayer_0/dialog/btn_close", SETTLE)
        s.tap_node("GameLayer/footer/btn_hitn", SETTLE)
        take(s, "game_hint")
        if want & {"game_hint_next", "game_refused"}:
            _hint_follows_and_refusal(s, take)
    finally:
        s.close()

    # The editor with a kept board reopened (the first level's), its verdict beneath it.
    if "editor" in want:
        s = SeededSession(runner, size, seed)
        try:
            s.cmd("store set myBoards BCwFYhUEN3RBGMQ7,BkEIQBCFAQhCEIQ6")
            s.tap_node("HomeLayer/editor_door/btn_editor", SETTLE)
            s.tap_node("EditorLayer/my_boards/board1/btn_board", SETTLE)
            take(s, "editor")
        finally:
            s.close()

    # The daily screen with two days solved, the endless picker, and the day's board.
    if want & {"daily", "endless", "daily_game"}:
        s = SeededSession(runner, size, seed, extra_args=("--clock", DAILY_CLOCK))
        try:
            s.cmd("store set dailySolved " + DAILY_SOLVED)
            s.tap_node("HomeLayer/btn_daily", SETTLE)
            take(s, "daily")
            s.tap_node("DailyLayer/endless/btn_endless", SETTLE)
            take(s, "endless")
            s.tap_node("EndlessLayer/btn_back", SETTLE)
            s.tap_node("DailyLayer/play/btn_play", SETTLE)
            take(s, "daily_game")
        finally:
            s.close()

    # Home after a restart, with the level left part-way: the offer to continue it.
    if "home_continue" in want:
        import shutil
        import tempfile
        store = tempfile.mkdtemp(prefix="tilewend-shots-")
        try:
            s = SeededSession(runner, size, seed, store=store)
            s.open_level(WORLD, NUMBER)
            s.advance(SETTLE)
            for m in _moves(LEVEL_ID)[:3]:
                s.slide_move(m)
            s.close()
            s = SeededSession(runner, size, seed, store=store)
            s.advance(SETTLE)
            take(s, "home_continue")
            s.close()
        finally:
            shutil.rmtree(store, True)

    # Settings from home, the reset's question, and the credits at their top.
    if want & {"settings", "settings_reset", "credits"}:
        s = SeededSession(runner, size, seed)
        try:
            s.tap_node("HomeLayer/btn_settings", SETTLE)
            take(s, "settings")
            s.tap_node("SettingsLayer/main/btn_reset", SETTLE)
            take(s, "settings_reset")
            s.tap_node("SettingsLayer/confirm/dialog/btn_keep", SETTLE)
            s.tap_node("SettingsLayer/main/btn_credits", SETTLE)
            take(s, "credits")
        finally:
            s.close()

    # The statistics of a player some way in: a few levels of three worlds finished, some
    # within their targets, and the running counts.
    if "statistics" in want:
        s = SeededSession(runner, size, seed)
        try:
            for key, value in STATS_PROFILE:
                s.cmd("store set %s %s" % (key, value))
            s.tap_node("HomeLayer/btn_play", SETTLE)
            s.tap_node("StageLayer/stats_door/btn_stats", SETTLE)
            take(s, "statistics")
        finally:
            s.close()

    # Level 1 of the first world as a new player meets it: the lesson's line, then the
    # keyboard's cursor on the board and the focus ring on a footer button.
    if want & {"lesson_level1", "keyboard_focus"}:
        s = SeededSession(runner, size, seed)
        try:
            s.open_level(0, 1)
            s.advance(SETTLE)
            take(s, "lesson_level1")
            for key in ("right", "down", "left", "tab", "tab", "tab"):
                s.cmd("key " + key)
            s.advance(0.5)
            take(s, "keyboard_focus")
        finally:
            s.close()

    # A second run plays level 1 to its end: the ball on its way, then the stars awarded.
    if drags_work and want & {"ball_running", "level_complete"}:
        s = SeededSession(runner, size, seed)
        try:
            s.open_level(WORLD, NUMBER)
            s.advance(SETTLE)
            for m in _moves(LEVEL_ID):
                s.slide_move(m)
            if not e2e.Session.game(s.state())["board"]["complete"]:
                return paths, False
            _advance_until(s, lambda g: g["board"]["ballStep"] * 3 >= g["board"]["routeLength"] > 0)
            take(s, "ball_running")
            _advance_until(s, lambda g: g["entered"]["over"])
            s.advance(SETTLE)
            take(s, "level_complete")
        finally:
            s.close()
    return paths, drags_work
