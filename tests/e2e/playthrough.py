"""Plays levels through the game's own screens and checks what each finish shows and stores.

A Playthrough keeps its own model of the progress the player has earned (stars, unlocked
levels, each world's count, best moves, rubies) and compares the game against it after every
level and after every restart of the runner on the same store.

By hand, every level in one go (a few minutes):

    python3 tests/e2e/playthrough.py --runner build/default/apps/headless/tilewend-headless

`--levels 85-95,350` plays only those (overall numbers); `--restart-every N` starts the runner
afresh on the same store after every N levels (and always where the chosen levels jump).
"""
import argparse
import os
import shutil
import sys
import tempfile

from session import Session, load_levels

WORLD_SIZES = [90, 90, 90, 80]
HINT_PRICE = 5
SEED = 7  # fixed star shuffles, so a failing run repeats exactly


def world_and_level(level_id):
    w, n = 0, level_id
    while n > WORLD_SIZES[w]:
        n -= WORLD_SIZES[w]
        w += 1
    return w, n


def next_level(w, n):
    if n + 1 <= WORLD_SIZES[w]:
        return w, n + 1
    return (w + 1, 1) if w < 3 else (0, 1)


def cells_layout(board):
    """The tiles as kind, turn and fixed flag: what a restart or undo must bring back."""
    return [[None if c is None else (c["t"], c["a"], c["fix"]) for c in col] for col in board["cells"]]


class Mismatch(AssertionError):
    pass


def check(cond, what):
    if not cond:
        raise Mismatch(what)


def equal(actual, expected, what):
    check(actual == expected, "%s: got %r, expected %r" % (what, actual, expected))


class Playthrough:
    def __init__(self, runner, store, log=print, size=(720, 1280)):
        self.runner = runner
        self.size = size
        self.store = store
        self.log = log
        self.session = None
        self.stars = {}
        self.best = {}
        self.unlocked = {(w, 1) for w in range(4)}
        self.unlock_num = [0, 0, 0, 0]
        self.rubies = 20

    # -- runner ------------------------------------------------------------------------
    def start(self):
        self.session = Session(self.runner, store=self.store, size=self.size, extra_args=["--seed", str(SEED)])
        self.check_progress_screens()

    def stop(self):
        if self.session is not None:
            self.session.close()
            self.session = None

    def restart(self):
        self.stop()
        self.start()

    def game(self):
        return Session.game(self.session.state())

    # -- progress as the screens show it ---------------------------------------------
    def check_progress_screens(self):
        """Home -> world select: counts; each world with progress: its level select."""
        s = self.session
        equal(self.game()["rubies"], self.rubies, "rubies after start")
        stored = s.store_get("user_data_rubies")
        if not (stored.endswith("is not set") and self.rubies == 20):  # a fresh store's default
            equal(stored, str(self.rubies), "stored rubies")
        s.tap_node("HomeLayer/btn_play", 1.0)
        st = s.state()
        for w in range(4):
            text = Session.node(st, "StageLayer/btn_stage%d/lv_num" % (w + 1))["text"]
            equal(text, "%d/%d" % (self.unlock_num[w], WORLD_SIZES[w]), "world %d count" % (w + 1))
        equal(Session.node(st, "StageLayer/btn_shop/dm_num")["text"], str(self.rubies), "world select rubies")
        for w in range(4):
            if self.unlock_num[w] or any(k[0] == w for k in self.stars):
                s.tap_node("StageLayer/btn_stage%d" % (w + 1), 1.2)
                self.check_level_select(w, s.state())
                s.tap_node("LevelLayer/btn_back", 1.2)
        s.tap_node("StageLayer/btn_back", 1.0)

    def check_level_select(self, w, st):
        items = Session.level_items(st)
        for n in range(1, WORLD_SIZES[w] + 1):
            item = items[n]
            locked = Session.child(item, "level_locked")["visible"]
            equal(locked, (w, n) not in self.unlocked, "world %d level %d locked" % (w + 1, n))
            lit = sum(Session.child(item, "star%d" % k)["visible"] for k in (1, 2, 3))
            equal(lit, self.stars.get((w, n), 0), "world %d level %d stars on its item" % (w + 1, n))

    def open_from_home(self, w, n):
        self.session.open_level(w, n)

    # -- one level ---------------------------------------------------------------------
    def check_level_screen(self, w, n):
        st = self.session.state()
        g = Session.game(st)
        level_id = sum(WORLD_SIZES[:w]) + n
        check(g["entered"]["game"] and not g["entered"]["over"], "level %d is not in play" % level_id)
        equal((g["world"], g["level"], g["levelId"]), (w, n, level_id), "level in play")
        header = "GameLayer/header/"
        texts = {k: Session.node(st, header + k)["text"] for k in
                 ["header_world/txt_wolrd", "header_level/txt_level", "header_point/num_move",
                  "header_point/num_target", "header_point/num_best", "btn_shop/dm_num"]}
        moves = load_levels()[level_id - 1]["moves"]
        equal(texts, {"header_world/txt_wolrd": "WORLD %d" % (w + 1),
                      "header_level/txt_level": "LEVEL %d" % n,
                      "header_point/num_move": "0",
                      "header_point/num_target": str(len(moves)),
                      "header_point/num_best": str(self.best.get((w, n), 0)),
                      "btn_shop/dm_num": str(self.rubies)}, "game header of level %d" % level_id)
        return level_id, moves, g

    def play(self, w, n, extras=()):
        """Plays the level on screen by its stored solution and checks the finish."""
        s = self.session
        level_id, moves, g = self.check_level_screen(w, n)
        for extra in extras:
            extra(self, moves, g)
        st = s.state()
        for m in moves[Session.game(st)["board"]["moveCursor"] + 1:]:
            s.slide(st, m["x"], m["y"], m["d"])
        s.advance(0.1)
        g = self.game()
        equal(g["moveNum"], len(moves), "moves of level %d" % level_id)
        check(g["board"]["complete"], "level %d: the stored solution does not join the track" % level_id)
        for _ in range(20):
            if g["entered"]["over"]:
                break
            s.advance(0.5)
            g = self.game()
        check(g["entered"]["over"], "level %d: no level-complete dialog" % level_id)
        s.advance(2.5)  # every star has dropped into place
        self.check_finish(w, n, level_id, len(moves))

    def check_finish(self, w, n, level_id, moves):
        s = self.session
        st = s.state()
        g = Session.game(st)
        stars = g["starNum"]
        check(0 <= stars <= 3, "level %d: %r stars" % (level_id, stars))
        equal(Session.node(st, "OverLayer/dialog/dialog_header_2/Text_1")["text"], "LEVEL %d" % n,
              "dialog caption of level %d" % level_id)
        dialog = Session.node(st, "OverLayer/dialog")
        (dx, dy), (ww, wh) = dialog["position"], st["window"]["design"]
        check(dialog["shown"] and 0 < dx < ww and 0 < dy < wh and dialog["scale"] == [1.0, 1.0],
              "level %d: the dialog is not open on the window: %r" % (level_id, dialog))
        lit = sum(Session.node(st, "OverLayer/dialog/star%d" % k)["shown"] for k in (1, 2, 3))
        equal(lit, stars, "stars shown in the dialog of level %d" % level_id)
        self.stars[(w, n)] = stars
        self.unlocked.add(next_level(w, n))
        self.unlock_num[w] = max(self.unlock_num[w], n)
        if self.best.get((w, n), 0) in (0,) or moves < self.best[(w, n)]:
            self.best[(w, n)] = moves
        nw, nn = next_level(w, n)
        stored = {k: s.store_get(k) for k in [
            "user_data_level_stars_%d_%d" % (w, n), "user_data_level_unlock_%d_%d" % (nw, nn),
            "user_data_level_unlock_num_%d" % w, "user_data_best_moves_%d_%d" % (w, n)]}
        equal(stored, {"user_data_level_stars_%d_%d" % (w, n): str(stars),
                       "user_data_level_unlock_%d_%d" % (nw, nn): "1",
                       "user_data_level_unlock_num_%d" % w: str(self.unlock_num[w]),
                       "user_data_best_moves_%d_%d" % (w, n): str(self.best[(w, n)])},
              "stored result of level %d" % level_id)

    def choose_next_on_level_select(self, w, n):
        s = self.session
        self.to_menu()
        equal(self.game()["levelWorld"], w, "the dialog's menu button opens the same world")
        self.check_level_select(w, s.state())
        nw, nn = next_level(w, n)
        if nw != w:
            s.tap_node("LevelLayer/btn_back", 1.2)
            s.tap_node("StageLayer/btn_stage%d" % (nw + 1), 1.2)
        s.tap_item(nn)

    def next(self):
        self.session.tap_node("OverLayer/dialog/btn_next", 0.5)

    def to_menu(self):
        self.session.tap_node("OverLayer/dialog/btn_menu", 1.2)


# -- things a player does in the middle of a level (each leaves the board at move 0) ----
def undo_redo(run, moves, g):
    s = run.session
    if len(moves) < 3:  # two slides must leave the track open: a finished board takes no undo
        return
    start = cells_layout(g["board"])
    st = s.state()
    for m in moves[:2]:
        s.slide(st, m["x"], m["y"], m["d"])
    for _ in range(2):
        s.tap_node("GameLayer/footer/btn_undo", 0.2)
    b = run.game()["board"]
    equal((b["moveCursor"], cells_layout(b)), (-1, start), "two undos bring the board back")
    for _ in range(2):
        s.tap_node("GameLayer/footer/btn_undonext", 0.2)
    g = run.game()
    equal((g["moveNum"], g["board"]["moveCursor"]), (2, 1), "moves and cursor after two redos")
    # The rest of the solution goes on from here; the count already holds these two.


def replay_midway(run, moves, g):
    s = run.session
    start = cells_layout(g["board"])
    st = s.state()
    m = moves[0]
    s.slide(st, m["x"], m["y"], m["d"])
    equal(run.game()["moveNum"], 1, "one slide counts one move")
    s.tap_node("GameLayer/footer/btn_replay", 0.3)
    g = run.game()
    equal((g["moveNum"], g["board"]["moveCursor"], cells_layout(g["board"])), (0, -1, start),
          "replay starts the level afresh")


def paid_hint(run, moves, g):
    s = run.session
    if run.rubies < HINT_PRICE:
        return
    s.tap_node("GameLayer/footer/btn_hitn", 0.3)
    run.rubies -= HINT_PRICE
    g = run.game()
    equal((g["rubies"], g["board"]["guideShown"]), (run.rubies, True), "a bought hint")
    s.tap_node("GameLayer/footer/btn_hitn", 0.3)
    equal(run.game()["rubies"], run.rubies, "a second press while shown is free")
    equal(s.store_get("user_data_rubies"), str(run.rubies), "stored rubies after a hint")


EXTRAS = {"undo": undo_redo, "replay": replay_midway, "hint": paid_hint}


def plan(level_ids, restart_every, extras_every):
    """(level id, restart before it, extras) in play order."""
    steps, since = [], 0
    for k, lid in enumerate(level_ids):
        jump = k > 0 and lid != level_ids[k - 1] + 1
        restart = k > 0 and (jump or (restart_every and since >= restart_every))
        since = 0 if restart else since
        since += 1
        extras = ()
        if extras_every and k % extras_every == extras_every - 1:
            extras = (list(EXTRAS.values())[(k // extras_every) % len(EXTRAS)],)
        steps.append((lid, restart or k == 0, extras))
    return steps


def run(runner, store, level_ids, restart_every=0, extras_every=0, log=print, size=(720, 1280),
        via_menu=False):
    """Plays the levels in order; a jump or a restart reopens the next level from home.

    Otherwise the dialog's next button leads on, or with via_menu its menu button, after which
    the next level is chosen on the level select (whose items are checked each time)."""
    p = Playthrough(runner, store, log, size)
    p.start()
    try:
        steps = plan(level_ids, restart_every, extras_every)
        for k, (lid, reopen, extras) in enumerate(steps):
            w, n = world_and_level(lid)
            if k > 0 and reopen:
                # The last finished level is left by its menu button, then the runner restarts.
                p.to_menu()
                p.restart()
            if reopen:
                unlocked = (w, n) in p.unlocked
                if not unlocked:
                    # A level reached by a jump: its lock is lifted in the store, as a save
                    # from earlier play would have it.
                    p.session.cmd("store set user_data_level_unlock_%d_%d true" % (w, n))
                    p.unlocked.add((w, n))
                p.open_from_home(w, n)
            p.play(w, n, extras)
            log("level %3d (world %d, %2d): %d moves, %d stars" %
                (lid, w + 1, n, len(load_levels()[lid - 1]["moves"]), p.stars[(w, n)]))
            if k + 1 < len(steps) and not steps[k + 1][1]:
                if via_menu:
                    p.choose_next_on_level_select(w, n)
                else:
                    p.next()
        p.to_menu()
        p.restart()
    finally:
        p.stop()
    return p


def parse_levels(text):
    ids = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        ids += range(int(lo), int(hi or lo) + 1)
    return ids


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runner", default=os.environ.get("TW_HEADLESS", "tilewend-headless"))
    ap.add_argument("--levels", default="1-350")
    ap.add_argument("--restart-every", type=int, default=45)
    ap.add_argument("--extras-every", type=int, default=25,
                    help="undo/redo, replay or a paid hint on every Nth level (0: never)")
    ap.add_argument("--via-menu", action="store_true",
                    help="leave each finished level by the menu button and pick the next on the grid")
    ap.add_argument("--size", default="720x1280", help="the window in pixels, WxH")
    args = ap.parse_args()
    size = tuple(int(v) for v in args.size.split("x"))
    store = tempfile.mkdtemp(prefix="tilewend-playthrough-")
    try:
        p = run(args.runner, store, parse_levels(args.levels), args.restart_every, args.extras_every,
                size=size, via_menu=args.via_menu)
    except Mismatch as e:
        print("FAILED: %s" % e, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(store, ignore_errors=True)
    print("all %d levels finished; counts %s, %d stars, %d rubies" %
          (len(p.stars), p.unlock_num, sum(p.stars.values()), p.rubies))
    return 0


if __name__ == "__main__":
    sys.exit(main())
