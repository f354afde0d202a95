#!/usr/bin/python3
"""Draws each layout as the engine would place it, to judge the composition before the
engine can render the screens itself.

    preview.py [--out docs/layout-preview]

Writes <Layout>.png at 720 x 1280 and <Layout>_windows.png (the screen on 720 x 1280,
720 x 1560 and 960 x 1280 windows, half size, side by side). Pictures come from the sprite
sheets when they exist in assets/, otherwise each picture is a labelled box. Texts are drawn
with the real fonts. The level select is shown with its grid of items and the game screen
with a board of tiles, as their code builds them. Needs Debian's python3-pil.
"""

import argparse
import os
import plistlib
import re
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(SRC, "assets")
sys.path.insert(0, HERE)
import layoutgeom as geo  # noqa: E402

KIND_COLOURS = {
    "Sprite": (120, 200, 255), "Button": (255, 190, 80), "Panel": (200, 160, 255),
    "ScrollView": (120, 255, 160), "Node": (255, 255, 255), "TextAtlas": (255, 230, 120),
}


class Sheets:
    """Frames cut out of the plist sheets in assets/, scaled to points."""

    def __init__(self):
        self.frames = {}
        for sheet in geo.SHEETS:
            path = os.path.join(ASSETS, sheet)
            if not os.path.exists(path):
                continue
            with open(path, "rb") as f:
                data = plistlib.load(f)
            tex_name = data.get("metadata", {}).get("textureFileName", "")
            tex_path = os.path.join(os.path.dirname(path), tex_name)
            if not os.path.exists(tex_path):
                continue
            tex = Image.open(tex_path).convert("RGBA")
            for name, fr in data.get("frames", {}).items():
                self.frames[name] = (tex, fr)
        self.cache = {}

    def image(self, name, w, h):
        if name not in self.frames or w < 1 or h < 1:
            return None
        key = (name, int(w), int(h))
        if key in self.cache:
            return self.cache[key]
        tex, fr = self.frames[name]
        x, y, fw, fh = map(int, re.findall(r"-?\d+", fr["frame"]))
        rotated = fr.get("rotated", False)
        crop = tex.crop((x, y, x + (fh if rotated else fw), y + (fw if rotated else fh)))
        if rotated:
            crop = crop.transpose(Image.Transpose.ROTATE_90)
        sw, sh = map(int, re.findall(r"-?\d+", fr["sourceSize"]))
        ox, oy, _, _ = map(int, re.findall(r"-?\d+", fr["sourceColorRect"]))
        full = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
        full.paste(crop, (ox, oy))
        img = full.resize((int(w), int(h)), Image.Resampling.LANCZOS)
        self.cache[key] = img
        return img


class Fonts:
    def __init__(self):
        self.cache = {}

    def get(self, path, size):
        key = (path, int(round(size)))
        if key not in self.cache:
            full = os.path.join(ASSETS, path or "")
            try:
                self.cache[key] = ImageFont.truetype(full, max(1, key[1]))
            except OSError:
                self.cache[key] = ImageFont.load_default()
        return self.cache[key]


FONTS = Fonts()


def measure(n):
    font = FONTS.get(n.get("font"), n.get("fontSize", 24))
    s = n.get("text", "") or " "
    asc, desc = font.getmetrics()
    return (font.getlength(s), asc + desc)


class Canvas:
    def __init__(self, w, h, sheets, label_boxes):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w, h), (14, 52, 66, 255))
        self.sheets = sheets
        self.label_boxes = label_boxes
        self.small = FONTS.get("fonts/Quicksand-Bold.ttf", 13)

    def rect(self, b):
        """A box in window units (y up) to pixel coordinates (y down)."""
        return (b[0], self.h - b[3], b[2], self.h - b[1])

    def layer(self):
        return Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))

    def composite(self, layer, clip):
        if clip is not None:
            mask = Image.new("L", (self.w, self.h), 0)
            ImageDraw.Draw(mask).rectangle(self.rect(clip), fill=255)
            empty = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
            layer = Image.composite(layer, empty, mask)
        self.img.alpha_composite(layer)

    def picture(self, frame, b, opacity, tint, label, clip, kind):
        x0, y0, x1, y1 = self.rect(b)
        w, h = x1 - x0, y1 - y0
        lay = self.layer()
        pic = self.sheets.image(frame, w, h) if frame else None
        if pic is not None:
            pic = pic.copy()
            if tint != (255, 255, 255):
                r, g, bl, a = pic.split()
                r = r.point(lambda v: v * tint[0] // 255)
                g = g.point(lambda v: v * tint[1] // 255)
                bl = bl.point(lambda v: v * tint[2] // 255)
                pic = Image.merge("RGBA", (r, g, bl, a))
            if opacity < 255:
                pic.putalpha(pic.getchannel("A").point(lambda v: v * opacity // 255))
            lay.paste(pic, (int(round(x0)), int(round(y0))), pic)
        else:
            col = KIND_COLOURS.get(kind, (255, 255, 255))
            if tint == (0, 0, 0):
                fill = (0, 0, 0, opacity)
                outline = None
            else:
                fill = col + (int(60 * opacity / 255),)
                outline = col + (int(230 * opacity / 255),)
            d = ImageDraw.Draw(lay)
            d.rounded_rectangle((x0, y0, x1, y1), radius=min(12, w / 4, h / 4), fill=fill,
                                outline=outline, width=2 if kind == "Button" else 1)
            if self.label_boxes and label and w > 30 and h > 14 and tint != (0, 0, 0):
                d.text((x0 + 4, y0 + 2), label, font=self.small,
                       fill=(255, 255, 255, int(200 * opacity / 255)))
        self.composite(lay, clip)

    def text(self, n, b, sy, opacity, clip):
        font = FONTS.get(n.get("font"), n.get("fontSize", 24) * abs(sy))
        s = n.get("text", "")
        x0, y0, x1, y1 = self.rect(b)
        tw = font.getlength(s)
        asc, desc = font.getmetrics()
        hal = n.get("hAlign", "center") if "size" in n else "center"
        val = n.get("vAlign", "center") if "size" in n else "center"
        x = {"left": x0, "center": (x0 + x1 - tw) / 2, "right": x1 - tw}[hal]
        y = {"top": y0, "center": (y0 + y1 - asc - desc) / 2, "bottom": y1 - asc - desc}[val]
        r, g, bl, a = n.get("textColor", [255, 255, 255, 255])
        a = a * opacity // 255
        lay = self.layer()
        d = ImageDraw.Draw(lay)
        if "shadow" in n:
            sc = n["shadow"]["color"]
            dx, dy = n["shadow"]["offset"]
            d.text((x + dx * abs(sy), y - dy * abs(sy)), s, font=font,
                   fill=tuple(sc[:3]) + (sc[3] * opacity // 255,))
        stroke = {}
        if "outline" in n:
            oc = n["outline"]["color"]
            stroke = {"stroke_width": int(n["outline"]["size"]),
                      "stroke_fill": tuple(oc[:3]) + (oc[3] * opacity // 255,)}
        d.text((x, y), s, font=font, fill=(r, g, bl, a), **stroke)
        self.composite(lay, clip)

    def atlas(self, n, b, opacity, clip):
        frame = n.get("charMap")
        x0, y0, x1, y1 = self.rect(b)
        s = n.get("text", "")
        if not s:
            return
        cw = (x1 - x0) / len(s)
        src = self.sheets.frames.get(frame)
        lay = self.layer()
        if src is not None:
            full = self.sheets.image(frame, cw * 10, y1 - y0)
            for i, ch in enumerate(s):
                k = ord(ch) - ord(n.get("startChar", "0"))
                cell = full.crop((int(k * cw), 0, int((k + 1) * cw), int(y1 - y0)))
                lay.paste(cell, (int(x0 + i * cw), int(y0)), cell)
        else:
            font = FONTS.get("fonts/LeagueSpartan-Bold.otf", (y1 - y0) * 0.95)
            d = ImageDraw.Draw(lay)
            for i, ch in enumerate(s):
                d.text((x0 + i * cw + cw / 2, (y0 + y1) / 2), ch, font=font,
                       fill=(255, 236, 160, opacity), anchor="mm")
        self.composite(lay, clip)


def draw_tree(canvas, tree, table, base, overrides, extra_children=None, show_hidden=True):
    """Draws a layout tree: children with z < 0 before their parent, then the parent, then
    the rest, as the engine's visit does."""
    extra_children = extra_children or {}

    def rec(n, path, to_win, opacity, tint, clip, hidden):
        size = geo.content_size(n, table, measure)
        hidden = hidden or not n.get("visible", True)
        if hidden and not show_hidden:
            return
        op = opacity * n.get("opacity", 255) // 255
        if hidden:
            op = op * 90 // 255
        col = n.get("color", [255, 255, 255])
        tn = tuple(tint[i] * col[i] // 255 for i in range(3))
        kids = list(enumerate(n.get("children", []) + extra_children.get(path, [])))
        kids.sort(key=lambda ic: (ic[1].get("zorder", 0), ic[0]))
        child_space, child_clip = to_win, clip
        if n.get("type") == "ScrollView":
            vw, vh = size
            iw, ih = n.get("innerSize", (vw, vh))
            child_space = geo.Affine(1, 1, 0, vh - ih).then(to_win)
            child_clip = geo._intersect(clip, to_win.rect(0, 0, vw, vh))
        elif n.get("type") == "Panel" and n.get("clip"):
            child_clip = geo._intersect(clip, to_win.rect(0, 0, size[0], size[1]))

        def child(c):
            cp = (path + "/" if path else "") + c.get("name", "")
            t = geo.local_transform(c, table, measure, overrides.get(cp)).then(child_space)
            rec(c, cp, t, op, tn, child_clip, hidden)

        for _, c in kids:
            if c.get("zorder", 0) < 0:
                child(c)
        b = geo.box(to_win, size)
        kind = n.get("type")
        label = n.get("name", "")
        if kind in ("Sprite", "Panel"):
            if n.get("frame") or kind == "Sprite":
                canvas.picture(n.get("frame"), b, op, tn, label, clip, kind)
        elif kind == "Button":
            canvas.picture(n.get("normal"), b, op, tn, label, clip, kind)
            if n.get("title"):
                t = dict(text=n["title"], font=n.get("font"), fontSize=n.get("fontSize", 24),
                         textColor=n.get("textColor", [255, 255, 255, 255]))
                canvas.text(t, b, to_win.sy, op, clip)
        elif kind == "Text":
            canvas.text(n, b, to_win.sy, op, clip)
        elif kind == "TextAtlas":
            canvas.atlas(n, b, op, clip)
        for _, c in kids:
            if c.get("zorder", 0) >= 0:
                child(c)

    rec(tree, "", base, 255, (255, 255, 255), None, False)


def level_items(item):
    """The 96 item copies the level select puts in its panel."""
    out = []
    for c in range(4):
        for r in range(24):
            n = int(4 * r + c + 1)
            copy = _with_text(item, "btn_lv/lv_num", "%d" % n)
            copy = dict(copy, position=[100 + 173.33 * c, 900 - 150 * r], name="item%d" % n)
            # A fresh profile: level 1 open, the rest locked; a few stars for the look.
            lock = geo.find(copy, "btn_lv/level_locked")
            lock["visible"] = n > 6
            for k in range(1, 4):
                star = geo.find(copy, "btn_lv/star%d" % k)
                star["visible"] = n <= 5 and k <= (n % 3) + 1
            out.append(copy)
    return out


def _with_text(tree, path, s):
    import copy
    t = copy.deepcopy(tree)
    geo.find(t, path)["text"] = s
    return t


BOARD_TILES = [  # column-major, as the board lays them out: (frame) per cell, None = empty
    "tile/b_start00.png", "tile/b_normal04.png", "tile/b_normal03.png", "tile/b_normal06.png",
    "tile/b_normal01.png", "tile/b_lock02.png", "tile/b_normal05.png", None,
    "tile/b_normal05.png", "tile/b_normal00.png", "tile/b_normal02.png", "tile/b_normal04.png",
    "tile/b_normal06.png", "tile/b_normal04.png", "tile/b_lock01.png", "tile/b_goal03.png",
]


def board_tiles(board):
    """Tiles in the board's own space: the grid starts 30 points inside its corner."""
    out = []
    for k, frame in enumerate(BOARD_TILES):
        if frame is None:
            continue
        i, j = divmod(k, 4)
        out.append({"type": "Sprite", "name": "tile%d" % k, "frame": frame,
                    "position": [30 + i * 132 + 66, 588 - 30 - j * 132 - 66]})
    return out


def render(name, tree, table, sheets, win_w, win_h, items, label_boxes=True, item=None):
    canvas = Canvas(win_w, win_h, sheets, label_boxes)
    ov = geo.window_overrides(name, tree, table, win_w, win_h, item)
    if (win_w, win_h) == (720, 1280) and "bg" in ov:
        del ov["bg"]
    base = geo.root_in_window(tree, table, win_w, win_h)
    extra = {}
    if name == "LevelLayer" and items:
        extra["ScrollView/Panel"] = items
    if name == "GameLayer":
        extra["board"] = board_tiles(geo.find(tree, "board"))
    draw_tree(canvas, tree, table, base, ov, extra)
    # The 720 x 1280 box the layout is composed in.
    d = ImageDraw.Draw(canvas.img)
    b = canvas.rect(base.rect(0, 0, 720, 1280))
    if (win_w, win_h) != (720, 1280):
        d.rectangle(b, outline=(255, 80, 80, 200), width=2)
    return canvas.img


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(SRC, "docs", "layout-preview"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    table = geo.read_frame_table(os.path.join(SRC, "docs", "frames.md"))
    sheets = Sheets()
    labels = not sheets.frames
    item = geo.load(os.path.join(ASSETS, "ui", "itemNode.csb"))
    items = level_items(item)
    for f in ["HomeLayer", "StageLayer", "LevelLayer", "GameLayer", "ShopLayer_0",
              "PauseLayer", "OverLayer", "itemNode"]:
        tree = geo.load(os.path.join(ASSETS, "ui", f + ".csb"))
        if f == "itemNode":
            canvas = Canvas(260, 260, sheets, labels)
            draw_tree(canvas, tree, table, geo.Affine(2, 2, 0, 0), {})
            canvas.img.convert("RGB").save(os.path.join(args.out, f + ".png"))
            continue
        render(f, tree, table, sheets, 720, 1280, items, labels, item).convert("RGB").save(
            os.path.join(args.out, f + ".png"))
        shots = [render(f, tree, table, sheets, w, h, items, labels, item)
                 for w, h in ((720, 1280), (720, 1560), (960, 1280))]
        gap = 20
        sheet = Image.new("RGB", (sum(s.width // 2 for s in shots) + gap * 4, 780 + 40),
                          (30, 30, 30))
        x = gap
        d = ImageDraw.Draw(sheet)
        for s in shots:
            half = s.resize((s.width // 2, s.height // 2), Image.Resampling.LANCZOS)
            sheet.paste(half.convert("RGB"), (x, 30))
            d.text((x, 8), "%d x %d" % (s.width, s.height), fill=(220, 220, 220),
                   font=FONTS.get("fonts/Quicksand-Bold.ttf", 16))
            x += half.width + gap
        sheet.save(os.path.join(args.out, f + "_windows.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
