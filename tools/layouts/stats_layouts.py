"""The statistics screen, its door on the world select, the level-complete dialog's score
row and the level select's world emblem. Imported by make_layouts.py, which owns the shared
pieces (bars, buttons, fonts) and writes the files."""

import make_layouts as ml

CARD_W, CARD_H = 640, 140  # ui/stats_card.png shown at scale 2
TOTALS_Y = [1010, 856]
WORLD_Y = [702, 548, 394, 240]


def figure(name, caption, x, y, value="0", size=44):
    # A number over its caption, centred on x.
    return [
        ml.text(name, value, (x, y + 14), ml.SPARTAN, size, ml.WHITE, shadow=ml.SHADOW_SMALL),
        ml.text(name + "_caption", caption, (x, y - 30), ml.QUICK, 22, ml.TEAL),
    ]


def card(name, y, children):
    # The card picture sits on a holder of its own so the figures keep scale 1.
    return ml.node(name, (ml.CX, y), [
        ml.sprite("card", "ui/stats_card.png", (0, 0), scale=[2, 2]),
    ] + children)


def world_card(index, y):
    label, _ = ml.WORLDS[index]
    x0 = -CARD_W / 2
    kids = [
        ml.sprite("emblem", "ui/world_emblem%d.png" % (index + 1), (x0 + 62, 0)),
        ml.text("txt_name", label.upper(), (x0 + 108, 14), ml.SPARTAN, 32, ml.WHITE,
                anchor=[0, 0.5], shadow=ml.SHADOW_SMALL),
        ml.text("txt_world", "WORLD %d" % (index + 1), (x0 + 110, -24), ml.QUICK, 22, ml.SOFT,
                anchor=[0, 0.5]),
    ]
    kids += figure("num_done", "DONE", -5, 0, "0/%d" % (80 if index == 3 else 90), 34)
    kids += figure("num_stars", "STARS", 122, 0, "0/%d" % (240 if index == 3 else 270), 34)
    kids += figure("num_target", "ON TARGET", 240, 0, "0", 34)
    return card("world%d" % (index + 1), y, kids)


def stats_layer():
    totals = card("totals", TOTALS_Y[0],
                  figure("num_done", "LEVELS DONE", -210, 0, "0/350")
                  + figure("num_stars", "STARS", 0, 0, "0/1050")
                  + figure("num_target", "ON TARGET", 210, 0))
    counts = card("counts", TOTALS_Y[1],
                  figure("num_slides", "SLIDES MADE", -140, 0)
                  + figure("num_hints", "HINTS BOUGHT", 140, 0))
    # The screen covers whichever screen opened it; its backdrop takes the touches that its
    # own buttons leave, so nothing beneath reacts.
    cover = ml.panel("cover", (ml.CX, ml.CY), [ml.W, ml.H], anchor=[0.5, 0.5], touchable=True)
    return ml.root("StatsLayer", [
        ml.backdrop(),
        cover,
        ml.header_bar(),
        ml.top_bar_title("STATISTICS"),
        ml.back_button(),
        totals,
        counts,
    ] + [world_card(i, y) for i, y in enumerate(WORLD_Y)])


def stats_door():
    # The world select's bottom-left corner, beside the free-rubies button: a holder the
    # screen keeps at the window's bottom edge, with the button and its caption.
    return ml.node("stats_door", (90, 160), [
        ml.button("btn_stats", "ui/btn_stats.png", (0, 0)),
        ml.text("txt_stats", "Statistics", (0, -69), ml.QUICK, 22, ml.SOFT),
    ])


def over_score(dw):
    # Under the stars: the moves of this play against the level's target and its best, and
    # a line that marks a new best or a play within the target (hidden when neither).
    return [
        ml.node("play_score", (dw, 335),
                ml.stat("MOVES", "num_moves", -150) + ml.stat("TARGET", "num_target", 20)
                + ml.stat("BEST", "num_best", 190)),
        ml.text("txt_mark", "NEW BEST!", (dw, 322), ml.SPARTAN, 28, ml.GOLD,
                shadow=ml.SHADOW_SMALL, visible=False),
    ]


def level_title():
    # The title shows the world's name, its emblem hanging off the title's left end; the
    # code sets both for the world shown and centres the pair.
    title = ml.top_bar_title("LEVELS")
    title["children"] = [ml.sprite("world_emblem", "ui/world_emblem1.png", (-40, 25))]
    return title
