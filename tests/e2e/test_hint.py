"""The bought hint's mark of the best next slide, and the board's answers in the hand: a
refused slide's blush and tick, a committed slide's tick, the arrival's burst and buzz."""
import os
import shutil
import signal
import tempfile
import unittest

from session import Session

RUNNER = os.environ.get("TW_HEADLESS", "tilewend-headless")
DIRS = {"left": 0, "right": 1, "up": 2, "down": 3}
STEP = {0: (-1, 0), 1: (1, 0), 2: (0, -1), 3: (0, 1)}


class HintTest(unittest.TestCase):
    def session(self, **kw):
        s = Session(RUNNER, **kw)
        self.addCleanup(lambda: s.proc.poll() is None and s.close(expect_ok=False))
        s.cmd("store set tw_lesson_done true")
        return s

    @staticmethod
    def board(st):
        return Session.game(st)["board"]

    def assertMarkIsASlide(self, st):
        """The mark stands on a tile that may move, and points at an empty neighbour."""
        b = self.board(st)
        mark = b["nextSlide"]
        self.assertIsNotNone(mark)
        (i, j), (ti, tj) = mark["cell"], mark["to"]
        di, dj = STEP[DIRS[mark["dir"]]]
        self.assertEqual((ti, tj), (i + di, j + dj))
        tile = b["cells"][i][j]
        self.assertIsNotNone(tile)
        self.assertFalse(tile["fix"])
        self.assertIsNone(b["cells"][ti][tj])
        return mark

    def follow(self, s, st, mark):
        i, j = mark["cell"]
        s.slide(st, i, j, DIRS[mark["dir"]])
        return s.state()


class Hint(HintTest):
    def test_mark_follows_slides_undo_and_redo(self):
        s = self.session()
        s.cmd("store set user_data_level_unlock_0_20 true")
        s.open_level(0, 20)
        st = s.state()
        self.assertIsNone(self.board(st)["nextSlide"], "no mark before the hint is bought")
        s.tap_node("GameLayer/footer/btn_hitn", 0)
        st = s.state()
        g = Session.game(st)
        self.assertEqual(g["rubies"], 15)
        self.assertTrue(g["board"]["guideShown"])
        first = self.assertMarkIsASlide(st)
        self.assertEqual(first["remaining"], g["target"], "the level's own board is its target away")

        # One slide the mark does not show: the guide goes as before, the mark moves with the
        # board at once (the state is read in the frame after the slide).
        b = self.board(st)
        detour = None
        for i in range(4):
            for j in range(4):
                t = b["cells"][i][j]
                if not t or t["fix"]:
                    continue
                for d, (di, dj) in STEP.items():
                    ti, tj = i + di, j + dj
                    if 0 <= ti < 4 and 0 <= tj < 4 and b["cells"][ti][tj] is None and \
                            ((i, j), d) != (tuple(first["cell"]), DIRS[first["dir"]]):
                        detour = detour or (i, j, d)
        self.assertIsNotNone(detour)
        s.slide(st, *detour)
        st = s.state()
        self.assertFalse(self.board(st)["guideShown"])
        after = self.assertMarkIsASlide(st)
        self.assertGreaterEqual(after["remaining"], first["remaining"] - 1)
        self.assertNotEqual(after, first)

        # Undo brings back the first board, and with it the first mark; redo the second.
        s.tap_node("GameLayer/footer/btn_undo", 0)
        self.assertEqual(self.board(s.state())["nextSlide"], first)
        s.tap_node("GameLayer/footer/btn_undonext", 0)
        self.assertEqual(self.board(s.state())["nextSlide"], after)
        s.tap_node("GameLayer/footer/btn_undo", 0)
        self.assertEqual(Session.game(s.state())["rubies"], 15, "the mark costs nothing more")

        # Following the mark joins the track in exactly as many slides as it says.
        st = s.state()
        mark = self.board(st)["nextSlide"]
        for left in range(first["remaining"], 0, -1):
            self.assertEqual(mark["remaining"], left)
            st = self.follow(s, st, mark)
            mark = self.board(st)["nextSlide"]
            if left > 1:
                self.assertMarkIsASlide(st)
        b = self.board(st)
        self.assertTrue(b["complete"])
        self.assertIsNone(b["nextSlide"], "a joined track has nothing to mark")
        self.assertFalse(b["nextSlideFollowed"])
        s.advance(4)
        self.assertTrue(Session.game(s.state())["entered"]["over"])
        s.close()

    def test_a_board_continued_with_its_guide_up_keeps_its_mark(self):
        store = tempfile.mkdtemp(prefix="tilewend-hint-")
        self.addCleanup(shutil.rmtree, store, True)
        s = self.session(store=store)
        s.cmd("store set user_data_level_unlock_0_20 true")
        s.open_level(0, 20)
        s.tap_node("GameLayer/footer/btn_hitn", 0)
        mark = self.assertMarkIsASlide(s.state())
        s.state()
        s.proc.send_signal(signal.SIGKILL)  # the app is gone with the guide up
        s.proc.wait()
        s.proc.stdin.close()
        s.proc.stdout.close()
        s = self.session(store=store)
        s.advance(0.5)
        s.tap_node("HomeLayer/btn_continue", 0.3)
        st = s.state()
        self.assertTrue(self.board(st)["guideShown"])
        self.assertEqual(self.board(st)["nextSlide"], mark)
        self.assertEqual(Session.game(st)["rubies"], 15)
        s.close()

    def test_mark_ends_with_replay_and_leaving(self):
        s = self.session()
        s.open_level(0, 1)
        s.tap_node("GameLayer/footer/btn_hitn", 0)
        self.assertMarkIsASlide(s.state())
        s.tap_node("GameLayer/footer/btn_replay", 0.1)
        b = self.board(s.state())
        self.assertIsNone(b["nextSlide"])
        self.assertFalse(b["nextSlideFollowed"])

        s.tap_node("GameLayer/footer/btn_hitn", 0)
        self.assertMarkIsASlide(s.state())
        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        s.tap_node("PauseLayer/dialog/btn_tomenu", 0.5)
        b = self.board(s.state())
        self.assertIsNone(b["nextSlide"], "leaving the level ends the mark")
        self.assertFalse(b["nextSlideFollowed"])
        s.tap_item(1)
        self.assertIsNone(self.board(s.state())["nextSlide"])
        self.assertEqual(Session.game(s.state())["rubies"], 10)
        s.close()


class Feedback(HintTest):
    @staticmethod
    def positions(st):
        return {k: v["position"] for k, v in st["nodes"].items()
                if "position" in v and not k.endswith(("refused_flash", "key_cursor"))}

    def test_refused_slides_move_nothing(self):
        s = self.session(extra_args=["--vibrate"])
        s.open_level(0, 1)
        st0 = s.state()
        self.assertTrue(st0["app"]["haptics"]["available"])
        b0 = self.board(st0)
        # Level 1: (1, 0) is fixed, (0, 0) sits on the left edge, (1, 1) between full cells.
        self.assertTrue(b0["cells"][1][0]["fix"])
        # A finger on the fixed tile is ignored: no blush, no buzz, nothing moves.
        x, y = s.cell_centre(st0, 1, 0)
        s.cmd("down %g %g" % (x, y), "move %g %g" % (x, y + 36))
        st = s.state()
        self.assertIsNone(self.board(st)["refused"])
        self.assertEqual(st["app"]["haptics"]["counts"]["refused"], 0)
        self.assertEqual(self.positions(st), self.positions(st0))
        s.cmd("up %g %g" % (x, y + 36))
        tries = [(0, 0, DIRS["left"]), (1, 1, DIRS["right"]), (0, 0, DIRS["up"])]
        for n, (i, j, d) in enumerate(tries, 1):
            x, y = s.cell_centre(st0, i, j)
            dx, dy = [(-36, 0), (36, 0), (0, 36), (0, -36)][d]
            s.cmd("down %g %g" % (x, y), "move %g %g" % (x + dx, y + dy))
            st = s.state()
            b = self.board(st)
            self.assertEqual(b["refused"], [i, j], (i, j, d))
            self.assertEqual(st["app"]["haptics"]["counts"]["refused"], n)
            self.assertEqual(self.positions(st), self.positions(st0), "nothing moves")
            s.cmd("up %g %g" % (x + dx, y + dy))
            s.advance(0.3)  # a quarter of a second, then it is gone
            st = s.state()
            self.assertIsNone(self.board(st)["refused"])
            self.assertEqual(self.positions(st), self.positions(st0))
        g = Session.game(s.state())
        self.assertEqual(g["moveNum"], 0)
        self.assertEqual(g["board"]["cells"], b0["cells"])
        self.assertEqual(g["board"]["moves"], 0)

        # A short wobble toward a shut way says nothing; a key toward the edge does.
        x, y = s.cell_centre(st0, 0, 0)
        s.cmd("drag %g %g %g %g 4" % (x, y, x - 15, y))
        self.assertEqual(s.state()["app"]["haptics"]["counts"]["refused"], len(tries))
        s.cmd("key left", "key up", "key enter", "key left")
        st = s.state()
        self.assertEqual(self.board(st)["refused"], [0, 0])
        self.assertEqual(st["app"]["haptics"]["counts"]["refused"], len(tries) + 1)
        self.assertEqual(st["app"]["haptics"]["last"], "refused")
        self.assertEqual(self.positions(st), self.positions(st0))
        s.close()

    def test_slides_tick_and_the_arrival_bursts_before_the_dialog(self):
        s = self.session(extra_args=["--vibrate"])
        s.open_level(0, 1)
        s.play_solution(1)
        st = s.state()
        h = st["app"]["haptics"]
        self.assertEqual(h["counts"]["slide"], 1)
        self.assertEqual(h["last"], "slide")
        # The marble rolls; the frame it reaches the goal bursts and buzzes, and the dialog
        # still opens half a second after that.
        arrived = None
        for _ in range(240):
            s.advance(0.01)  # one frame
            st = s.state()
            g = Session.game(st)
            if arrived is None and st["app"]["haptics"]["counts"]["arrival"] == 1:
                arrived = st["frames"]
                self.assertTrue(any(k.endswith("arrival_burst") for k in st["nodes"]))
                self.assertFalse(g["entered"]["over"])
            if g["entered"]["over"]:
                break
        self.assertIsNotNone(arrived)
        self.assertAlmostEqual((st["frames"] - arrived) / 60, 0.5, delta=1.5 / 60)
        self.assertEqual(st["app"]["haptics"]["counts"]["arrival"], 1)
        s.close()

    def test_the_switch_off_is_felt_nowhere(self):
        s = self.session(extra_args=["--vibrate"])
        s.cmd("store set settingVibration false")
        s.open_level(0, 1)
        s.play_solution(1)
        s.advance(3)
        h = s.state()["app"]["haptics"]
        self.assertFalse(h["enabled"])
        self.assertEqual(h["counts"], {"refused": 0, "slide": 0, "arrival": 0})
        s.close()


if __name__ == "__main__":
    unittest.main()
