"""Drives the headless game through its automation script, one command at a time.

A Session keeps one runner process alive and talks to it over a pipe, so a test can read the
state, decide where to touch, and go on, as a player would.
"""
import json
import os
import shutil
import subprocess
import tempfile
import weakref

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
BOARD_MARGIN = 30.0
TILE = 132.0


class RunnerFailed(AssertionError):
    pass


class Session:
    def __init__(self, runner, size=(720, 1280), store=None, clock=None, extra_args=()):
        self._own_store = store is None
        self.store = store or tempfile.mkdtemp(prefix="tilewend-e2e-")
        if self._own_store:
            # A store made here goes with the session: at close, or when a test that failed
            # midway drops the session (at the latest when Python exits).
            self._remove_store = weakref.finalize(self, shutil.rmtree, self.store, True)
        self._log = tempfile.TemporaryFile(mode="w+")
        args = [runner, "--script", "-", "--store", self.store, "--size", "%dx%d" % size]
        if clock is not None:
            args += ["--clock", str(clock)]
        args += list(extra_args)
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self._log, text=True, bufsize=1)
        self.size = size
        self.advance(0.1)  # the main scene replaces the loading scene on the first tick

    # -- raw commands ---------------------------------------------------------------
    def cmd(self, *lines):
        for line in lines:
            if self.proc.poll() is not None:
                raise RunnerFailed("runner stopped before '%s':\n%s" % (line, self.log()))
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def _read_block(self):
        # A pretty-printed object ends with a closing brace alone on its line.
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RunnerFailed("runner stopped:\n" + self.log())
            lines.append(line)
            if line.rstrip("\n") == "}":
                return "".join(lines)

    def state(self):
        self.cmd("state")
        return json.loads(self._read_block())

    def store_get(self, key):
        self.cmd("store get " + key)
        line = self.proc.stdout.readline()
        if not line:
            raise RunnerFailed("runner stopped:\n" + self.log())
        line = line.strip()
        prefix = key + "="
        return line[len(prefix):] if line.startswith(prefix) else line

    def advance(self, seconds):
        self.cmd("advance %g" % seconds)

    def tap_node(self, path, settle=0.1):
        self.cmd("tap-node " + path)
        self.advance(settle)

    def log(self):
        self._log.flush()
        self._log.seek(0)
        return self._log.read()

    def close(self, expect_ok=True):
        try:
            if self.proc.stdin and not self.proc.stdin.closed:
                self.proc.stdin.close()
            rc = self.proc.wait(timeout=120)
            self.proc.stdout.close()
            if expect_ok and rc != 0:
                raise RunnerFailed("runner exited with %d:\n%s" % (rc, self.log()[-4000:]))
            return rc
        finally:
            self._log.close()
            self._drop_store()

    def _drop_store(self):
        if not getattr(self, "_own_store", False):
            return
        remove = getattr(self, "_remove_store", None)
        if remove is not None:
            remove()
        else:  # a subclass that made its own store the same way
            shutil.rmtree(self.store, ignore_errors=True)

    # -- the game's view ------------------------------------------------------------
    @staticmethod
    def game(state):
        return state["app"]["game"]

    @staticmethod
    def node(state, path):
        return state["nodes"][path]

    def nodes_under(self, state, prefix):
        return {k: v for k, v in state["nodes"].items() if k.startswith(prefix)}

    # -- playing ------------------------------------------------------------------------
    def board_scale(self, state):
        # The board grows with the window on tall phones and tablets.
        return self.node(state, "GameLayer/board")["scale"][0]

    def board_origin(self, state):
        board = self.node(state, "GameLayer/board")
        x, y = board["position"]
        w, h = board["size"]
        k = self.board_scale(state)
        return x - (w * 0.5 - BOARD_MARGIN) * k, y + (h * 0.5 - BOARD_MARGIN) * k

    def cell_centre(self, state, i, j):
        ox, oy = self.board_origin(state)
        tile = TILE * self.board_scale(state)
        return ox + i * tile + tile / 2, oy - j * tile - tile / 2

    def slide(self, state, i, j, d, distance=60, steps=6):
        """A drag of `distance` board units (a slide commits past 40) from the cell's centre."""
        x, y = self.cell_centre(state, i, j)
        distance *= self.board_scale(state)
        dx, dy = [(-distance, 0), (distance, 0), (0, distance), (0, -distance)][d]
        self.cmd("drag %g %g %g %g %d" % (x, y, x + dx, y + dy, steps))
        self.advance(0.05)

    def play_solution(self, level_id):
        moves = load_levels()[level_id - 1]["moves"]
        s = self.state()
        for m in moves:
            self.slide(s, m["x"], m["y"], m["d"])
        return len(moves)

    @staticmethod
    def level_items(state):
        """The level select's 96 item buttons by number, from the scene tree."""
        items = {}

        def walk(n):
            if n["name"] == "btn_lv" and n["type"] == "Button":
                items[n["tag"]] = n
            for c in n.get("children", []):
                walk(c)

        walk(state["scene"])
        return items

    @staticmethod
    def child(node, name):
        for c in node.get("children", []):
            if c["name"] == name:
                return c
        raise AssertionError("%s has no child %s" % (node["name"], name))

    def item_button(self, state, number):
        items = self.level_items(state)
        if number not in items:
            raise AssertionError("no level item %d" % number)
        return number, items[number]

    def scroll_view_rect(self, state):
        v = self.node(state, "LevelLayer/ScrollView")
        x, y = v["position"]
        w, h = v["size"]
        return x, y, w, h

    def scroll_to_item(self, number):
        """Drags the grid until the item sits inside the view, slowly, so it does not coast."""
        for _ in range(12):
            s = self.state()
            _, item = self.item_button(s, number)
            vx, vy, vw, vh = self.scroll_view_rect(s)
            iy = item["position"][1]
            if vy + 70 <= iy <= vy + vh - 70:
                return s
            dy = (vy + vh / 2) - iy
            dy = max(-600.0, min(600.0, dy))
            x = vx + vw / 2
            y0 = vy + vh / 2 - dy / 2
            self.cmd("down %g %g" % (x, y0))
            steps = 20
            for k in range(1, steps + 1):
                self.cmd("move %g %g" % (x, y0 + dy * k / steps))
                self.advance(1 / 60)
            self.advance(0.3)  # hold still before lifting: no fling
            self.cmd("up %g %g" % (x, y0 + dy))
            self.advance(1.5)
        raise AssertionError("could not scroll item %d into view" % number)

    def tap_item(self, number):
        s = self.scroll_to_item(number)
        _, item = self.item_button(s, number)
        x, y = item["position"]
        self.cmd("tap %g %g" % (x, y))
        self.advance(0.8)

    def open_level(self, world, number):
        """Home -> world select -> level select -> the level."""
        self.tap_node("HomeLayer/btn_play", 1.0)
        self.tap_node("StageLayer/btn_stage%d" % (world + 1), 1.2)
        self.tap_item(number)


_levels = None


def load_levels():
    global _levels
    if _levels is None:
        with open(os.path.join(ASSETS, "lv.json")) as f:
            _levels = json.load(f)
    return _levels
