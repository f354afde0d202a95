"""Reads layout files and the frame table, and works out where each node lands.

Shared by the content tests and the preview renderer, so both see the geometry the engine's
loader builds: a child's position is where its anchor sits in the parent's space (origin at
the parent's lower-left corner, y up); a scroll view's children live in its inner container,
which starts scrolled to the top.
"""

import json
import re

DEFAULT_ANCHOR = {"Node": (0, 0), "Panel": (0, 0), "ScrollView": (0, 0)}

# Every sprite sheet under assets/. Frames are found by name in whichever sheet holds them,
# as the game's sprite-frame cache does (docs/frames.md says which holds what).
SHEETS = ["ui/all_image.plist", "ui/backdrop.plist", "tile/TilePlist.plist",
          "guide/GuidePlist.plist", "ui/all_image_2.plist"]


# --- docs/frames.md -----------------------------------------------------------------------

_QUOTED = r'"([a-z]+/[A-Za-z0-9_]+\.png)"'
_SIZE = r"(\d+)\s*[×x]\s*(\d+)"


def _expand_range(first, last):
    """"tile/b_normal00.png" ... "tile/b_normal06.png" -> all seven names."""
    a = re.match(r"^(.*?)(\d+)(\D*)$", first)
    b = re.match(r"^(.*?)(\d+)(\D*)$", last)
    if not a or not b or a.group(1) != b.group(1) or a.group(3) != b.group(3):
        return [first, last]
    width = len(a.group(2))
    lo, hi = int(a.group(2)), int(b.group(2))
    return ["%s%0*d%s" % (a.group(1), width, i, a.group(3)) for i in range(lo, hi + 1)]


def read_frame_table(path):
    """Frame name -> (width, height) in points, or None where the table gives no size.

    Table rows name frames with their size in the second cell; prose paragraphs such as
    '132 × 132 each: "tile/b_normal00.png" … "tile/b_normal06.png", …' may wrap a range
    over two lines, so prose is read a paragraph at a time.
    """
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    blocks, para = [], []
    for line in lines:
        if line.lstrip().startswith("|"):
            blocks.append(("row", line))
        elif not line.strip() or line.startswith("#"):
            if para:
                blocks.append(("para", " ".join(para)))
            para = []
        else:
            para.append(line.strip())
    if para:
        blocks.append(("para", " ".join(para)))

    frames = {}
    for kind, textblock in blocks:
        size = None
        if kind == "row":
            cells = [c.strip() for c in textblock.strip().strip("|").split("|")]
            m = re.match("^" + _SIZE + "$", cells[1]) if len(cells) > 1 else None
        else:
            m = re.search(_SIZE + " each", textblock)
        if m:
            size = (int(m.group(1)), int(m.group(2)))
        names, spans = [], []
        for r in re.finditer(_QUOTED + r"\s*(?:…|\.\.\.)\s*" + _QUOTED, textblock):
            names += _expand_range(r.group(1), r.group(2))
            spans.append(r.span())
        for q in re.finditer(_QUOTED, textblock):
            if not any(s0 <= q.start() < e0 for s0, e0 in spans):
                names.append(q.group(1))
        for n in names:
            if frames.get(n) is None:
                frames[n] = size
    return frames


# --- layout trees --------------------------------------------------------------------------

def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def frames_used(node):
    """(frame name, name path) for every picture the tree names."""
    out = []

    def walk(n, path):
        p = path + [n.get("name", "")] if path is not None else []
        t = n.get("type")
        keys = {"Sprite": ["frame"], "Panel": ["frame"], "TextAtlas": ["charMap"],
                "Button": ["normal", "pressed", "disabled"]}.get(t, [])
        for k in keys:
            if k in n:
                out.append((n[k], "/".join(p) or "root"))
        for c in n.get("children", []):
            walk(c, p)

    walk(node, None)
    return out


def find(node, path):
    """A name path ("a/b/c") below node, as getChildByPath resolves it, or None."""
    cur = node
    for step in path.split("/"):
        nxt = None
        for c in cur.get("children", []):
            if c.get("name", "") == step:
                nxt = c
                break
        if nxt is None:
            return None
        cur = nxt
    return cur


class Affine:
    """x' = sx * x + tx, y' = sy * y + ty (layouts use no rotation)."""

    def __init__(self, sx=1.0, sy=1.0, tx=0.0, ty=0.0):
        self.sx, self.sy, self.tx, self.ty = sx, sy, tx, ty

    def then(self, outer):
        """self applied first, then outer."""
        return Affine(outer.sx * self.sx, outer.sy * self.sy,
                      outer.sx * self.tx + outer.tx, outer.sy * self.ty + outer.ty)

    def apply(self, x, y):
        return self.sx * x + self.tx, self.sy * y + self.ty

    def rect(self, x0, y0, x1, y1):
        ax, ay = self.apply(x0, y0)
        bx, by = self.apply(x1, y1)
        return (min(ax, bx), min(ay, by), max(ax, bx), max(ay, by))


def content_size(n, frames, measure_text=None):
    if "size" in n:
        return tuple(n["size"])
    t = n.get("type")
    if t == "Sprite":
        return frames.get(n.get("frame")) or (0, 0)
    if t == "Button":
        return frames.get(n.get("normal")) or (0, 0)
    if t == "TextAtlas":
        return (len(n.get("text", "")) * n.get("itemWidth", 0), n.get("itemHeight", 0))
    if t == "Text" and measure_text:
        return measure_text(n)
    return (0, 0)


def local_transform(n, frames, measure_text=None, overrides=None):
    """Node-to-parent transform, with optional (scale, position, size) overrides by the code."""
    w, h = (overrides or {}).get("size") or content_size(n, frames, measure_text)
    ax, ay = n.get("anchor", DEFAULT_ANCHOR.get(n.get("type"), (0.5, 0.5)))
    sx, sy = n.get("scale", (1, 1))
    px, py = n.get("position", (0, 0))
    if overrides:
        sx, sy = overrides.get("scale", (sx, sy))
        px, py = overrides.get("position", (px, py))
    return Affine(sx, sy, px - sx * ax * w, py - sy * ay * h)


def walk(root, frames, measure_text=None, overrides=None, base=None):
    """Yields (node, name path, node-to-base transform, content size, clip rect or None).

    overrides: name path -> {"scale": (sx, sy), "position": (x, y), "size": (w, h)} for what
    code changes.
    base: the root's own transform (identity: the root's space).
    """
    overrides = overrides or {}

    def rec(n, path, to_base, clip):
        size = (overrides.get(path) or {}).get("size") or content_size(n, frames, measure_text)
        yield n, path, to_base, size, clip
        child_space = to_base
        child_clip = clip
        if n.get("type") == "ScrollView":
            vw, vh = size
            iw, ih = n.get("innerSize", (vw, vh))
            iw, ih = max(iw, vw), max(ih, vh)
            child_space = Affine(1, 1, 0, vh - ih).then(to_base)
            child_clip = _intersect(clip, to_base.rect(0, 0, vw, vh))
        elif n.get("type") == "Panel" and n.get("clip"):
            child_clip = _intersect(clip, to_base.rect(0, 0, size[0], size[1]))
        kids = sorted(enumerate(n.get("children", [])),
                      key=lambda ic: (ic[1].get("zorder", 0), ic[0]))
        for _, c in kids:
            cp = (path + "/" if path else "") + c.get("name", "")
            t = local_transform(c, frames, measure_text, overrides.get(cp))
            yield from rec(c, cp, t.then(child_space), child_clip)

    yield from rec(root, "", base or Affine(), None)


def _intersect(a, b):
    if a is None:
        return b
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def box(to_base, size):
    return to_base.rect(0, 0, size[0], size[1])


def visible_in_tree(root, path):
    cur = root
    if not cur.get("visible", True):
        return False
    for step in path.split("/") if path else []:
        cur = next(c for c in cur.get("children", []) if c.get("name", "") == step)
        if not cur.get("visible", True):
            return False
    return True


# --- what the screens' code does to the layouts on other window sizes -----------------------

# What game/screens/WindowFit.h and the screens do; keep the two telling the same story.
PINS = {
    "HomeLayer": {"btn_shop": ("top", 1)},
    "StageLayer": {"header": ("top", 0), "title": ("top", 0), "btn_back": ("top", -1),
                   "btn_shop": ("top", 1), "btn_free": ("bottom", 0)},
    "LevelLayer": {"header": ("top", 0), "title": ("top", 0), "btn_back": ("top", -1),
                   "btn_shop": ("top", 1), "btn_free": ("bottom", 0)},
    "GameLayer": {"header": ("top", 0), "footer": ("bottom", 0)},
    "SettingsLayer": {"header": ("top", 0), "title": ("top", 0), "btn_back": ("top", -1)},
}
MAX_TOP_BAR_SHIFT = 115
WIDEST_HEADER = 960
ROW_PITCH = 150
DIM_MARGIN = 20


def fit_rows(band_bottom, band_height, inset, pitch, row_h):
    """The level grid's view: whole rows from the band's top (WindowFit.cpp, fitRows)."""
    rows = (band_height - inset + pitch - row_h) // pitch
    if rows < 1:
        return band_bottom, band_height
    height = min(band_height, inset + rows * pitch)
    return band_bottom + band_height - height, height


def window_overrides(layout_name, root, frames, win_w, win_h, item=None):
    """Overrides for a window of win_w x win_h design units (the code's placement there).

    item: the itemNode tree, for the level grid's row inset."""
    ov = {}
    box_w, box_h = content_size(root, frames)
    band = (win_h - box_h) / 2
    shift = min(max((win_w - box_w) / 2, 0), MAX_TOP_BAR_SHIFT)
    bg = find(root, "bg")
    if bg is not None:
        bw, bh = content_size(bg, frames)
        if bw and bh:
            ov["bg"] = {"scale": (win_w / bw, win_h / bh)}
    for name, (edge, outward) in PINS.get(layout_name, {}).items():
        n = find(root, name)
        if n is not None:
            x, y = n.get("position", (0, 0))
            ov[name] = {"position": (x + outward * shift, y + band if edge == "top" else y - band)}
    header = find(root, "header")
    if header is not None:
        hw = content_size(header, frames)[0] or 1
        if layout_name == "GameLayer":
            s = min(max(win_w, hw), max(hw, WIDEST_HEADER)) / hw
            ov["header"]["scale"] = (s, s)
        else:
            ov.setdefault("header", {})["scale"] = (win_w / hw, header.get("scale", (1, 1))[1])
    footer_bg = find(root, "footer/footer_bg")
    if footer_bg is not None:
        w, h = content_size(footer_bg, frames)
        ov["footer/footer_bg"] = {"size": (max(w, win_w), h)}
    dim = find(root, "dim")
    if dim is not None:
        w, h = content_size(dim, frames)
        ov["dim"] = {"size": (max(w, win_w + 2 * DIM_MARGIN), max(h, win_h + 2 * DIM_MARGIN))}
    view = find(root, "ScrollView")
    if view is not None and item is not None:
        vx, vy = view.get("position", (0, 0))
        vw, vh = view["size"]
        ih = view.get("innerSize", (vw, vh))[1]
        grid = find(view, "Panel")
        item_h = content_size(item, frames)[1]
        inset = ih - (grid.get("position", (0, 0))[1] + 900 + item_h / 2) if grid else 0
        bottom, height = fit_rows(vy - band, vh + 2 * band, inset, ROW_PITCH, item_h)
        ov["ScrollView"] = {"position": (vx, bottom), "size": (vw, height)}
    return ov


def root_in_window(root, frames, win_w, win_h):
    """Transform from the root's space to the window's, with the root centred."""
    rw, rh = content_size(root, frames)
    return Affine(1, 1, win_w / 2 - rw / 2, win_h / 2 - rh / 2)
