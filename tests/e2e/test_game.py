"""Whole-game tests: the real game in the headless runner, driven as a player would."""
import os
import shutil
import tempfile
import unittest

from session import Session

RUNNER = os.environ.get("TW_HEADLESS", "tilewend-headless")
OFF = [1440.0, -1280.0]  # where a hidden screen's root sits on a 720 x 1280 window


class GameTest(unittest.TestCase):
    def session(self, **kw):
        s = Session(RUNNER, **kw)
        self.addCleanup(lambda: s.proc.poll() is None and s.close(expect_ok=False))
        return s

    def assertStored(self, s, key, value):
        self.assertEqual(s.store_get(key), str(value), key)


class FreshProfile(GameTest):
    def test_home_first_then_worlds_and_levels(self):
        s = self.session()
        s.advance(0.2)
        st = s.state()
        g = Session.game(st)
        self.assertTrue(g["entered"]["home"])
        self.assertEqual([k for k, v in g["entered"].items() if v], ["home"])
        self.assertEqual(Session.node(st, "HomeLayer")["position"], [360.0, 640.0])
        for root in ["StageLayer", "LevelLayer", "GameLayer", "ShopLayer_0", "PauseLayer", "OverLayer"]:
            self.assertEqual(Session.node(st, root)["position"], OFF, root)
        self.assertEqual(g["rubies"], 20)

        s.tap_node("HomeLayer/btn_play", 1.2)
        st = s.state()
        labels = [Session.node(st, "StageLayer/btn_stage%d/lv_num" % w)["text"] for w in range(1, 5)]
        self.assertEqual(labels, ["0/90", "0/90", "0/90", "0/80"])
        self.assertEqual(st["host"]["calls"]["showInterAd"], 1)

        for world in range(4):
            s.tap_node("StageLayer/btn_stage%d" % (world + 1), 1.2)
            st = s.state()
            self.assertEqual(Session.game(st)["levelWorld"], world)
            locked = {number: Session.child(n, "level_locked")["visible"]
                      for number, n in Session.level_items(st).items() if n["visible"]}
            self.assertEqual(len(locked), 80 if world == 3 else 90)
            self.assertFalse(locked[1])
            self.assertTrue(all(locked[k] for k in locked if k != 1))
            s.tap_node("LevelLayer/btn_back", 1.2)
        s.close()


class PlayLevels(GameTest):
    def finish_current_level(self, s, level_id):
        n = s.play_solution(level_id)
        s.advance(0.1)
        g = Session.game(s.state())
        self.assertEqual(g["moveNum"], n)
        self.assertTrue(g["board"]["complete"], "the stored solution must join the track")
        s.advance(4.0)  # ball run, the 0.5 s wait, the dialog pop-in and star drops
        return Session.game(s.state())

    def test_first_level_by_its_stored_solution(self):
        s = self.session()
        s.open_level(0, 1)
        st = s.state()
        g = Session.game(st)
        self.assertTrue(g["entered"]["game"])
        self.assertEqual((g["world"], g["level"], g["levelId"]), (0, 1, 1))
        self.assertEqual(Session.node(st, "GameLayer/header/header_level/txt_level")["text"], "LEVEL 1")

        g = self.finish_current_level(s, 1)
        self.assertTrue(g["entered"]["over"])
        self.assertEqual(g["board"]["ballStep"], g["board"]["routeLength"])
        played = s.state()["audio"]["played"]
        for effect in ["effect:slide.mp3", "effect:ball_end.mp3", "effect:win.mp3"]:
            self.assertIn(effect, played)
        self.assertStored(s, "user_data_level_stars_0_1", g["starNum"])
        self.assertStored(s, "user_data_level_unlock_0_2", 1)
        self.assertStored(s, "user_data_level_unlock_num_0", 1)
        self.assertStored(s, "user_data_best_moves_0_1", g["moveNum"])

        s.tap_node("OverLayer/dialog/btn_next", 0.5)
        g = Session.game(s.state())
        self.assertEqual((g["world"], g["level"], g["levelId"]), (0, 2, 2))
        self.assertFalse(g["entered"]["over"])
        s.close()

    def test_tall_phone_and_tablet_windows(self):
        # Level 15 starts with a slide in the top-right cell, the corner a window-space
        # hit test would miss when the layout is centred in a larger window.
        for size in [(720, 1560), (960, 1280)]:
            s = self.session(size=size)
            s.cmd("store set user_data_level_unlock_0_15 true")
            s.open_level(0, 15)
            g = self.finish_current_level(s, 15)
            self.assertTrue(g["entered"]["over"], size)
            s.close()

    def test_last_level_of_a_world_leads_on(self):
        s = self.session()
        s.cmd("store set user_data_level_unlock_0_90 true", "store set user_data_level_unlock_3_80 true")
        s.open_level(0, 90)
        self.assertEqual(Session.game(s.state())["levelId"], 90)
        self.finish_current_level(s, 90)
        self.assertStored(s, "user_data_level_unlock_1_1", 1)
        s.tap_node("OverLayer/dialog/btn_next", 0.5)
        g = Session.game(s.state())
        self.assertEqual((g["world"], g["level"], g["levelId"]), (1, 1, 91))

        # The very last level goes back to the first one.
        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        s.tap_node("PauseLayer/dialog/btn_tomenu", 0.5)
        s.tap_node("LevelLayer/btn_back", 1.2)
        s.tap_node("StageLayer/btn_stage4", 1.2)
        s.tap_item(80)
        self.assertEqual(Session.game(s.state())["levelId"], 350)
        self.finish_current_level(s, 350)
        s.tap_node("OverLayer/dialog/btn_next", 0.5)
        g = Session.game(s.state())
        self.assertEqual((g["world"], g["level"], g["levelId"]), (0, 1, 1))
        s.close()


class Rubies(GameTest):
    def test_hint_prices_and_video_reward(self):
        s = self.session()
        s.open_level(0, 1)
        s.cmd("store set user_data_rubies 4")
        s.tap_node("GameLayer/footer/btn_hitn", 0.5)
        g = Session.game(s.state())
        self.assertTrue(g["entered"]["shop"], "too few rubies opens the shop")
        self.assertFalse(g["board"]["guideShown"])
        self.assertEqual(g["rubies"], 4)
        s.tap_node("ShopLayer_0/dialog/btn_close", 0.3)

        s.cmd("store set user_data_rubies 5")
        s.tap_node("GameLayer/footer/btn_hitn", 0.3)
        st = s.state()
        g = Session.game(st)
        self.assertEqual(g["rubies"], 0)
        self.assertTrue(g["board"]["guideShown"])
        self.assertEqual(Session.node(st, "GameLayer/header/btn_shop/dm_num")["text"], "0")
        s.tap_node("GameLayer/footer/btn_hitn", 0.3)
        self.assertEqual(Session.game(s.state())["rubies"], 0, "a second press is free")

        s.cmd("host closeVideo")
        s.advance(0.1)
        st = s.state()
        self.assertEqual(Session.game(st)["rubies"], 3)
        for label in ["GameLayer/header/btn_shop/dm_num", "StageLayer/btn_shop/dm_num",
                      "LevelLayer/btn_shop/dm_num", "ShopLayer_0/dialog/dialog_footer_19/Text_num"]:
            self.assertEqual(Session.node(st, label)["text"], "3", label)
        s.close()


class Switches(GameTest):
    def test_pause_switches_follow_home_and_persist(self):
        store = tempfile.mkdtemp(prefix="tilewend-e2e-")
        self.addCleanup(shutil.rmtree, store, True)
        s = self.session(store=store)
        s.open_level(0, 1)
        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        st = s.state()
        self.assertTrue(Session.node(st, "PauseLayer/dialog/btn_sound/checkmark")["visible"])
        before = len(st["audio"]["played"])
        s.tap_node("PauseLayer/dialog/btn_sound", 0.3)
        s.tap_node("PauseLayer/dialog/btn_music", 0.3)
        st = s.state()
        self.assertFalse(Session.node(st, "PauseLayer/dialog/btn_sound/checkmark")["visible"])
        self.assertFalse(Session.node(st, "PauseLayer/dialog/btn_music/checkmark")["visible"])
        # The click still plays when effects are switched off, not after.
        self.assertEqual(st["audio"]["played"][before:], ["effect:button.mp3", "stop-music"])
        s.tap_node("PauseLayer/dialog/btn_tohome", 0.3)
        st = s.state()
        self.assertTrue(Session.game(st)["entered"]["home"])
        self.assertTrue(Session.node(st, "HomeLayer/btn_sound_off")["visible"])
        self.assertFalse(Session.node(st, "HomeLayer/btn_sound_on")["visible"])
        self.assertTrue(Session.node(st, "HomeLayer/btn_music_off")["visible"])
        s.close()

        again = self.session(store=store)
        again.advance(0.2)
        st = again.state()
        self.assertTrue(Session.node(st, "HomeLayer/btn_sound_off")["visible"])
        self.assertTrue(Session.node(st, "HomeLayer/btn_music_off")["visible"])
        self.assertFalse(st["audio"]["musicPlaying"])
        again.tap_node("HomeLayer/btn_sound_off", 0.3)
        self.assertTrue(Session.game(again.state())["sound"])
        again.close()
        third = self.session(store=store)
        self.assertTrue(Session.game(third.state())["sound"])
        third.close()


class Dialogs(GameTest):
    def test_the_pause_dialog_keeps_the_board_still(self):
        s = self.session()
        s.open_level(0, 1)
        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        s.play_solution(1)
        g = Session.game(s.state())
        self.assertEqual(g["moveNum"], 0, "no tile slides under the dialog")
        s.tap_node("PauseLayer/dialog/btn_continue", 0.3)
        s.play_solution(1)
        g = Session.game(s.state())
        self.assertEqual(g["moveNum"], 1)
        self.assertTrue(g["board"]["complete"])
        s.close()


class LevelSelect(GameTest):
    def touch_item(self, s, moves):
        st = s.state()
        _, item = s.item_button(st, 1)
        x, y = item["position"]
        s.cmd("down %g %g" % (x, y))
        for k in range(moves):
            s.cmd("move %g %g" % (x, y + (k % 2)))
            s.advance(1 / 60)
        s.cmd("up %g %g" % (x, y))
        s.advance(0.8)
        return Session.game(s.state())

    def test_tap_or_drag_and_locked_items(self):
        s = self.session()
        s.tap_node("HomeLayer/btn_play", 1.0)
        s.tap_node("StageLayer/btn_stage1", 1.2)
        self.assertFalse(self.touch_item(s, 5)["entered"]["game"], "five moves make a drag")
        self.assertTrue(self.touch_item(s, 4)["entered"]["game"], "four moves still make a tap")

        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        s.tap_node("PauseLayer/dialog/btn_tomenu", 0.5)
        st = s.state()
        before = len(st["audio"]["played"])
        path, item = s.item_button(st, 2)
        s.cmd("tap %g %g" % tuple(item["position"]))
        s.advance(0.8)
        st = s.state()
        self.assertEqual(st["audio"]["played"][before:], [], "a locked item is silent")
        self.assertTrue(Session.game(st)["entered"]["level"])
        self.assertEqual(Session.game(st)["levelId"], 1)
        s.close()


class WindowShapes(GameTest):
    """The window changes shape under a running game: every screen follows at once."""

    ROOTS = {"home": "HomeLayer", "stage": "StageLayer", "level": "LevelLayer",
             "game": "GameLayer", "shop": "ShopLayer_0", "pause": "PauseLayer",
             "over": "OverLayer"}
    # The second play of the third world's first level, and twelve moves long.
    LEVEL = (2, 1, 181)

    def resize(self, s, w, h):
        s.cmd("resize %d %d" % (w, h))
        st = s.state()
        self.assertEqual(st["window"]["design"], [float(w), float(h)])
        return st

    def assertNear(self, a, b, what, tol=0.01):
        self.assertTrue(all(abs(x - y) < tol for x, y in zip(a, b)), "%s: %s, not %s" % (what, a, b))

    def assertRoots(self, st):
        w, h = st["window"]["design"]
        entered = Session.game(st)["entered"]
        for key, root in self.ROOTS.items():
            want = [w / 2, h / 2] if entered[key] else [2 * w, -h]
            self.assertNear(Session.node(st, root)["position"], want, root)

    def assertTopBar(self, st, header, pinned):
        """The bar's picture spans the window at its top; pinned nodes keep their distance
        to the top edge (measured on the 720 x 1280 window)."""
        w, h = st["window"]["design"]
        bar = Session.node(st, header)
        self.assertNear([bar["position"][1]], [h], header + " top")
        self.assertGreaterEqual(bar["size"][0] * bar["scale"][0] + 1, w, header + " width")
        for path, gap in pinned.items():
            self.assertNear([h - Session.node(st, path)["position"][1]], [gap], path)

    @staticmethod
    def tiles(st):
        """The tile pictures' places on the board, in the board's own space."""
        out = []

        def walk(n):
            if n["type"] == "TileMatrix":
                # The board grows with the window: its own units are window units over its
                # scale, which the state gives to three places (so to the nearest unit here;
                # a cell is 132 units).
                ox, oy = n["position"]
                k = n["scale"][0]
                out.extend((round((c["position"][0] - ox) / k), round((c["position"][1] - oy) / k))
                           for c in n["children"] if c["type"] == "TileSprite")
            for c in n.get("children", []):
                walk(c)

        walk(st["scene"])
        return sorted(out)

    def top_gaps(self, st, paths):
        h = st["window"]["design"][1]
        return {p: h - Session.node(st, p)["position"][1] for p in paths}

    def test_resizing_home_levels_and_a_level_in_play(self):
        s = self.session()
        s.advance(0.2)
        st = s.state()
        home_gap = self.top_gaps(st, ["HomeLayer/btn_shop"])
        for w, h in [(720, 1560), (960, 1280)]:
            st = self.resize(s, w, h)
            self.assertRoots(st)
            self.assertNear([h - Session.node(st, "HomeLayer/btn_shop")["position"][1]],
                            list(home_gap.values()), "home shop pill")
            bg = Session.node(st, "HomeLayer/bg")
            self.assertNear([bg["size"][0] * bg["scale"][0], bg["size"][1] * bg["scale"][1]],
                            [w, h], "home backdrop", tol=1)  # scales are dumped to 0.001

        s.tap_node("HomeLayer/btn_play", 1.0)  # a button still answers after a resize
        self.assertTrue(Session.game(s.state())["entered"]["stage"])
        s.tap_node("StageLayer/btn_stage%d" % (self.LEVEL[0] + 1), 1.2)
        st = self.resize(s, 720, 1280)
        bar_paths = ["LevelLayer/title", "LevelLayer/btn_back", "LevelLayer/btn_shop"]
        gaps = self.top_gaps(st, bar_paths)
        free_gap = Session.node(st, "LevelLayer/btn_free")["position"][1]
        view_h = s.scroll_view_rect(st)[3]
        for w, h in [(720, 1560), (960, 1280)]:
            st = self.resize(s, w, h)
            self.assertRoots(st)
            self.assertTopBar(st, "LevelLayer/header", gaps)
            self.assertNear([Session.node(st, "LevelLayer/btn_free")["position"][1]], [free_gap],
                            "video button above the bottom edge")
            # The grid fills the room between the bars and ends where a row would begin.
            vx, vy, vw, vh = s.scroll_view_rect(st)
            header_foot = h - 170 * Session.node(st, "LevelLayer/header")["scale"][1]
            self.assertGreater(vy, Session.node(st, "LevelLayer/btn_free")["position"][1])
            self.assertLessEqual(vy + vh, header_foot)
            self.assertGreater(vh, view_h + (h - 1280) - 150, "the view takes the room there is")
            # At rest the view ends between a row's foot and the next row's top (rows 130
            # high every 150, the first 35 below the top): no sliver of a further row.
            rest = (vh - 35) % 150
            self.assertTrue(rest == 0 or rest >= 130, "the view ends inside a row: %g" % vh)

        s.tap_item(self.LEVEL[1])
        st = s.state()
        self.assertEqual(Session.game(st)["levelId"], self.LEVEL[2])
        moves = __import__("session").load_levels()[self.LEVEL[2] - 1]["moves"]
        for m in moves[:3]:
            s.slide(s.state(), m["x"], m["y"], m["d"])
        s.tap_node("GameLayer/footer/btn_hitn", 0.3)
        g = Session.game(s.state())
        board = g["board"]
        self.assertEqual(g["moveNum"], 3)
        self.assertTrue(board["guideShown"])
        st = s.state()
        self.assertFalse(Session.node(st, "GameLayer/footer/btn_hitn/hint_cost")["visible"],
                         "a bought hint shows no price")

        # A drag in flight: the resize cancels the touch and the tile goes back to its cell.
        tiles = self.tiles(st)
        m = moves[3]
        x, y = s.cell_centre(st, m["x"], m["y"])
        s.cmd("down %g %g" % (x, y), "move %g %g" % (x + 15, y))
        s.advance(0.05)
        for w, h in [(720, 1560), (960, 1280), (720, 1280)]:
            st = self.resize(s, w, h)
            s.advance(0.05)
            st = s.state()
            self.assertRoots(st)
            self.assertEqual(Session.game(st)["board"], board, "the board keeps its state")
            self.assertEqual(self.tiles(st), tiles, "every tile in its cell")
            self.assertTopBar(st, "GameLayer/header", {})
            footer = Session.node(st, "GameLayer/footer")
            picture = Session.node(st, "GameLayer/footer/footer_bg")
            self.assertNear([footer["position"][1]], [0.0], "footer on the bottom edge")
            self.assertNear([picture["position"][0], picture["size"][0]], [w / 2, w],
                            "footer picture side to side")
            header = Session.node(st, "GameLayer/header")
            self.assertNear([header["position"][0]], [w / 2], "header centred")

        # The play goes on: the next slides count, the price shows again, the ball runs
        # through a resize and the level completes.
        s.cmd("resize 720 1560")
        for m in moves[3:]:
            s.slide(s.state(), m["x"], m["y"], m["d"])
        st = s.state()
        g = Session.game(st)
        self.assertEqual(g["moveNum"], len(moves))
        self.assertTrue(g["board"]["complete"])
        self.assertTrue(Session.node(st, "GameLayer/footer/btn_hitn/hint_cost")["visible"])
        s.advance(0.3)
        self.resize(s, 960, 1280)
        s.advance(4.0)
        st = s.state()
        self.assertTrue(Session.game(st)["entered"]["over"])
        self.assertRoots(st)
        dim = Session.node(st, "OverLayer/dim")
        self.assertGreaterEqual(dim["size"][0], 960)

        # A dialog caught in its pop-in by a resize still opens fully, centred.
        s.tap_node("OverLayer/dialog/btn_restart", 0.5)
        s.tap_node("GameLayer/footer/btn_pause", 0.1)
        st = self.resize(s, 720, 1560)
        s.advance(0.5)
        st = s.state()
        self.assertTrue(Session.game(st)["entered"]["pause"])
        self.assertRoots(st)
        self.assertNear(Session.node(st, "PauseLayer/dialog")["scale"], [1.0, 1.0], "pop-in")
        self.assertNear(Session.node(st, "PauseLayer/dialog")["position"], [360, 780], "dialog")
        s.close()


if __name__ == "__main__":
    unittest.main()
