#!/usr/bin/env python3
"""Checks the shipped layouts (assets/ui/*.csb).

    check_layouts.py SOURCE_DIR schema|children|frames|sheets|geometry

Exit status 0 = pass, 1 = fail, 77 = skipped (printed reason).
"""

import glob
import os
import plistlib
import sys

SRC = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else "."
sys.path.insert(0, os.path.join(SRC, "tools", "layouts"))
import layoutgeom as geo  # noqa: E402

ASSETS = os.path.join(SRC, "assets")
UI = os.path.join(ASSETS, "ui")
SKIP = 77

LAYOUT_FILES = ["HomeLayer.csb", "StageLayer.csb", "LevelLayer.csb", "GameLayer.csb",
                "ShopLayer_0.csb", "PauseLayer.csb", "OverLayer.csb", "itemNode.csb", "EditorLayer.csb",
                "SettingsLayer.csb", "StatsLayer.csb"]

ROOT_NAMES = {
    "HomeLayer.csb": {"HomeLayer"}, "StageLayer.csb": {"StageLayer"},
    "LevelLayer.csb": {"LevelLayer"}, "GameLayer.csb": {"GameLayer"},
    "ShopLayer_0.csb": {"ShopLayer_0", "ShopLayer"}, "PauseLayer.csb": {"PauseLayer"},
    "OverLayer.csb": {"OverLayer"}, "itemNode.csb": {"itemNode"},
    "EditorLayer.csb": {"EditorLayer"},
    "SettingsLayer.csb": {"SettingsLayer"},
    "StatsLayer.csb": {"StatsLayer"},
}

# What each screen's code looks up: name path -> kind (None: any kind of node).
B, S, T, A = "Button", "Sprite", "Text", "TextAtlas"
REQUIRED = {
    "HomeLayer.csb": {
        "bg": S, "game_title": S, "btn_play": B, "btn_starmode": B, "btn_classmode": B,
        "btn_shop": B, "btn_music_on": B, "btn_music_off": B, "btn_sound_on": B,
        "btn_sound_off": B, "editor_door/btn_editor": B, "btn_settings": B,
    },
    "SettingsLayer.csb": {
        "dim": "Panel", "bg": S, "header": S, "title": T, "btn_back": B, "main": None,
        "main/btn_music_on": B, "main/btn_music_off": B, "main/btn_sound_on": B,
        "main/btn_sound_off": B, "main/row_motion/btn_switch": B,
        "main/row_motion/btn_switch/on": S, "main/row_motion/txt_detail": T,
        "main/row_vibration/btn_switch": B, "main/row_vibration/btn_switch/on": S,
        "main/btn_credits": B, "main/btn_reset": B, "main/txt_note": T, "main/txt_version": T,
        "confirm": None, "confirm/dialog": S, "confirm/dialog/btn_keep": B,
        "confirm/dialog/btn_confirm": B, "credits": None, "credits/ScrollView": "ScrollView",
    },
    "EditorLayer.csb": {
        "bg": S, "header": S, "title": T, "btn_back": B, "board": S, "txt_verdict": T,
        "txt_detail": T, "turn/btn_turn": B, "fix/btn_fix": B, "btn_undo": B,
        "play/btn_play": B, "share/btn_share": B, "save/btn_save": B, "txt_code": T, "txt_mine": T, "btn_prev": B,
        "btn_next": B, "my_boards": None,
    },
    "StageLayer.csb": dict(
        {"bg": S, "header": S, "btn_back": B, "btn_shop": B, "btn_shop/dm_num": A,
         "btn_free": B, "stats_door/btn_stats": B},
        **{"btn_stage%d" % i: B for i in range(1, 5)},
        **{"btn_stage%d/lv_num" % i: T for i in range(1, 5)}),
    "LevelLayer.csb": {
        "bg": S, "header": S, "btn_back": B, "btn_shop": B, "btn_shop/dm_num": A,
        "btn_free": B, "ScrollView": "ScrollView", "ScrollView/Panel": "Panel",
        "title": T, "title/world_emblem": S,
    },
    "StatsLayer.csb": dict(
        {"bg": S, "header": S, "title": T, "btn_back": B, "cover": "Panel",
         "totals/num_done": T, "totals/num_stars": T, "totals/num_target": T,
         "counts/num_slides": T, "counts/num_hints": T},
        **{"world%d/%s" % (i, n): T for i in range(1, 5)
           for n in ("num_done", "num_stars", "num_target")}),
    "itemNode.csb": {
        "btn_lv": B, "btn_lv/lv_num": T, "btn_lv/level_locked": S, "btn_lv/star1": S,
        "btn_lv/star2": S, "btn_lv/star3": S,
    },
    "GameLayer.csb": {
        "bg": S, "board": S, "header": S, "header/header_point": None,
        "header/header_point/num_move": T, "header/header_point/num_target": T,
        "header/header_point/num_best": T, "header/header_world": None,
        "header/header_world/txt_wolrd": T, "header/header_level": None,
        "header/header_level/txt_level": T, "header/btn_shop": B,
        "header/btn_shop/dm_num": A, "header/star1": S, "header/star2": S, "header/star3": S,
        "footer": None, "footer/btn_pause": B, "footer/btn_hitn": B, "footer/btn_replay": B,
        "footer/btn_undo": B, "footer/btn_undonext": B,
    },
    "ShopLayer_0.csb": {
        "dialog": S, "dialog/btn_close": B, "dialog/btn_6": B, "dialog/btn_12": B,
        "dialog/btn_18": B, "dialog/btn_free": B, "dialog/btn_free/free_ruby_icon_9": S,
        "dialog/dialog_footer_19": None, "dialog/dialog_footer_19/Text_num": A,
    },
    "PauseLayer.csb": {
        "dialog": S, "dialog/btn_music": B, "dialog/btn_sound": B, "dialog/btn_continue": B,
        "dialog/btn_tomenu": B, "dialog/btn_tohome": B, "dialog/settings_door/btn_settings": B,
        "dialog/btn_music/checkmark": S,
        "dialog/btn_sound/checkmark": S,
    },
    "OverLayer.csb": {
        "dialog": S, "dialog/btn_menu": B, "dialog/btn_restart": B, "dialog/btn_next": B,
        "dialog/dialog_header_2": None, "dialog/dialog_header_2/Text_1": T,
        "dialog/star1": S, "dialog/star2": S, "dialog/star3": S,
        "dialog/play_score/num_moves": T, "dialog/play_score/num_target": T,
        "dialog/play_score/num_best": T, "dialog/txt_mark": T,
    },
}

# Nodes allowed to reach beyond the 720 x 1280 box: the stretched backdrop, the dimming
# layer and the bar extensions that only show on windows of other shapes.
MAY_OVERFLOW = ("bg", "dim")
WINDOWS = [(720, 1280), (720, 1560), (960, 1280), (853, 1280), (2276, 1280)]
MIN_BUTTON = 90
FIXED_SMALL_FRAMES = {"ui/btn_shop.png"}  # the ruby pill is 210 x 76 by the frame table
GRID_X = [100 + 173.33 * c for c in range(4)]
GRID_Y = [900 - 150 * r for r in range(24)]


class Report:
    def __init__(self):
        self.faults = []

    def fail(self, msg):
        self.faults.append(msg)

    def done(self, what):
        for f in self.faults:
            print("FAIL:", f)
        if self.faults:
            return 1
        print("ok:", what)
        return 0


def layouts():
    out = {}
    for f in LAYOUT_FILES:
        path = os.path.join(UI, f)
        out[f] = geo.load(path) if os.path.exists(path) else None
    return out


def frame_table():
    return geo.read_frame_table(os.path.join(SRC, "docs", "frames.md"))


# --- checks ---------------------------------------------------------------------------------

def check_schema(rep):
    try:
        import jsonschema
    except ImportError:
        print("SKIP: python3-jsonschema is not installed (scripts/deps.sh test)")
        return SKIP
    schema = geo.load(os.path.join(UI, "layout.schema.json"))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    shipped = sorted(os.path.basename(p) for p in glob.glob(os.path.join(UI, "*.csb")))
    for f in sorted(set(shipped) | set(LAYOUT_FILES)):
        path = os.path.join(UI, f)
        if not os.path.exists(path):
            rep.fail("%s is missing" % f)
            continue
        try:
            tree = geo.load(path)
        except ValueError as e:
            rep.fail("%s is not JSON: %s" % (f, e))
            continue
        for err in validator.iter_errors(tree):
            where = "/".join(str(p) for p in err.absolute_path) or "(root)"
            rep.fail("%s at %s: %s" % (f, where, err.message))
    return rep.done("every layout matches layout.schema.json")


def check_children(rep):
    for f, tree in layouts().items():
        if tree is None:
            rep.fail("%s is missing" % f)
            continue
        if tree.get("name") not in ROOT_NAMES[f]:
            rep.fail("%s: root is named %r, expected one of %s"
                     % (f, tree.get("name"), sorted(ROOT_NAMES[f])))
        for path, kind in REQUIRED[f].items():
            n = geo.find(tree, path)
            if n is None:
                rep.fail("%s: no child %s" % (f, path))
            elif kind and n.get("type") != kind:
                rep.fail("%s: %s is a %s, the screen needs a %s"
                         % (f, path, n.get("type"), kind))
        # A repeated name among siblings makes a lookup by name pick one at random.
        for n, path, *_ in geo.walk(tree, {}):
            names = [c.get("name") for c in n.get("children", []) if c.get("name")]
            for dup in sorted({x for x in names if names.count(x) > 1}):
                rep.fail("%s: %s holds two children named %s" % (f, path or "root", dup))
    return rep.done("every layout has the named children its screen needs")


def check_frames(rep):
    table = frame_table()
    for f, tree in layouts().items():
        if tree is None:
            rep.fail("%s is missing" % f)
            continue
        for frame, path in geo.frames_used(tree):
            if frame not in table:
                rep.fail("%s: %s uses %s, which docs/frames.md does not list" % (f, path, frame))
        for n, path, *_ in geo.walk(tree, {}):
            font = n.get("font")
            if font and not os.path.isfile(os.path.join(ASSETS, font)):
                rep.fail("%s: %s names font %s, not in assets/" % (f, path, font))
            if n.get("type") == "TextAtlas":
                cells = (table.get(n["charMap"]) or (0, 0))[0] // max(1, n["itemWidth"])
                first = ord(n["startChar"])
                for ch in n.get("text", ""):
                    if not first <= ord(ch) < first + cells:
                        rep.fail("%s: %s shows %r, not in its %d-cell character map"
                                 % (f, path, ch, cells))
    return rep.done("every frame and font a layout names is in docs/frames.md and assets/")


def read_sheet(path):
    with open(path, "rb") as fh:
        data = plistlib.load(fh)
    return data.get("frames", {})


def _points(size_text):
    # "{264,264}" in pixels; the art is drawn at 2x.
    w, h = size_text.strip("{}").split(",")
    return (float(w) / 2, float(h) / 2)


def check_sheets(rep):
    table = frame_table()
    used = {}
    for f, tree in layouts().items():
        for frame, path in geo.frames_used(tree or {}):
            used.setdefault(frame, "%s: %s" % (f, path))
    # Frames are looked up by name across every sheet, as the game's frame cache does.
    held = {}
    for sheet in geo.SHEETS:
        path = os.path.join(ASSETS, sheet)
        if not os.path.exists(path):
            print("note: %s is not in assets/ yet; its frames are not checked" % sheet)
            continue
        for name, fr in read_sheet(path).items():
            held.setdefault(name, (sheet, fr))
    if not held:
        print("SKIP: no sprite sheet exists yet")
        return SKIP
    for frame, where in sorted(used.items()):
        if frame not in held:
            rep.fail("%s uses %s, missing from every sheet" % (where, frame))
            continue
        sheet, fr = held[frame]
        want = table.get(frame)
        src = fr.get("sourceSize")
        if want and src and _points(src) != tuple(map(float, want)):
            rep.fail("%s in %s is %gx%g points, docs/frames.md says %dx%d"
                     % ((frame, sheet) + _points(src) + tuple(want)))
    return rep.done("every frame the layouts use is in a sheet, at its listed size")


def _inside(box, area, slack=0.5):
    return (box[0] >= area[0] - slack and box[1] >= area[1] - slack
            and box[2] <= area[2] + slack and box[3] <= area[3] + slack)


def _overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def _overflow_allowed(path):
    return any(step in MAY_OVERFLOW for step in path.split("/"))


def check_geometry(rep):
    table = frame_table()
    trees = layouts()
    for f, tree in trees.items():
        if tree is None:
            rep.fail("%s is missing" % f)
            continue
        screen = f[:-4]
        if f != "itemNode.csb" and tuple(tree.get("size", (0, 0))) != (720, 1280):
            rep.fail("%s: the root must be 720 x 1280, is %s" % (f, tree.get("size")))
            continue
        for win_w, win_h in WINDOWS if f != "itemNode.csb" else []:
            _check_window(rep, f, screen, tree, table, win_w, win_h, trees.get("itemNode.csb"))
        _check_buttons(rep, f, tree, table)
    _check_board(rep, trees.get("GameLayer.csb"), table)
    _check_worlds(rep, trees.get("StageLayer.csb"), table)
    _check_grid(rep, trees.get("LevelLayer.csb"), trees.get("itemNode.csb"), table)
    for f in ("ShopLayer_0.csb", "PauseLayer.csb", "OverLayer.csb"):
        _check_dialog(rep, f, trees.get(f), table)
    return rep.done("layouts fit windows of %s" % ", ".join("%dx%d" % w for w in WINDOWS))


def _check_window(rep, f, screen, tree, table, win_w, win_h, item):
    ov = geo.window_overrides(screen, tree, table, win_w, win_h, item)
    base = geo.root_in_window(tree, table, win_w, win_h)
    box_area = base.rect(0, 0, 720, 1280)
    window = (0, 0, win_w, win_h)
    for n, path, to_win, size, clip in geo.walk(tree, table, overrides=ov, base=base):
        if not path or n.get("type") == "Text" or _overflow_allowed(path):
            continue
        if clip is not None:
            continue  # clipped content scrolls; the clip rectangle itself is checked
        b = geo.box(to_win, size)
        # At the base size nothing may leave the box; on other windows the code moves and
        # scales some nodes on purpose, and they must stay on screen.
        area = box_area if (win_w, win_h) == (720, 1280) else window
        if not _inside(b, area):
            rep.fail("%s on %dx%d: %s (%.0f,%.0f)-(%.0f,%.0f) leaves %s"
                     % ((f, win_w, win_h, path) + b
                        + ("the 720x1280 box" if area is box_area else "the window",)))
    if ov.get("bg"):
        n = geo.find(tree, "bg")
        t = geo.local_transform(n, table, overrides=ov["bg"]).then(base)
        b = geo.box(t, geo.content_size(n, table))
        if not _inside(window, b, slack=0.5):
            rep.fail("%s on %dx%d: the stretched bg does not cover the window" % (f, win_w, win_h))


def _check_buttons(rep, f, tree, table):
    boxes = []
    for n, path, to_root, size, clip in geo.walk(tree, table):
        if n.get("type") != "Button":
            continue
        if min(size) < MIN_BUTTON and n.get("normal") not in FIXED_SMALL_FRAMES:
            rep.fail("%s: button %s is %gx%g, under %d points" % ((f, path) + tuple(size)
                                                                  + (MIN_BUTTON,)))
        if "/" not in path.replace("dialog/", "", 1):
            boxes.append((path, geo.box(to_root, size)))
    for i, (pa, ba) in enumerate(boxes):
        for pb, bb in boxes[i + 1:]:
            # A switch's on and off buttons share one place; the screen shows one of them.
            pair = {pa.rsplit("_", 1)[0] + "_on", pa.rsplit("_", 1)[0] + "_off"} == {pa, pb}
            if _overlap(ba, bb) and not pair:
                rep.fail("%s: buttons %s and %s overlap" % (f, pa, pb))


def _check_board(rep, tree, table):
    if tree is None:
        return
    board = geo.find(tree, "board")
    if board is None:
        return
    # The board code puts the grid 30 points inside the board's top-left corner, taking
    # the board's position as its centre.
    if tuple(board.get("anchor", (0.5, 0.5))) != (0.5, 0.5) \
            or tuple(board.get("scale", (1, 1))) != (1, 1):
        rep.fail("GameLayer.csb: board must keep anchor (0.5, 0.5) and scale 1")
    if board.get("position", [0, 0])[0] != 360:
        rep.fail("GameLayer.csb: board is not centred horizontally")
    for win_w, win_h in WINDOWS:
        ov = geo.window_overrides("GameLayer", tree, table, win_w, win_h)
        boxes = {p: geo.box(t, s) for n, p, t, s, c in geo.walk(tree, table, overrides=ov)
                 if n.get("type") != "Text"}
        bb = boxes["board"]
        for p, b in boxes.items():
            top = p.split("/")[0]
            if top in ("header", "footer") and not _overflow_allowed(p) and _overlap(b, bb):
                rep.fail("GameLayer.csb on %dx%d: %s covers the board" % (win_w, win_h, p))


def _check_worlds(rep, tree, table):
    if tree is None:
        return
    names = ["btn_stage%d" % i for i in range(1, 5)]
    nodes = [geo.find(tree, n) for n in names]
    if any(n is None for n in nodes):
        return
    # The entry animation lines all four up on btn_stage1's x.
    x0 = nodes[0].get("position", [0, 0])[0]
    boxes = []
    for name, n in zip(names, nodes):
        y = n.get("position", [0, 0])[1]
        t = geo.local_transform(n, table, overrides={"position": (x0, y)})
        boxes.append((name, geo.box(t, geo.content_size(n, table))))
    for i, (na, ba) in enumerate(boxes):
        if not _inside(ba, (0, 0, 720, 1280)):
            rep.fail("StageLayer.csb: %s leaves the box in the column of btn_stage1" % na)
        for nb, bb in boxes[i + 1:]:
            if _overlap(ba, bb):
                rep.fail("StageLayer.csb: %s and %s overlap in one column" % (na, nb))


def _check_grid(rep, level, item, table):
    if level is None or item is None:
        return
    view = geo.find(level, "ScrollView")
    grid = geo.find(level, "ScrollView/Panel")
    if view is None or grid is None:
        return
    vw, vh = view["size"]
    iw, ih = view.get("innerSize", (vw, vh))
    if ih <= vh:
        rep.fail("LevelLayer.csb: the scroll view's inner container does not scroll")
    to_inner = geo.local_transform(grid, table)
    iwid, ihei = geo.content_size(item, table)
    ax, ay = item.get("anchor", (0, 0))
    # Every row from y = 900 to y = -2550 must be reachable inside the inner container.
    for x in GRID_X:
        for y in GRID_Y:
            bx, by = to_inner.apply(x, y)
            b = (bx - ax * iwid, by - ay * ihei, bx + (1 - ax) * iwid, by + (1 - ay) * ihei)
            if not _inside(b, (0, 0, iw, ih)):
                rep.fail("LevelLayer.csb: the item at (%g, %g) lies outside the scrolled area"
                         % (x, y))
                return
    btn = geo.find(item, "btn_lv")
    if btn is not None:
        b = geo.box(geo.local_transform(btn, table), geo.content_size(btn, table))
        cx, cy = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
        if abs(cx - ax * iwid) > 0.5 or abs(cy - ay * ihei) > 0.5:
            rep.fail("itemNode.csb: btn_lv is not centred on the item's anchor point")


def _check_dialog(rep, f, tree, table):
    if tree is None:
        return
    d = geo.find(tree, "dialog")
    if d is None:
        return
    b = geo.box(geo.local_transform(d, table), geo.content_size(d, table))
    if abs((b[0] + b[2]) / 2 - 360) > 0.5 or abs((b[1] + b[3]) / 2 - 640) > 0.5:
        rep.fail("%s: dialog is not centred on the screen" % f)
    if tuple(d.get("anchor", (0.5, 0.5))) != (0.5, 0.5):
        rep.fail("%s: dialog must pop in from its centre (anchor 0.5, 0.5)" % f)
    dim = geo.find(tree, "dim")
    if dim is None:
        return
    if dim.get("touchable") is not True:
        rep.fail("%s: dim must take the touches the dialog leaves" % f)
    for win_w, win_h in WINDOWS:
        fitted = geo.window_overrides(f[:-4], tree, table, win_w, win_h).get("dim")
        size = fitted["size"]
        local = geo.local_transform(dim, table, overrides=fitted)
        shown = geo.box(local.then(geo.root_in_window(tree, table, win_w, win_h)), size)
        if not _inside((0, 0, win_w, win_h), shown):
            rep.fail("%s on %dx%d: dim does not cover the window" % (f, win_w, win_h))
        # Hidden, the root's centre sits at (2W, -H); nothing of the dialog may show.
        parked = geo.Affine(1, 1, 2 * win_w - 360, -win_h - 640)
        if _overlap(geo.box(local.then(parked), size), (0, 0, win_w, win_h)):
            rep.fail("%s on %dx%d: dim reaches into the window while hidden" % (f, win_w, win_h))


CHECKS = {"schema": check_schema, "children": check_children, "frames": check_frames,
          "sheets": check_sheets, "geometry": check_geometry}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CHECKS:
        print(__doc__)
        return 2
    return CHECKS[sys.argv[2]](Report())


if __name__ == "__main__":
    sys.exit(main())
