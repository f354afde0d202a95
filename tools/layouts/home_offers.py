"""Home's row of offers at y = 330, under the play button.

Every offer is a wide pill the layout keeps hidden; the home screen shows the ones that have
something to offer and lays them out along the row (one centred, two at x = 200 and x = 520).
Here each stands in a place of its own along the row (CONTINUE on the left), clear of the others.
"""

import daily_layouts

ROW_Y = 330


def offers(kit):
    """The offer pills in the row's order, built with make_layouts' builders (`kit`)."""
    # CONTINUE: its title a little above the middle, the level it brings back beneath.
    resume = kit.button("btn_continue", "ui/btn_wide.png", (200, ROW_Y), [
        kit.text("txt_label", "CONTINUE", (150, 64), kit.SPARTAN, 38, kit.WHITE,
                 shadow=kit.SHADOW_SMALL),
        kit.text("txt_level", "WORLD 1  LEVEL 1", (150, 30), kit.QUICK, 20, kit.CREAM),
    ], visible=False)
    return [resume, daily_layouts.endless_offer(kit)]
