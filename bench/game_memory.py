#!/usr/bin/env python3
"""Resident memory of the game while it plays level after level, beside a baseline measured
in the same run: the same headless runner showing its engine-only test scene (no game, no
sprite sheets) for the same frames. Levels are those of the first world, each played by its
stored solution through the real screens in one runner process; past level 90 the player
goes back to the level select from the dialog and starts over at level 1, so any number of
levels can be played. Figures from VmRSS in /proc/PID/status, read with the level-complete
dialog open each time.

    python3 bench/game_memory.py [--runner PATH] [--levels N]
"""
import argparse
import os
import subprocess
import sys
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "screens"))
import shots  # noqa: E402

e2e = shots.e2e
SIZE = (720, 1280)
GOAL_KIB = 80 * 1024
WORLD_LEVELS = 90


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS for process %d" % pid)


def baseline_kib(runner):
    """The runner with the engine's test scene, drawing every frame for two seconds."""
    script = "advance 2\nstate\n"
    p = subprocess.Popen([runner, "--test-scene", "--script", "-", "--size", "%dx%d" % SIZE,
                          "--draw-every-frame"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    try:
        p.stdin.write(script)
        p.stdin.flush()
        # The state line means the frames have been drawn; read the figure while it waits.
        line = p.stdout.readline()
        deadline = time.time() + 30
        while line and "{" not in line and time.time() < deadline:
            line = p.stdout.readline()
        return rss_kib(p.pid)
    finally:
        p.stdin.close()
        p.wait(timeout=30)


def play_to_the_dialog(s, level_id):
    for m in e2e.load_levels()[level_id - 1]["moves"]:
        s.slide_move(m)
    for _ in range(300):
        g = e2e.Session.game(s.state())
        if g["entered"]["over"]:
            s.advance(1.0)
            return
        s.advance(0.1)
    raise e2e.RunnerFailed("level %d did not end in its dialog" % level_id)


def play(runner, levels, marks):
    # Every frame drawn, as in the real game: label textures and draw buffers are made there.
    s = shots.SeededSession(runner, SIZE, shots.DEFAULT_SEED, extra_args=["--draw-every-frame"])
    figures = {}
    try:
        s.open_level(0, 1)
        s.advance(1.0)
        for played in range(1, levels + 1):
            level = (played - 1) % WORLD_LEVELS + 1
            play_to_the_dialog(s, level)
            g = e2e.Session.game(s.state())
            if g["levelId"] != level:
                raise e2e.RunnerFailed("expected level %d, the game is on %d" % (level, g["levelId"]))
            if played in marks:
                figures[played] = rss_kib(s.proc.pid)
                print("after %4d levels: VmRSS %7d KiB" % (played, figures[played]), flush=True)
            if played == levels:
                break
            if level < WORLD_LEVELS:
                s.tap_node("OverLayer/dialog/btn_next", 1.5)
            else:
                s.tap_node("OverLayer/dialog/btn_menu", 1.5)
                s.tap_item(1)
    finally:
        s.close()
    return figures


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--runner", default=os.path.join(ROOT, "build", "default", "apps", "headless",
                                                    "tilewend-headless"))
    p.add_argument("--levels", type=int, default=50)
    a = p.parse_args()
    if a.levels < 1:
        p.error("--levels: at least 1")
    os.environ.setdefault("SDL_VIDEODRIVER", "offscreen")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    marks = sorted({1, 10, 25, 100, 250, 500, a.levels} & set(range(1, a.levels + 1)))
    base = baseline_kib(a.runner)
    print("baseline, the runner without the game: VmRSS %7d KiB" % base, flush=True)
    figures = play(a.runner, a.levels, marks)
    first, last = figures[1], figures[a.levels]
    at25 = figures.get(25, last)
    print("after %d levels: %d KiB, %+d KiB over the baseline; goal %d KiB: %s"
          % (min(25, a.levels), at25, at25 - base, GOAL_KIB, "met" if at25 <= GOAL_KIB else "missed"))
    print("growth from level 1 to level %d: %+d KiB (%+.1f%%)"
          % (a.levels, last - first, 100.0 * (last - first) / first))
    return 0


if __name__ == "__main__":
    sys.exit(main())
