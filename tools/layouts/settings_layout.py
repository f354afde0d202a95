"""The settings screen's layout (SettingsLayer.csb), written by make_layouts.py.

Three views share the screen under one header, and the code shows one at a time: "main" (the
switches, the doors to the credits and the reset, the version), "confirm" (the reset's
second step) and "credits" (a scroll view the code fills from licences.txt). The switch
rows are laid out from the top; the code closes the gap of a row the platform lacks
(vibration where nothing vibrates).
"""


def settings_layer():
    import make_layouts as L  # late: make_layouts imports this module for its table

    def switch_row(name, caption, y):
        # Caption at the left, the switch at the right; the "on" picture covers the "off" one
        # while the choice is on. A detail line under the caption says where a default comes from.
        return L.node(name, (0, y), [
            L.text("txt_caption", caption, (90, 10), L.SPARTAN, 36, L.CREAM, anchor=[0, 0.5],
                   shadow=L.SHADOW_SMALL),
            L.text("txt_detail", "", (90, -26), L.QUICK, 22, L.TEAL, anchor=[0, 0.5]),
            L.button("btn_switch", "ui/switch_off.png", (600, 0), [
                L.sprite("on", "ui/switch_on.png", (65, 45), visible=False)]),
        ])

    def pill(name, label, y):
        # The green pill with a label sized to fit its face.
        t = L.text("txt_label", label, (150, 56), L.SPARTAN, 34, L.WHITE, shadow=L.SHADOW_SMALL)
        return L.button(name, "ui/btn_wide.png", (L.CX, y), [t])

    dw = L.DIALOG_W / 2
    warning = L.text("txt_warning", "Stars, levels, rubies, statistics, the days solved, your own "
                     "boards and these settings go back to a new player's. This cannot be undone.",
                     (dw, 430), L.QUICK, 28, L.TEAL)
    warning["size"] = [500, 190]  # the text wraps inside this box
    main = L.node("main", (0, 0), [
        L.button("btn_music_on", "ui/btn_music_on.png", (280, 1000)),
        L.button("btn_music_off", "ui/btn_music_off.png", (280, 1000), visible=False),
        L.captioned("Music", 280, 915),
        L.button("btn_sound_on", "ui/btn_sound_on.png", (440, 1000)),
        L.button("btn_sound_off", "ui/btn_sound_off.png", (440, 1000), visible=False),
        L.captioned("Sound", 440, 915),
        switch_row("row_motion", "Reduced motion", 800),
        switch_row("row_vibration", "Vibration", 680),
        pill("btn_credits", "CREDITS", 520),
        pill("btn_stats", "STATISTICS", 390),
        pill("btn_reset", "RESET PROGRESS", 260),
        L.text("txt_note", "", (L.CX, 172), L.QUICK, 26, L.GOLD, shadow=L.SHADOW_SMALL),
        L.text("txt_version", "Version", (L.CX, 60), L.QUICK, 24, L.SOFT),
    ])
    confirm = L.node("confirm", (0, 0), [
        L.sprite("dialog", "ui/dialog.png", (L.CX, L.CY - 60), [
            L.ribbon("dialog_header", "RESET?"),
            L.text("txt_question", "Start again as a new player?", (dw, 560), L.SPARTAN, 34,
                   L.CREAM, shadow=L.SHADOW_SMALL),
            warning,
            L.wide_button("btn_keep", "KEEP", (dw, 250)),
            L.wide_button("btn_confirm", "RESET", (dw, 120)),
        ]),
    ], visible=False)
    view_bottom, view_top = 30, L.H - L.HEADER_H - 10
    credits = L.node("credits", (0, 0), [
        L._node("ScrollView", "ScrollView", (0, view_bottom), None, {
            "size": [L.W, view_top - view_bottom], "innerSize": [L.W, view_top - view_bottom],
            "direction": "vertical", "bounce": True}),
    ], visible=False)
    return L.root("SettingsLayer", [
        # Beneath everything: takes every touch the screen's own buttons leave, so nothing of
        # the pause dialog or the game under it reacts while settings are open over them.
        L.dim_layer(),
        L.backdrop(),
        main,
        confirm,
        credits,
        L.header_bar(),
        L.top_bar_title("SETTINGS"),
        L.back_button(),
    ])
