#!/usr/bin/python3
"""Writes the game's two fonts as subsets of Debian's font files.

    subset_fonts.py --out assets/fonts     write LeagueSpartan-Bold.otf and Quicksand-Bold.ttf
    subset_fonts.py --check assets/fonts [--texts DIR ...]
                                           exit 1 unless the files there hold exactly the
                                           characters below, each glyph as Debian's draws it,
                                           and every character in the sources, layouts and
                                           texts (the credits) under each DIR is among them

The browser downloads both fonts before home can draw, so they keep only the characters a
player can meet: every printable ASCII character (share codes, numbers, all the game's own
texts), Latin-1 (names and credits with accents, the copyright sign), the common typographic
punctuation and a few symbols. A character outside them draws as the font's missing-glyph box,
whose outline is kept for that. Kerning is kept; hinting goes (the game rasterises unhinted).
The name table keeps every record (copyright, licence).

Needs Debian's python3-fonttools (scripts/deps.sh tools) and the fonts-league-spartan and
fonts-quicksand packages.
"""

import argparse
import io
import os
import sys

SOURCES = {
    "LeagueSpartan-Bold.otf": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
    "Quicksand-Bold.ttf": "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
}

# Inclusive ranges of code points; those a font lacks are simply not in its subset.
RANGES = [
    (0x0020, 0x007E),  # printable ASCII
    (0x00A0, 0x00FF),  # Latin-1: accented letters, ©, ×, ·, «»
    (0x2010, 0x2027),  # dashes, quotes, bullet, ellipsis
    (0x2030, 0x203A),  # per mille, primes, single guillemets
    (0x20AC, 0x20AC),  # euro
    (0x2122, 0x2122),  # trade mark
]


def wanted():
    return {cp for lo, hi in RANGES for cp in range(lo, hi + 1)}


def subset_bytes(source):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    options = subset.Options()
    options.layout_features = ["kern"]
    options.hinting = False
    options.desubroutinize = True  # plain CFF charstrings compress better
    options.notdef_outline = True  # the missing-glyph box
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    font = TTFont(source)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(wanted()))
    sub.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def outlines(font, cps):
    """Each code point's glyph as drawn (its parts put in place): pen commands and advance."""
    from fontTools.pens.recordingPen import DecomposingRecordingPen

    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    drawn = {}
    for cp in cps:
        name = cmap.get(cp)
        if name is None:
            continue
        pen = DecomposingRecordingPen(glyphs)
        glyphs[name].draw(pen)
        drawn[cp] = (pen.value, glyphs[name].width)
    return drawn


TEXT_FILES = (".cpp", ".h", ".csb", ".json", ".py", ".js", ".txt")


def unplanned_characters(folders):
    """Characters in the game's sources and layouts that the subsets do not hold."""
    planned = wanted() | {0x09, 0x0A, 0x0D}
    found = {}
    paths = []
    for folder in folders:
        for root, _, files in os.walk(folder):
            paths += [os.path.join(root, f) for f in files if f.endswith(TEXT_FILES)]
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as text:
            for ch in text.read():
                if ord(ch) not in planned:
                    found.setdefault(ch, path)
    return found


def check(folder, text_folders):
    from fontTools.ttLib import TTFont

    ok = True
    for ch, path in sorted(unplanned_characters(text_folders).items()):
        print(f"{path}: {ch!r} (U+{ord(ch):04X}) is not in the fonts' subsets")
        ok = False
    for name, source in SOURCES.items():
        path = os.path.join(folder, name)
        shipped, full = TTFont(path), TTFont(source)
        want = wanted() & set(full.getBestCmap())
        have = set(shipped.getBestCmap())
        if have != want:
            print(f"{name}: characters {sorted(have ^ want)[:10]}... differ from the planned set")
            ok = False
            continue
        if outlines(shipped, want) != outlines(full, want):
            print(f"{name}: glyphs differ from {source}")
            ok = False
        if "GPOS" in full and "GPOS" not in shipped:
            print(f"{name}: the kerning is gone")
            ok = False
        print(f"{name}: {len(have)} characters, {os.path.getsize(path)} bytes")
    return ok


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    group = ap.add_mutually_exclusive_group(required=True)
    group.add_argument("--out", help="folder to write the fonts into")
    group.add_argument("--check", help="folder whose fonts to check")
    ap.add_argument("--texts", nargs="*", default=[], help="with --check: folders of texts")
    args = ap.parse_args()
    try:
        import fontTools  # noqa: F401
    except ImportError:
        print("subset_fonts.py: python3-fonttools is missing (bash scripts/deps.sh tools)")
        return 77
    missing = [s for s in SOURCES.values() if not os.path.exists(s)]
    if missing:
        print(f"subset_fonts.py: {missing[0]} is missing (bash scripts/deps.sh tools)")
        return 77
    if args.check:
        return 0 if check(args.check, args.texts) else 1
    os.makedirs(args.out, exist_ok=True)
    for name, source in SOURCES.items():
        data = subset_bytes(source)
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
