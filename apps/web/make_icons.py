#!/usr/bin/env python3
"""Draws the web app's icons from the game's own art: the marble on a patch of the board's
wood, cut from the shipped sheets. Run after the art changes:
    python3 apps/web/make_icons.py      (needs Pillow and pngquant: scripts/deps.sh tools)
Writes apps/web/site/icons/icon-{192,512}.png, icon-maskable-512.png and apple-touch-icon.png
(the last two opaque: launchers cut them to their own shapes, and iOS paints transparency
black)."""
import io
import os
import re
import subprocess
import sys

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The board's wood is in the tile sheet, the marble in the home screen's.
WOOD_SHEET = os.path.join(ROOT, "assets", "tile", "TilePlist")
BALL_SHEET = os.path.join(ROOT, "assets", "ui", "all_image")
OUT = os.path.join(ROOT, "apps", "web", "site", "icons")


def frame(plist_text, sheet, name):
    at = plist_text.find("<key>%s</key>" % name)
    if at < 0:
        sys.exit("make_icons: no frame %s in the sheet" % name)
    m = re.search(r"<key>frame</key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>"
                  r"\s*<key>offset</key>.*?<key>rotated</key>\s*<(true|false)/>",
                  plist_text[at:at + 800], re.S)
    if not m:
        sys.exit("make_icons: frame %s is not readable" % name)
    x, y, w, h = (int(v) for v in m.groups()[:4])
    if m.group(5) == "true":  # stored turned a quarter clockwise in the sheet
        return sheet.crop((x, y, x + h, y + w)).rotate(90, expand=True)
    return sheet.crop((x, y, x + w, y + h))


def icon(size, wood, ball, marble_share, rounded):
    patch = min(wood.size)
    left, top = (wood.size[0] - patch) // 2, (wood.size[1] - patch) // 2
    img = wood.crop((left, top, left + patch, top + patch)).resize((size, size), Image.LANCZOS)
    img = img.convert("RGBA")
    side = int(size * marble_share)
    marble = ball.resize((side, side), Image.LANCZOS)
    img.alpha_composite(marble, ((size - side) // 2, (size - side) // 2))
    if rounded:
        mask = Image.new("L", (size, size), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, size - 1, size - 1), radius=size // 5, fill=255)
        img.putalpha(mask)
    return img


# The game's backdrop, top to bottom.
BACKDROP = ((11, 40, 72), (10, 92, 96))


def backdrop(size):
    img = Image.new("RGBA", (size, size))
    top, bottom = BACKDROP
    for y in range(size):
        t = y / max(1, size - 1)
        c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
        img.paste(c, (0, y, size, y + 1))
    return img


def opaque_icon(size, wood, ball, marble_share):
    """The board and marble over the backdrop, every pixel opaque."""
    img = backdrop(size)
    img.alpha_composite(icon(size, wood, ball, marble_share, False))
    return img.convert("RGB")


def save_few_colours(img, name):
    """Writes img with a 128-colour palette (alpha kept per entry): a fraction of the
    full-colour file, and pngquant's dither hides the gradient's steps."""
    raw = io.BytesIO()
    img.save(raw, "PNG")
    done = subprocess.run(["pngquant", "--speed", "1", "--strip", "128", "-"],
                          input=raw.getvalue(), capture_output=True, check=False)
    if done.returncode != 0:
        sys.exit("make_icons: pngquant failed on %s: %s" % (name, done.stderr.decode(errors="replace")))
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(done.stdout)


def main():
    def cut(path, name):
        text = open(path + ".plist", encoding="utf-8").read()
        return frame(text, Image.open(path + ".png").convert("RGBA"), name)

    wood = cut(WOOD_SHEET, "ui/board.png")
    ball = cut(BALL_SHEET, "res/ball00.png")
    os.makedirs(OUT, exist_ok=True)
    save_few_colours(icon(192, wood, ball, 0.62, True), "icon-192.png")
    save_few_colours(icon(512, wood, ball, 0.62, True), "icon-512.png")
    # Maskable icons are cut to any shape by the launcher: full bleed, marble in the safe zone.
    save_few_colours(opaque_icon(512, wood, ball, 0.5), "icon-maskable-512.png")
    save_few_colours(opaque_icon(180, wood, ball, 0.62), "apple-touch-icon.png")


if __name__ == "__main__":
    main()
