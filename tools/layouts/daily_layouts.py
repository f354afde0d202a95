"""The day's puzzle and the endless puzzles: home's DAILY door and ENDLESS offer, the daily
screen with its calendar, and the endless screen's difficulties.

Each function takes make_layouts' builders (`kit`), as home_offers does.
"""

# The calendar's grid, as the code builds it inside the "calendar" node: seven columns 88
# apart from x = 96 (Monday), weeks 70 apart downwards from the node's origin.
CAL_TOP_Y = 600
CAL_FIRST_X, CAL_STEP = 96, 88


def home_daily(kit):
    """Home's round DAILY button, left of the music and sound switches, with its caption."""
    return [kit.button("btn_daily", "ui/btn_daily.png", (120, 200))]


def endless_offer(kit):
    """The ENDLESS pill of home's row of offers, shown once every level is finished."""
    return kit.button("btn_endless", "ui/btn_wide.png", (520, 330), [
        kit.text("txt_label", "ENDLESS", (150, 56), kit.SPARTAN, 40, kit.WHITE,
                 shadow=kit.SHADOW_SMALL),
    ], visible=False)


def _pill(kit, name, label, x, y, scale=0.9):
    # The scale sits on a holder named after the button, since a press sets the button's own
    # scale to 0.8 and back to 1.
    return kit.node(name[4:], (x, y), [kit.wide_button(name, label, (0, 0))], scale=[scale, scale])


def daily_layer(kit):
    cx = kit.CX
    letters = "MTWTFSS"
    weekdays = [kit.text("txt_wd%d" % k, letters[k], (CAL_FIRST_X + CAL_STEP * k, 660),
                         kit.QUICK, 24, kit.TEAL) for k in range(7)]
    return kit.root("DailyLayer", [
        kit.backdrop(),
        kit.header_bar(),
        kit.top_bar_title("DAILY"),
        kit.back_button(),
        kit.text("txt_date", "Monday 4 January 2027", (cx, 1040), kit.SPARTAN, 40, kit.CREAM,
                 shadow=kit.SHADOW_SMALL),
        kit.text("txt_rung", "Today's board: EASY, 9 slides at best", (cx, 990), kit.QUICK, 26,
                 kit.TEAL),
        _pill(kit, "btn_play", "PLAY", cx, 905, 1.0),
        kit.text("txt_result", "Not solved yet today", (cx, 830), kit.QUICK, 26, kit.SOFT),
        kit.text("txt_streak", "STREAK 0   BEST 0", (cx, 785), kit.SPARTAN, 32, kit.GOLD,
                 shadow=kit.SHADOW_SMALL),
        kit.button("btn_prev", "ui/btn_back.png", (90, 725), scale=[0.7, 0.7]),
        kit.text("txt_month", "January 2027", (cx, 725), kit.SPARTAN, 34, kit.CREAM),
        kit.button("btn_next", "ui/btn_next.png", (630, 725), scale=[0.7, 0.7]),
        *weekdays,
        kit.node("calendar", (0, CAL_TOP_Y)),
        _pill(kit, "btn_endless", "ENDLESS", cx, 120),
    ])


def endless_layer(kit):
    cx = kit.CX
    return kit.root("EndlessLayer", [
        kit.backdrop(),
        kit.header_bar(),
        kit.top_bar_title("ENDLESS"),
        kit.back_button(),
        kit.text("txt_note", "A new board each time, proven by the solver", (cx, 1030),
                 kit.QUICK, 26, kit.TEAL),
        _pill(kit, "btn_easy", "EASY", cx, 900, 1.0),
        _pill(kit, "btn_medium", "MEDIUM", cx, 760, 1.0),
        _pill(kit, "btn_hard", "HARD", cx, 620, 1.0),
        _pill(kit, "btn_expert", "EXPERT", cx, 480, 1.0),
        kit.text("txt_count", "Solved so far: 0", (cx, 360), kit.SPARTAN, 32, kit.GOLD,
                 shadow=kit.SHADOW_SMALL),
    ])


def layouts(kit):
    return {
        "DailyLayer.csb": lambda: daily_layer(kit),
        "EndlessLayer.csb": lambda: endless_layer(kit),
    }
