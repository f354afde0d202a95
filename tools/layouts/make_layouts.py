#!/usr/bin/env python3
"""Writes the screen layouts (assets/ui/*.csb) from one place, so spacing, fonts and
colours stay consistent across screens.

    make_layouts.py [--out DIR] [--check]

--check compares what it would write with the files in DIR and exits 1 on a difference
(the test suite runs it that way, so hand edits to the .csb files do not drift away from
this script).

Coordinates are design units in the parent's space, y up, origin at the parent's lower-left
corner. Screens are composed for 720 x 1280; the code centres each root on the window, so on
a 720 x 1560 phone 140 units show above and below the box, and on a 960 x 1280 tablet 120
units left and right. The code then moves the bars to the window's edges (they keep their
distance to the top or bottom edge), widens the bars' pictures to the window and stretches the
backdrop, and places all of it again when the window changes shape (game/screens/WindowFit.h).
Everything else stays inside the 720 x 1280 box.
"""

import argparse
import json
import os
import sys

import daily_layouts
import home_offers

W, H = 720, 1280
CX, CY = W / 2, H / 2

SPARTAN = "fonts/LeagueSpartan-Bold.otf"   # numbers and titles
QUICK = "fonts/Quicksand-Bold.ttf"         # running text and captions

WHITE = [255, 255, 255, 255]
CREAM = [255, 246, 226, 255]
SOFT = [255, 255, 255, 215]
TEAL = [170, 228, 232, 255]
GOLD = [255, 212, 96, 255]
INK = [46, 36, 28, 255]

SHADOW = {"color": [0, 0, 0, 120], "offset": [0, -3]}
SHADOW_SMALL = {"color": [0, 0, 0, 100], "offset": [0, -2]}
OUTLINE = {"color": [40, 24, 10, 200], "size": 2}

# Bars and the dialog frame, from docs/frames.md.
HEADER_H = 170
FOOTER_H = 150
DIALOG_W, DIALOG_H = 620, 760
RIBBON_SCALE = 0.85  # leaves the dialog's top-right corner free for the close button
BIG = 110            # round buttons

# The level grid the level select builds in its panel: rows from y = 900 down to y = -2550.
GRID_TOP_Y, GRID_BOTTOM_Y = 900, -2550
ITEM = 130
GRID_MARGIN = 35


# --- node builders: only non-default members are written ---------------------------------

def _node(kind, name, pos, children, extra):
    n = {"type": kind}
    if name:
        n["name"] = name
    if pos is not None:
        n["position"] = [_num(pos[0]), _num(pos[1])]
    for key in ("anchor", "size", "scale"):
        if key in extra:
            n[key] = [_num(v) for v in extra.pop(key)]
    for key in ("visible", "zorder", "tag", "opacity", "color"):
        if key in extra:
            n[key] = extra.pop(key)
    n.update(extra)
    if children:
        n["children"] = children
    return n


def _num(v):
    v = round(float(v), 2)
    return int(v) if v == int(v) else v


def node(name, pos=None, children=None, **kw):
    return _node("Node", name, pos, children, kw)


def sprite(name, frame, pos, children=None, **kw):
    kw["frame"] = frame
    return _node("Sprite", name, pos, children, kw)


def button(name, normal, pos, children=None, **kw):
    kw["normal"] = normal
    return _node("Button", name, pos, children, kw)


def text(name, s, pos, font=QUICK, size=28, color=WHITE, **kw):
    kw.update({"text": s, "font": font, "fontSize": size, "textColor": color})
    return _node("Text", name, pos, None, kw)


def digits(name, s, pos, **kw):
    kw.update({"text": s, "charMap": "ui/digits.png", "itemWidth": 28, "itemHeight": 40,
               "startChar": "0"})
    return _node("TextAtlas", name, pos, None, kw)


def panel(name, pos, size, children=None, **kw):
    kw["size"] = size
    return _node("Panel", name, pos, children, kw)


def root(name, children, size=(W, H), **kw):
    kw["size"] = size
    return _node("Node", name, None, children, kw)


# --- pieces shared by several screens -----------------------------------------------------

def backdrop():
    # Drawn at window size by the code; scale 2 fills the 720 x 1280 box as composed.
    return sprite("bg", "ui/bg.png", (CX, CY), scale=[2, 2])


def header_bar(children=None):
    # Anchored at its top edge: the code keeps it at the window's top and widens it to the
    # window (a stretch on the world and level selects, a uniform scale on the game screen,
    # which grows it downwards).
    return sprite("header", "ui/header.png", (CX, H), children or [], anchor=[0.5, 1])


def footer_bar(children):
    # A plain node holding the buttons, kept at the window's bottom by the code; its picture
    # is a panel the code widens to the window, so the bar's rounded ends sit at the
    # window's sides on any width and the buttons keep their places.
    bg = panel("footer_bg", (CX, 0), [W, FOOTER_H], anchor=[0.5, 0], frame="ui/footer.png",
               zorder=-1)
    return node("footer", (CX, 0), [bg] + children, anchor=[0.5, 0], size=[W, FOOTER_H])


def top_bar_title(s):
    return text("title", s, (CX, H - HEADER_H / 2), SPARTAN, 50, CREAM, shadow=SHADOW)


def back_button():
    return button("btn_back", "ui/btn_back.png", (80, H - HEADER_H / 2))


def shop_button(pos, with_digits=True, **kw):
    # The ruby pill: gem at its left, "+" at its right, the balance in between.
    kids = [digits("dm_num", "20", (104, 39), scale=[0.8, 0.8])] if with_digits else []
    return button("btn_shop", "ui/btn_shop.png", pos, kids + kw.pop("extra", []), **kw)


def free_button(pos, caption=None):
    kids = [
        text("txt_free", "+3", (132, 48), SPARTAN, 38, WHITE, shadow=SHADOW_SMALL),
        sprite("ruby", "ui/ruby.png", (184, 48), scale=[0.75, 0.75]),
    ]
    if caption:
        kids.append(text("txt_caption", caption, (115, -24), QUICK, 22, SOFT))
    return button("btn_free", "ui/btn_free.png", pos, kids)


def dim_layer():
    # Darkens whatever lies beneath a dialog. A little under twice the base design size in
    # each direction: it covers any window the game runs in (up to 1400 x 2500 units), yet
    # stays wholly outside the window, with a margin, while the dialog's root is parked at
    # (2W, -H). It takes the touches the dialog's buttons leave, so nothing beneath reacts
    # (no tile slides under the pause dialog).
    return panel("dim", (CX, CY), [2 * W - 40, 2 * H - 60], anchor=[0.5, 0.5],
                 frame="ui/bg.png", color=[0, 0, 0], opacity=150, touchable=True)


def ribbon(name, title, title_name="txt_title"):
    rw, rh = 540, 120
    # The red band's centre, where the art leaves room for the title.
    t = text(title_name, title, (270, 71), SPARTAN, 54, WHITE, shadow=SHADOW)
    return sprite(name, "ui/ribbon.png", (DIALOG_W / 2, DIALOG_H - 18), [t],
                  scale=[RIBBON_SCALE, RIBBON_SCALE])


def dialog(children):
    return sprite("dialog", "ui/dialog.png", (CX, CY), children)


def wide_button(name, label, pos, **kw):
    # The pill's face sits a little above the middle of its picture (its base shows below).
    t = text("txt_label", label, (150, 56), SPARTAN, 44, WHITE, shadow=SHADOW_SMALL)
    return button(name, "ui/btn_wide.png", pos, [t], **kw)


def captioned(label, x, y):
    return text("txt_" + label.lower(), label, (x, y), QUICK, 26, CREAM)


# --- the screens --------------------------------------------------------------------------

def home_layer():
    # A short demonstration track under the logo: start, two straights and the goal, with
    # the marble waiting and a star on the way. Its tiles are the main sheet's copies, so the
    # first screen draws from one sheet.
    tile_s, step = 0.75, 99
    x0 = CX - 1.5 * step
    deco = [
        sprite("tile1", "ui/home_b_start02.png", (x0, 0), scale=[tile_s, tile_s]),
        sprite("tile2", "ui/home_b_normal05.png", (x0 + step, 0), scale=[tile_s, tile_s]),
        sprite("tile3", "ui/home_b_normal05.png", (x0 + 2 * step, 0), scale=[tile_s, tile_s]),
        sprite("tile4", "ui/home_b_goal02.png", (x0 + 3 * step, 0), scale=[tile_s, tile_s]),
        sprite("star", "res/3star_medium.png", (x0 + 2 * step, 0), scale=[0.8, 0.8]),
        sprite("ball", "res/ball00.png", (x0, 0), scale=[0.85, 0.85]),
    ]
    return root("HomeLayer", [
        backdrop(),
        shop_button((592, 1200), with_digits=False,
                    extra=[text("txt_shop", "SHOP", (104, 39), SPARTAN, 30, WHITE,
                                shadow=SHADOW_SMALL)]),
        sprite("game_title", "ui/title.png", (CX, 930)),
        text("txt_tagline", "Slide the tiles. Join the track.", (CX, 772), QUICK, 32, TEAL,
             shadow=SHADOW_SMALL),
        node("deco_track", (0, 640), deco),
        button("btn_play", "ui/btn_play.png", (CX, 468)),
        # Two mode buttons the screen keeps hidden; placed clear of everything regardless,
        # the row of offers included.
        wide_button("btn_starmode", "STARS", (200, 60), visible=False),
        wide_button("btn_classmode", "CLASSIC", (520, 60), visible=False),
        *home_offers.offers(sys.modules[__name__]),
        *daily_layouts.home_daily(sys.modules[__name__]),
        button("btn_music_on", "ui/btn_music_on.png", (280, 200)),
        button("btn_music_off", "ui/btn_music_off.png", (280, 200), visible=False),
        button("btn_sound_on", "ui/btn_sound_on.png", (440, 200)),
        button("btn_sound_off", "ui/btn_sound_off.png", (440, 200), visible=False),
        button("btn_settings", "ui/btn_settings.png", (600, 200)),
        # The board editor's door, in the top corner the shop pill leaves free.
        # The pill narrowed to the shop pill's width, its label kept upright. The scale sits
        # on a holder, since a press sets the button's own scale to 0.8 and back to 1.
        node("editor_door", (128, 1200), [
            button("btn_editor", "ui/btn_wide.png", (0, 0), [
                text("txt_label", "EDITOR", (150, 56), SPARTAN, 44, WHITE, shadow=SHADOW_SMALL,
                     scale=[0.9 / 0.7, 1])])], scale=[0.7, 0.9]),
    ])


# The world buttons' pictures carry each world's emblem, "WORLD n" and its name (Meadow,
# Desert, Glacier, Volcano) and a dark plate for the progress count; the layout adds the count.
# Should the pictures ever come without the names, NAMES_IN_LAYOUT puts them here as texts.
NAMES_IN_LAYOUT = False
WORLDS = [("Meadow", "0/90"), ("Desert", "0/90"), ("Glacier", "0/90"), ("Volcano", "0/80")]


def world_button(index, y):
    name, progress = WORLDS[index]
    kids = [text("lv_num", progress, (457, 90), SPARTAN, 34, WHITE, shadow=SHADOW_SMALL)]
    if NAMES_IN_LAYOUT:
        kids += [
            text("txt_world", "WORLD %d" % (index + 1), (158, 124), SPARTAN, 24, SOFT,
                 anchor=[0, 0.5]),
            text("txt_name", name.upper(), (156, 78), SPARTAN, 50, WHITE, anchor=[0, 0.5],
                 shadow=SHADOW),
        ]
    return button("btn_stage%d" % (index + 1), "ui/btn_world%d.png" % (index + 1), (CX, y),
                  kids)


def stage_layer():
    ys = [922, 732, 542, 352]  # distinct heights: the fly-in lines them up on btn_stage1's x
    return root("StageLayer", [
        backdrop(),
        header_bar(),
        top_bar_title("WORLDS"),
        back_button(),
        shop_button((590, H - HEADER_H / 2)),
    ] + [world_button(i, y) for i, y in enumerate(ys)] + [
        free_button((CX, 160), caption="Watch a short video"),
        _extra().stats_door(),
    ])


def level_layer():
    view_bottom, view_top = 150, H - HEADER_H - 20
    inner_h = (GRID_TOP_Y - GRID_BOTTOM_Y) + ITEM + 2 * GRID_MARGIN
    # The panel's origin sits so that the lowest row keeps the margin above the container's
    # bottom edge; the code places the rows in the panel's space.
    panel_y = -GRID_BOTTOM_Y + ITEM / 2 + GRID_MARGIN
    grid = panel("Panel", (0, panel_y), [W, GRID_TOP_Y + ITEM / 2 + GRID_MARGIN])
    scroll = _node("ScrollView", "ScrollView", (0, view_bottom), [grid], {
        "size": [W, view_top - view_bottom], "innerSize": [W, inner_h],
        "direction": "vertical", "bounce": True})
    return root("LevelLayer", [
        backdrop(),
        scroll,
        header_bar(),
        _extra().level_title(),
        back_button(),
        shop_button((590, H - HEADER_H / 2)),
        free_button((CX, 75)),
    ])


def item_node():
    c = ITEM / 2
    return root("itemNode", [
        button("btn_lv", "ui/level_item.png", (c, c), [
            text("lv_num", "1", (c, 74), SPARTAN, 54, WHITE, shadow=SHADOW,
                 outline=OUTLINE),
            sprite("star1", "ui/star_small.png", (c - 34, 25)),
            sprite("star2", "ui/star_small.png", (c, 29)),
            sprite("star3", "ui/star_small.png", (c + 34, 25)),
            sprite("level_locked", "ui/level_locked.png", (c, c)),
        ]),
    ], size=(ITEM, ITEM), anchor=[0.5, 0.5])


def stat(caption, name, x):
    return [
        text("txt_" + name[4:], caption, (x, 38), QUICK, 22, TEAL, anchor=[1, 0.5]),
        text(name, "0", (x + 8, 40), SPARTAN, 36, WHITE, anchor=[0, 0.5], shadow=SHADOW_SMALL),
    ]


def game_layer():
    # Header, top row: where you are (world and level), the stars of this play, the rubies.
    # Bottom row: the move counts. The board sits centred between header and footer.
    row1, star_step = 112, 62
    header_kids = [
        sprite("info_plate", "ui/panel_small.png", (120, row1)),
        node("header_world", (120, row1 + 20), [
            text("txt_wolrd", "WORLD 1", (0, 0), SPARTAN, 24, TEAL)]),
        node("header_level", (120, row1 - 12), [
            text("txt_level", "LEVEL 1", (0, 0), SPARTAN, 38, WHITE, shadow=SHADOW_SMALL)]),
        sprite("star_plate", "ui/panel_small.png", (CX, row1)),
    ]
    for i in range(3):
        x = CX + (i - 1) * star_step
        header_kids.append(sprite("star_slot%d" % (i + 1), "ui/star_header_empty.png",
                                  (x, row1)))
    for i in range(3):
        x = CX + (i - 1) * star_step
        header_kids.append(sprite("star%d" % (i + 1), "ui/star_header.png", (x, row1),
                                  visible=False))
    header_kids += [
        shop_button((598, row1)),
        node("header_point", (0, 0),
             stat("MOVES", "num_move", 140) + stat("TARGET", "num_target", 370)
             + stat("BEST", "num_best", 600), size=[W, 70]),
    ]
    # The price badge; the screen hides it while a bought hint is shown.
    hint_cost = [node("hint_cost", (0, 0), [
        sprite("ruby", "ui/ruby.png", (80, 100), scale=[0.6, 0.6]),
        text("txt_cost", "5", (102, 100), SPARTAN, 28, WHITE, outline=OUTLINE),
    ])]
    step = W / 5
    footer_kids = [
        button("btn_pause", "ui/btn_pause.png", (step * 0.5, 75)),
        button("btn_replay", "ui/btn_replay.png", (step * 1.5, 75)),
        button("btn_hitn", "ui/btn_hint.png", (step * 2.5, 75), hint_cost),
        button("btn_undo", "ui/btn_undo.png", (step * 3.5, 75)),
        button("btn_undonext", "ui/btn_redo.png", (step * 4.5, 75)),
    ]
    board_y = (FOOTER_H + H - HEADER_H) / 2
    return root("GameLayer", [
        backdrop(),
        sprite("board", "ui/board.png", (CX, board_y)),
        header_bar(header_kids),
        footer_bar(footer_kids),
    ])


def pack_button(name, count, label, picture, y):
    # The picture has an empty plate at its left for the pack's own picture, a cream field for
    # the amount and a green pill at its right.
    return button(name, "ui/btn_pack.png", (DIALOG_W / 2, y), [
        sprite("pack_picture", picture, (66, 59)),
        text("txt_count", "%d" % count, (204, 58), SPARTAN, 54, INK, anchor=[1, 0.5]),
        text("txt_unit", "rubies", (214, 54), QUICK, 28, INK, anchor=[0, 0.5]),
        text("txt_label", label, (404, 60), QUICK, 28, WHITE, shadow=SHADOW_SMALL),
    ])


def shop_layer():
    dw = DIALOG_W / 2
    return root("ShopLayer_0", [
        dim_layer(),
        dialog([
            ribbon("dialog_header", "RUBY SHOP"),
            button("btn_close", "ui/btn_close.png", (592, 736)),
            pack_button("btn_6", 6, "Handful", "ui/pack_handful.png", 590),
            pack_button("btn_12", 12, "Pouch", "ui/pack_pouch.png", 470),
            pack_button("btn_18", 18, "Chest", "ui/pack_chest.png", 350),
            text("txt_free_caption", "Free rubies for a short video", (dw, 262), QUICK, 24,
                 TEAL),
            # The switchable icon covers the picture's own video icon.
            button("btn_free", "ui/btn_free.png", (dw, 200), [
                sprite("free_ruby_icon_9", "res/free_ruby_icon.png", (42, 48)),
                text("txt_free", "+3", (132, 48), SPARTAN, 38, WHITE, shadow=SHADOW_SMALL),
                sprite("ruby", "ui/ruby.png", (184, 48), scale=[0.75, 0.75]),
            ]),
            node("dialog_footer_19", (dw, 78), [
                text("txt_have", "You have", (-44, 0), QUICK, 28, CREAM, anchor=[1, 0.5]),
                sprite("ruby", "ui/ruby.png", (-14, 0)),
                digits("Text_num", "20", (18, 0), anchor=[0, 0.5]),
            ]),
        ]),
    ])


def toggle(name, off_frame, on_frame, x, y):
    # The "on" picture covers the struck-through one while the check mark is visible.
    return button(name, off_frame, (x, y), [sprite("checkmark", on_frame, (BIG / 2, BIG / 2))])


def pause_layer():
    dw = DIALOG_W / 2
    return root("PauseLayer", [
        dim_layer(),
        dialog([
            ribbon("dialog_header", "PAUSED"),
            toggle("btn_music", "ui/btn_music_off.png", "ui/btn_music_on.png", dw - 100, 548),
            captioned("Music", dw - 100, 462),
            toggle("btn_sound", "ui/btn_sound_off.png", "ui/btn_sound_on.png", dw + 100, 548),
            captioned("Sound", dw + 100, 462),
            wide_button("btn_continue", "RESUME", (dw, 322)),
            button("btn_tomenu", "ui/btn_menu.png", (dw - 110, 160)),
            captioned("Levels", dw - 110, 74),
            button("btn_tohome", "ui/btn_home.png", (dw + 110, 160)),
            captioned("Home", dw + 110, 74),
            # The settings door in the corner the ribbon leaves free, on a holder since a press
            # sets the button's own scale.
            node("settings_door", (28, DIALOG_H - 24), [
                button("btn_settings", "ui/btn_settings.png", (0, 0))], scale=[0.82, 0.82]),
        ]),
    ])


def over_layer():
    dw = DIALOG_W / 2
    star_pos = [(dw - 150, 468), (dw, 498), (dw + 150, 468)]
    kids = [
        ribbon("dialog_header_2", "LEVEL 1", title_name="Text_1"),
        text("txt_done", "Track complete!", (dw, 640), QUICK, 36, CREAM, shadow=SHADOW_SMALL),
    ]
    for i, p in enumerate(star_pos):
        kids.append(sprite("star_slot%d" % (i + 1), "ui/star_big_empty.png", p))
    for i, p in enumerate(star_pos):
        kids.append(sprite("star%d" % (i + 1), "ui/star_big.png", p, visible=False))
    kids += _extra().over_score(dw) + [
        text("txt_tip", "Lead the track over the stars to collect them", (dw, 282), QUICK,
             23, TEAL),
        button("btn_menu", "ui/btn_menu.png", (dw - 160, 176)),
        captioned("Levels", dw - 160, 90),
        button("btn_restart", "ui/btn_replay.png", (dw, 176)),
        captioned("Replay", dw, 90),
        button("btn_next", "ui/btn_next.png", (dw + 160, 176)),
        captioned("Next", dw + 160, 90),
    ]
    return root("OverLayer", [dim_layer(), dialog(kids)])


def editor_button(name, label, x, y):
    # The smallest the green pill gets: a finger's width high. The scale sits on a holder
    # named after the button, since a press sets the button's own scale to 0.8 and back to 1.
    return node(name[4:], (x, y), [wide_button(name, label, (0, 0))], scale=[0.9, 0.9])


def editor_layer():
    # The board's cells and the items of the player's boards are built by the code: the
    # cells on the board's grid, the items in one row over "my_boards", five to a page.
    return root("EditorLayer", [
        backdrop(),
        header_bar(),
        top_bar_title("EDITOR"),
        back_button(),
        sprite("board", "ui/board.png", (CX, 850), scale=[0.8, 0.8]),
        text("txt_verdict", "", (CX, 582), SPARTAN, 34, CREAM, shadow=SHADOW_SMALL),
        text("txt_detail", "", (CX, 545), QUICK, 24, TEAL),
        editor_button("btn_turn", "TURN", 165, 462),
        editor_button("btn_fix", "FIX", 455, 462),
        button("btn_undo", "ui/btn_undo.png", (650, 466)),
        editor_button("btn_play", "PLAY", 165, 357),
        editor_button("btn_share", "SHARE", 455, 357),
        editor_button("btn_save", "SAVE", 165, 252),
        text("txt_code", "", (470, 252), QUICK, 24, SOFT),
        text("txt_mine", "MY BOARDS", (CX, 170), SPARTAN, 26, CREAM),
        button("btn_prev", "ui/btn_back.png", (60, 90)),
        button("btn_next", "ui/btn_next.png", (660, 90)),
        node("my_boards", (0, 90)),
    ])


from settings_layout import settings_layer  # noqa: E402


def _extra():
    # The statistics and the worlds' looks live in a module of their own, built on the
    # pieces above.
    import stats_layouts
    return stats_layouts


def stats_layer():
    return _extra().stats_layer()


LAYOUTS = {
    "HomeLayer.csb": home_layer,
    "StageLayer.csb": stage_layer,
    "LevelLayer.csb": level_layer,
    "GameLayer.csb": game_layer,
    "ShopLayer_0.csb": shop_layer,
    "PauseLayer.csb": pause_layer,
    "OverLayer.csb": over_layer,
    "EditorLayer.csb": editor_layer,
    "SettingsLayer.csb": settings_layer,
    "StatsLayer.csb": stats_layer,
    "itemNode.csb": item_node,
}
LAYOUTS.update(daily_layouts.layouts(sys.modules[__name__]))


def render(tree):
    return _dump(tree, 0) + "\n"


def _dump(v, depth):
    # Two-space indentation; short arrays of plain values (points, colours) stay on one line.
    pad, inner = "  " * depth, "  " * (depth + 1)
    if isinstance(v, dict):
        items = ['%s%s: %s' % (inner, json.dumps(k), _dump(x, depth + 1)) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list) and any(isinstance(x, (dict, list)) for x in v):
        return "[\n" + ",\n".join(inner + _dump(x, depth + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v, ensure_ascii=False)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "ui"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    stale = []
    for filename, build in LAYOUTS.items():
        path = os.path.join(args.out, filename)
        want = render(build())
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    have = f.read()
            except OSError:
                have = None
            if have != want:
                stale.append(filename)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(want)
    if stale:
        print("layouts differ from tools/layouts/make_layouts.py: %s "
              "(run the script and commit its output)" % ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
