#!/usr/bin/env python3
"""CPU of the desktop game under X per second of wall time, beside baselines in the same run.

Each figure is measured from outside: the game runs in a real X server without a display
(Xvfb), is clicked to the screen to measure (xdotool), and its CPU seconds (all threads, from
/proc) and the X server's are read over the measured seconds, with its presented frames
(SDL_RenderPresent counted by bench_present_count, preloaded). The median of the rounds.

  baseline wait    an SDL window of the game's size that draws once and waits for events
  baseline quad    the same window drawing one textured quad every 16 ms
  still board      level 4 (nothing moves on it)
  home             the first screen
  lesson           level 1 of a new player (the gesture over the board)

Usage: python3 bench/desktop_cpu.py [--game BUILD/apps/desktop/tilewend] [--other PATH]
                                    [--seconds 20] [--rounds 3]
--other measures a second build's game (e.g. an older commit's) in the same run. Needs xvfb
and xdotool (bash scripts/deps.sh bench).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BUILD = os.path.join(ROOT, "build", "default")
TICK = os.sysconf("SC_CLK_TCK")
WINDOW = (450, 800)  # the desktop window's size in points, the design area 720 x 1280
DESIGN = (720, 1280)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime (fields 14 and 15)


def free_display():
    for n in range(90, 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return ":%d" % n
    raise SystemExit("desktop_cpu: no free X display number")


def start_x():
    display = free_display()
    x = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists("/tmp/.X11-unix/X" + display[1:]):
            return x, display
        time.sleep(0.05)
    x.kill()
    raise SystemExit("desktop_cpu: Xvfb did not start")


def positions(runner):
    """Where home's play button, world 1 and the level items are, in window points."""
    folder = tempfile.mkdtemp(prefix="tw-bench-pos-")
    try:
        script = "advance 0.1\nstate {0}/home.json\ntap-node HomeLayer/btn_play\nadvance 1.5\n" \
                 "state {0}/stage.json\ntap-node StageLayer/btn_stage1\nadvance 1.5\n" \
                 "state {0}/level.json\n".format(folder)
        subprocess.run([runner, "--size", "%dx%d" % WINDOW, "--script", "-"], input=script,
                       text=True, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        states = {k: json.load(open(os.path.join(folder, k + ".json")))
                  for k in ("home", "stage", "level")}
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    def window_point(node):
        x, y = node["position"]
        return (round(x * WINDOW[0] / DESIGN[0]), round((DESIGN[1] - y) * WINDOW[1] / DESIGN[1]))

    out = {"play": window_point(states["home"]["nodes"]["HomeLayer/btn_play"]),
           "world1": window_point(states["stage"]["nodes"]["StageLayer/btn_stage1"])}
    nodes = states["level"]["nodes"]
    # An item's number sits on its button: a click on the number presses the button.
    for key, node in nodes.items():
        if key.startswith("LevelLayer/") and key.split("#")[0].endswith("/btn_lv/lv_num"):
            out.setdefault("level%s" % node.get("text"), window_point(node))
    return out


def seed_store(runner, data_home, unlocked):
    """A new player's store, with levels of the first world up to `unlocked` open."""
    store = os.path.join(data_home, "vantor", "tilewend")
    os.makedirs(store, exist_ok=True)
    lines = "".join("store set user_data_level_unlock_0_%d true\n" % n
                    for n in range(2, unlocked + 1))
    subprocess.run([runner, "--store", store, "--script", "-"], input=lines, text=True, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Program:
    def __init__(self, argv, display, counter_lib):
        self.data_home = tempfile.mkdtemp(prefix="tw-bench-home-")
        self.count_file = os.path.join(self.data_home, "presents")
        with open(self.count_file, "wb") as f:
            f.write(bytes(8))
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=self.data_home, HOME=self.data_home,
                   LD_PRELOAD=counter_lib, TW_PRESENT_COUNT=self.count_file)
        env.pop("SDL_VIDEODRIVER", None)
        self.argv, self.env = argv, env
        self.proc = None

    def start(self):
        self.log = os.path.join(self.data_home, "log")
        with open(self.log, "w") as log:
            self.proc = subprocess.Popen(self.argv, env=self.env, stdout=log,
                                         stderr=subprocess.STDOUT)
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                              str(self.proc.pid)], env=self.env, capture_output=True, text=True,
                             timeout=30)
        self.window = out.stdout.split()[0]

    def click(self, point, settle=1.5):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(point[0]),
                        str(point[1]), "click", "1"], env=self.env, check=True)
        time.sleep(settle)

    def logged(self, text):
        with open(self.log, errors="replace") as f:
            return text in f.read()

    def presents(self):
        with open(self.count_file, "rb") as f:
            return int.from_bytes(f.read(8), "little")

    def stop(self):
        if self.proc:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.data_home, ignore_errors=True)


def measure(program, xserver, seconds):
    p0, x0, n0, t0 = cpu_seconds(program.proc.pid), cpu_seconds(xserver.pid), program.presents(), \
        time.monotonic()
    time.sleep(seconds)
    p1, x1, n1, t1 = cpu_seconds(program.proc.pid), cpu_seconds(xserver.pid), program.presents(), \
        time.monotonic()
    wall = t1 - t0
    return {"cpu": (p1 - p0) / wall, "x": (x1 - x0) / wall, "presents": (n1 - n0) / wall}


def run_case(case, game, args, display, xserver, where, runner, counter_lib):
    if case.startswith("baseline"):
        program = Program([os.path.join(BUILD, "bench", "bench_desktop_baseline"),
                           case.split()[1], str(WINDOW[0]), str(WINDOW[1])], display, counter_lib)
    else:
        program = Program([game, "--no-ads"], display, counter_lib)
        seed_store(runner, program.data_home, 4)
    try:
        program.start()
        time.sleep(2)
        if case in ("still board", "lesson"):
            program.click(where["play"])
            program.click(where["world1"])
            level = 4 if case == "still board" else 1
            program.click(where["level%d" % level], settle=0.5)
            if not program.logged("level-->%d" % level):  # the level select's line
                raise SystemExit("desktop_cpu: the clicks did not open level %d (%s)" %
                                 (level, program.argv[0]))
        time.sleep(2.5)  # the screen settles
        return measure(program, xserver, args.seconds)
    finally:
        program.stop()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", default=os.path.join(BUILD, "apps", "desktop", "tilewend"))
    ap.add_argument("--other", help="another build's desktop game, measured in the same run")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--rounds", type=int, default=3)
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            raise SystemExit("desktop_cpu: %s is missing: bash scripts/deps.sh bench" % tool)
    runner = os.path.join(BUILD, "apps", "headless", "tilewend-headless")
    counter_lib = os.path.join(BUILD, "bench", "libtw_present_count.so")
    where = positions(runner)
    games = [("this build", os.path.abspath(args.game))]
    if args.other:
        games.append(("other build", os.path.abspath(args.other)))
    rows = [("baseline wait", None), ("baseline quad", None)]
    for label, game in games:
        rows += [("%s: %s" % (label, case), game) for case in ("still board", "home", "lesson")]

    xserver, display = start_x()
    try:
        results = {name: [] for name, _ in rows}
        for _ in range(args.rounds):  # rounds in turns, so a busy moment hits every row alike
            for name, game in rows:
                case = name.split(": ")[-1]
                results[name].append(run_case(case, game, args, display, xserver, where, runner,
                                              counter_lib))
    finally:
        xserver.terminate()
        xserver.wait()

    print("desktop under Xvfb, %d x %g s per figure (median); CPU of one core" %
          (args.rounds, args.seconds))
    print("%-28s %10s %10s %12s" % ("", "game CPU", "X server", "presents/s"))
    for name, _ in rows:
        med = {k: statistics.median(r[k] for r in results[name]) for k in ("cpu", "x", "presents")}
        print("%-28s %9.1f%% %9.1f%% %12.1f" % (name, 100 * med["cpu"], 100 * med["x"],
                                                  med["presents"]))
    for label, game in games:
        print("%s: %s" % (label, game))


if __name__ == "__main__":
    sys.exit(main())
