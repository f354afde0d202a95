#!/usr/bin/env python3
"""Draws docs/levels/difficulty.png from the table `levels stats` writes: per world, the proven
optimum and the effort (greedy player's median, random player's expectation) of every level;
and docs/levels/players.png: every player's effort per world, one row per player.

    /usr/bin/python3 tools/levels/plot_levels.py [--table docs/levels/levels.md] [--out PNG]
        [--players-out PNG]

Needs Pillow (python3-pil, in the tools group of scripts/deps.sh).
"""
import argparse
import math
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WORLDS = [90, 90, 90, 80]
W, H = 1600, 900
LEFT, TOP, GAP = 70, 60, 24
PANEL_H = 340


PLAYERS = [("greedy", "greedy"), ("plan 1", "plan 1"), ("plan 2", "plan 2"),
           ("plan 3", "plan 3"), ("explorer", "explorer")]


def table_records(path):
    """The rows of a stats table (a markdown table headed by "level"), as dicts by column."""
    header = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if header is None and cells and cells[0] == "level":
                header = cells
                continue
            if header is None or not cells or not cells[0].isdigit():
                continue
            yield dict(zip(header, cells))


def read_players(path):
    """Each player's effort per level, by the table's column names."""
    out = {name: [] for name, _ in PLAYERS}
    for rec in table_records(path):
        for name, col in PLAYERS:
            out[name].append(float(rec[col]))
    return out


def band_outliers(ys, may_rise):
    """Places outside 1/3..3x of the median of up to 4 neighbours each side."""
    out = []
    for k, y in enumerate(ys):
        around = [ys[j] for j in range(max(0, k - 4), min(len(ys), k + 5)) if j != k]
        m = median(around)
        if y < m / 3 or (y > 3 * m and not may_rise[k]):
            out.append(k)
    return out


def draw_players(table, path, font, big):
    players = read_players(table)
    rows = len(PLAYERS)
    ph = 200
    img = Image.new("RGB", (W, TOP + rows * (ph + 50)), "white")
    d = ImageDraw.Draw(img)
    d.text((LEFT, 12), "Effort of every player (median slides, log scale) per level, by world; "
           "orange: the world's median", fill="black", font=big)
    pw = (W - LEFT - 20 - GAP * 3) / 4
    for r, (name, _) in enumerate(PLAYERS):
        ys_all = players[name]
        max_log = math.ceil(math.log10(max(max(ys_all), 10)))
        top = TOP + r * (ph + 50)
        bot = top + ph
        first = 0
        for w, size in enumerate(WORLDS):
            x0 = LEFT + w * (pw + GAP)
            ys = ys_all[first:first + size]
            may_rise = [first + k < 10 or k == size - 1 for k in range(size)]

            def X(k):
                return x0 + pw * k / (size - 1)

            def Y(v):
                return bot - (bot - top) * math.log10(max(v, 1.0)) / max_log

            d.rectangle([x0, top, x0 + pw, bot], outline="#999999")
            for e in range(0, max_log + 1):
                d.line([x0, Y(10 ** e), x0 + pw, Y(10 ** e)], fill="#e4e4e4")
                if w == 0:
                    d.text((x0 - 8, Y(10 ** e)), "1e%d" % e if e > 2 else str(10 ** e),
                           fill="black", font=font, anchor="rm")
            d.line([(X(k), Y(v)) for k, v in enumerate(ys)], fill="#2060c0", width=2)
            out = band_outliers(ys, may_rise)
            for k in out:
                d.ellipse([X(k) - 4, Y(ys[k]) - 4, X(k) + 4, Y(ys[k]) + 4], outline="#d02020")
            d.line([x0, Y(median(ys)), x0 + pw, Y(median(ys))], fill="#e07020", width=1)
            d.text((x0 + 6, top - 20), "%s, world %d: median %.0f, rank %.2f, outside %d" %
                   (name, w + 1, median(ys), spearman(ys), len(out)), fill="black", font=font)
            first += size
    img.save(path, optimize=True)
    print("wrote %s" % path)


def read_table(path):
    """Rows of the per-level table: (optimum, greedy, random, tier) by level."""
    rows = []
    for rec in table_records(path):
        rows.append((int(rec["optimum"]), float(rec["greedy"]), float(rec["random"]),
                     int(rec["tier"])))
    return rows


def spearman(ys):
    n = len(ys)
    if n < 2:
        return 0.0
    order = sorted(range(n), key=lambda k: ys[k])
    ranks = [0.0] * n
    i = 0
    while i < n:
        j = i
        while j + 1 < n and ys[order[j + 1]] == ys[order[i]]:
            j += 1
        for k in range(i, j + 1):
            ranks[order[k]] = (i + j) / 2
        i = j + 1
    mean = (n - 1) / 2
    sxy = sum((k - mean) * (ranks[k] - mean) for k in range(n))
    sxx = sum((k - mean) ** 2 for k in range(n))
    syy = sum((r - mean) ** 2 for r in ranks)
    return sxy / math.sqrt(sxx * syy) if syy else 0.0


def median(v):
    s = sorted(v)
    m = len(s) // 2
    return s[m] if len(s) % 2 else (s[m - 1] + s[m]) / 2


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--table", default=os.path.join(ROOT, "docs", "levels", "levels.md"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "levels", "difficulty.png"))
    p.add_argument("--players-out", default=os.path.join(ROOT, "docs", "levels", "players.png"))
    a = p.parse_args()
    rows = read_table(a.table)
    if len(rows) != sum(WORLDS):
        raise SystemExit("plot_levels: %s holds %d levels, expected %d" %
                         (a.table, len(rows), sum(WORLDS)))
    font_path = os.path.join(ROOT, "assets", "fonts", "Quicksand-Bold.ttf")
    font = ImageFont.truetype(font_path, 15)
    big = ImageFont.truetype(font_path, 19)
    img = Image.new("RGB", (W, H), "white")
    d = ImageDraw.Draw(img)
    max_opt = max(r[0] for r in rows)
    max_opt = (max_opt + 4) // 5 * 5
    max_log = math.ceil(math.log10(max(max(r[1] for r in rows), max(r[2] for r in rows))))
    pw = (W - LEFT - 20 - GAP * 3) / 4
    d.text((LEFT, 12), "Optimum (slides) per level, by world", fill="black", font=big)
    d.text((LEFT, TOP + PANEL_H + 40), "Effort: greedy player's median slides (blue), random "
           "player's expected slides (grey), log scale", fill="black", font=big)
    first = 0
    for w, size in enumerate(WORLDS):
        x0 = LEFT + w * (pw + GAP)
        part = rows[first:first + size]
        opt_top, opt_bot = TOP, TOP + PANEL_H
        eff_top = TOP + PANEL_H + 80
        eff_bot = eff_top + PANEL_H

        def X(k):
            return x0 + pw * k / (size - 1)

        def Yo(v):
            return opt_bot - (opt_bot - opt_top) * v / max_opt

        def Ye(v):
            return eff_bot - (eff_bot - eff_top) * math.log10(max(v, 1.0)) / max_log

        for top, bot in ((opt_top, opt_bot), (eff_top, eff_bot)):
            d.rectangle([x0, top, x0 + pw, bot], outline="#999999")
        for v in range(0, max_opt + 1, 5):
            d.line([x0, Yo(v), x0 + pw, Yo(v)], fill="#e4e4e4")
            if w == 0:
                d.text((x0 - 8, Yo(v)), str(v), fill="black", font=font, anchor="rm")
        for e in range(0, max_log + 1):
            d.line([x0, Ye(10 ** e), x0 + pw, Ye(10 ** e)], fill="#e4e4e4")
            if w == 0:
                d.text((x0 - 8, Ye(10 ** e)), "1e%d" % e if e > 2 else str(10 ** e),
                       fill="black", font=font, anchor="rm")
        d.line([(X(k), Yo(r[0])) for k, r in enumerate(part)], fill="#2060c0", width=2)
        d.line([(X(k), Ye(r[2])) for k, r in enumerate(part)], fill="#b0b0b0", width=1)
        d.line([(X(k), Ye(r[1])) for k, r in enumerate(part)], fill="#2060c0", width=2)
        greedy = [r[1] for r in part]
        d.line([x0, Ye(median(greedy)), x0 + pw, Ye(median(greedy))], fill="#e07020", width=1)
        opts = [r[0] for r in part]
        d.text((x0 + 6, opt_top + 6), "world %d: optimum %d..%d, median %g" %
               (w + 1, min(opts), max(opts), median(opts)), fill="black", font=font)
        d.text((x0 + 6, eff_top + 6), "greedy median %.0f (orange), rank corr. %.2f" %
               (median(greedy), spearman(greedy)), fill="black", font=font)
        tiers = [min(r[3], 3) for r in part]
        d.text((x0 + 6, eff_bot + 8), "tiers 0/1/2/3+: %s" %
               "/".join(str(tiers.count(t)) for t in range(4)), fill="black", font=font)
        first += size
    img.save(a.out, optimize=True)
    print("wrote %s" % a.out)
    draw_players(a.table, a.players_out, font, big)


if __name__ == "__main__":
    main()
