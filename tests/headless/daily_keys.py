#!/usr/bin/env python3
"""Prints the keys that play a day's board by its listed solution on the game screen.

    daily_keys.py DATE [LIST]

LIST is tests/core/data/daily_codes.txt (date, share code, slides, solution): the keyboard's
cursor starts on the first loose tile in cell order (column by column), moves with the
arrows, Enter picks the tile under it and the next arrow slides it. The headless scripts of
the day's puzzle are made with it, so a change of the generator is followed by running it
again.
"""
import os
import sys

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
STEP = {"L": (-1, 0, "left"), "R": (1, 0, "right"), "U": (0, -1, "up"), "D": (0, 1, "down")}


def cells(code):
    bits = "".join(format(ALPHABET.index(c), "06b") for c in code[:15])[6:6 + 80]
    return [(bits[k * 5] == "1", int(bits[k * 5 + 1:k * 5 + 5], 2)) for k in range(16)]


def keys(code, solution):
    board = cells(code)
    start = next(k for k, (fixed, cls) in enumerate(board) if cls != 0 and not fixed)
    ci, cj = start // 4, start % 4
    out = []
    for move in solution:
        x, y, d = int(move[0]), int(move[1]), move[2]
        out += ["key right" if x > ci else "key left"] * abs(x - ci)
        out += ["key down" if y > cj else "key up"] * abs(y - cj)
        dx, dy, name = STEP[d]
        out += ["key enter", "key " + name, "advance 0.3"]
        ci, cj = x + dx, y + dy
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    date = sys.argv[1]
    path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "core", "data",
                                                               "daily_codes.txt")
    for line in open(path):
        f = line.split()
        if f[0] == date:
            print("\n".join(keys(f[1], f[3:])))
            return 0
    print("no such date in " + path, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
