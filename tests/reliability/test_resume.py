"""The board in progress across a killed process: after every slide, undo and redo the runner
is killed (SIGKILL) and started again on the same store, home offers to continue, and the
board continued equals the board before, the bought hint's mark included; a board killed in
its ball run finishes the level; the offer ends when the level is finished, replayed or left;
a board saved by the former build (a B1 line) continues as it did."""
import os
import shutil
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from session import Session, load_levels  # noqa: E402

RUNNER = os.environ.get("TW_HEADLESS", "tilewend-headless")
# World 3, level 1: open on a fresh store, twelve slides by its solution.
WORLD, NUMBER, LEVEL_ID = 2, 1, 181
CONTINUE = "HomeLayer/btn_continue"
BALL_RUN = 3.5  # the run over the whole track, the 0.5 s before the dialog, and room


def board_view(state):
    """What must come back: the level, the counters, the cells with their stars, the
    history with its cursor, the guide and the ball's progress."""
    g = Session.game(state)
    b = g["board"]
    return {
        "levelId": g["levelId"], "world": g["world"], "level": g["level"],
        "moveNum": g["moveNum"], "movesLabel": state["nodes"][
            "GameLayer/header/header_point/num_move"]["text"],
        "cells": b["cells"], "slides": b["slides"], "moveCursor": b["moveCursor"],
        "moves": b["moves"], "starCells": b["starCells"], "guideShown": b["guideShown"],
        "nextSlide": b["nextSlide"], "nextSlideFollowed": b["nextSlideFollowed"],
        "complete": b["complete"],
        "undo": state["nodes"]["GameLayer/footer/btn_undo"]["bright"],
        "redo": state["nodes"]["GameLayer/footer/btn_undonext"]["bright"],
    }


class ResumeCase(unittest.TestCase):
    def setUp(self):
        self.store = tempfile.mkdtemp(prefix="tilewend-resume-")
        self.addCleanup(shutil.rmtree, self.store, True)
        self.moves = load_levels()[LEVEL_ID - 1]["moves"]

    def start(self, seed=None):
        extra = ("--seed", str(seed)) if seed is not None else ()
        s = Session(RUNNER, size=(720, 1280), store=self.store, extra_args=extra)
        self.addCleanup(lambda: s.proc.poll() is None and s.close(expect_ok=False))
        s.advance(0.5)
        return s

    def kill(self, s):
        s.state()  # the runner has done everything asked of it
        s.proc.send_signal(signal.SIGKILL)
        s.proc.wait()
        self.assertEqual(s.proc.returncode, -signal.SIGKILL)
        s.proc.stdin.close()
        s.proc.stdout.close()
        log = s.log()
        s._log.close()
        return log

    def offered(self, s):
        node = s.state()["nodes"].get(CONTINUE)
        return bool(node and node["shown"])

    def continue_board(self, s):
        self.assertTrue(self.offered(s), "home offers to continue:\n" + s.log())
        # The one offer stands in the middle of home's row of offers.
        self.assertEqual(s.state()["nodes"][CONTINUE]["position"], [360, 330])
        s.tap_node(CONTINUE, 0.3)
        self.assertTrue(Session.game(s.state())["entered"]["game"])

    def slide(self, s, k):
        m = self.moves[k]
        s.slide(s.state(), m["x"], m["y"], m["d"])

    def press(self, s, button):
        s.tap_node("GameLayer/footer/" + button, 0.1)


class KillAfterEverySlide(ResumeCase):
    def test_the_board_after_each_restart_equals_the_board_before(self):
        s = self.start()
        self.assertFalse(self.offered(s), "nothing to continue on a fresh store")
        s.open_level(WORLD, NUMBER)
        # Slides of the solution with undo and redo between them, the last undo followed by
        # a new slide (which forgets the redo tail), up to the slide before the joining one.
        # A guide bought on the way ("h") comes back with the board, not charged again, and so
        # does its mark of the next slide once a slide has cleared the guide (7 on).
        plan = [0, 1, 2, "u", "r", 3, "u", "u", "r", 4, "u", 5, "r", 6, "h", "u", "u", "r", "r",
                7, 8, "u", 9, 10]
        slides_done = 0
        bought = False
        for step in plan:
            if step == "u":
                self.press(s, "btn_undo")
            elif step == "r":
                self.press(s, "btn_undonext")
            elif step == "h":
                self.press(s, "btn_hitn")
                bought = True
                self.assertTrue(Session.game(s.state())["board"]["guideShown"])
            else:
                self.slide(s, step)
                slides_done += 1
            before = board_view(s.state())
            self.kill(s)
            s = self.start()
            self.continue_board(s)
            after = board_view(s.state())
            self.assertEqual(after, before, "after %r" % (step,))
            self.assertEqual(Session.game(s.state())["rubies"], 15 if bought else 20)
            self.assertIn("resume: level 181 continued", s.log())
        self.assertEqual(slides_done, 11)
        # The redo tail the undo left is still there to take: the last undo was followed by
        # slides, so redo is dimmed; undo then redo still walk the history as before.
        self.press(s, "btn_undo")
        self.press(s, "btn_undonext")
        self.assertEqual(board_view(s.state())["moveCursor"], before["moveCursor"])
        s.close()


class KillInTheBallRun(ResumeCase):
    def test_a_board_killed_after_its_joining_slide_finishes_the_level(self):
        # The result a play without a kill gets, with the same star draw.
        ref = self.start(seed=11)
        ref.open_level(WORLD, NUMBER)
        for k in range(len(self.moves)):
            self.slide(ref, k)
        ref.advance(BALL_RUN)
        want = Session.game(ref.state())
        self.assertTrue(want["entered"]["over"])
        ref.close()
        shutil.rmtree(self.store)
        os.makedirs(self.store)

        s = self.start(seed=11)
        s.open_level(WORLD, NUMBER)
        for k in range(len(self.moves)):
            self.slide(s, k)
        g = Session.game(s.state())
        self.assertTrue(g["board"]["complete"])
        self.assertFalse(g["entered"]["over"])
        self.kill(s)
        self.assertIsNone(self.read_key("user_data_level_stars_2_1"))

        s = self.start()
        self.continue_board(s)
        g = Session.game(s.state())
        self.assertTrue(g["board"]["complete"], "the ball runs again")
        self.assertIn("LEVEL PASS!!!!", s.log())
        s.advance(BALL_RUN)
        g = Session.game(s.state())
        self.assertTrue(g["entered"]["over"])
        self.assertEqual(g["starNum"], want["starNum"])
        self.assertEqual(s.store_get("user_data_level_stars_2_1"), str(want["starNum"]))
        self.assertEqual(s.store_get("user_data_level_unlock_2_2"), "1")
        self.assertEqual(s.store_get("user_data_best_moves_2_1"), str(len(self.moves)))
        self.assertEqual(s.store_get("boardInProgress"), "boardInProgress is not set")
        # Killed with the dialog up: the result stays and nothing is offered.
        self.kill(s)
        s = self.start()
        self.assertFalse(self.offered(s))
        self.assertEqual(s.store_get("user_data_level_stars_2_1"), str(want["starNum"]))
        s.close()

    def read_key(self, key):
        s = self.start()
        value = s.store_get(key)
        s.close()
        return None if value.endswith("is not set") else value


class OfferEnds(ResumeCase):
    def played_partway(self):
        s = self.start()
        s.open_level(WORLD, NUMBER)
        for k in range(3):
            self.slide(s, k)
        self.assertNotEqual(s.store_get("boardInProgress"), "boardInProgress is not set")
        return s

    def assert_no_offer_after_restart(self, s):
        self.assertEqual(s.store_get("boardInProgress"), "boardInProgress is not set")
        self.kill(s)
        s = self.start()
        self.assertFalse(self.offered(s))
        s.close()

    def test_left_through_the_pause_dialog_to_home_or_the_level_list(self):
        for way in ("btn_tohome", "btn_tomenu"):
            s = self.played_partway()
            s.tap_node("GameLayer/footer/btn_pause", 0.5)
            s.tap_node("PauseLayer/dialog/" + way, 0.5)
            self.assert_no_offer_after_restart(s)

    def test_replayed(self):
        s = self.played_partway()
        self.press(s, "btn_replay")
        self.assert_no_offer_after_restart(s)

    def test_finished_and_left_through_the_level_complete_dialog(self):
        s = self.start()
        s.open_level(WORLD, NUMBER)
        for k in range(len(self.moves)):
            self.slide(s, k)
        s.advance(BALL_RUN)
        self.assertEqual(s.store_get("boardInProgress"), "boardInProgress is not set")
        s.tap_node("OverLayer/dialog/btn_menu", 0.5)
        self.assert_no_offer_after_restart(s)

    def test_continued_then_left_ends_it_and_a_new_level_replaces_it(self):
        s = self.played_partway()
        self.kill(s)
        s = self.start()
        self.continue_board(s)
        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        s.tap_node("PauseLayer/dialog/btn_tohome", 0.5)
        self.assertFalse(self.offered(s), "home right after leaving offers nothing")
        self.assert_no_offer_after_restart(s)

        # Another level opened instead of continuing: its play is the one kept.
        s = self.played_partway()
        self.kill(s)
        s = self.start()
        s.open_level(0, 1)
        self.assertEqual(s.store_get("boardInProgress"), "boardInProgress is not set")
        s.slide(s.state(), *[(m["x"], m["y"], m["d"]) for m in load_levels()[0]["moves"]][0])
        self.assertTrue(s.store_get("boardInProgress").startswith("B2 1 1 "))
        s.close()

    def test_a_board_from_a_code_is_not_kept_and_leaves_the_kept_one_alone(self):
        s = self.played_partway()
        kept = s.store_get("boardInProgress")
        self.kill(s)
        s = self.start()
        s.cmd("puzzle BCwFYhUEN3RBGMQ7")
        s.advance(0.5)
        self.assertTrue(Session.game(s.state())["puzzle"])
        s.slide(s.state(), *[(m["x"], m["y"], m["d"]) for m in load_levels()[0]["moves"]][0])
        self.assertEqual(s.store_get("boardInProgress"), kept)
        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        s.tap_node("PauseLayer/dialog/btn_tohome", 0.5)
        self.assertEqual(s.store_get("boardInProgress"), kept)
        self.assertTrue(self.offered(s))
        s.close()


class MarkAfterRestart(ResumeCase):
    def test_the_mark_outlives_its_cleared_guide_across_a_kill(self):
        s = self.start()
        s.open_level(WORLD, NUMBER)
        self.slide(s, 0)
        self.press(s, "btn_hitn")
        b = Session.game(s.state())["board"]
        self.assertTrue(b["guideShown"])
        mark = b["nextSlide"]
        self.assertIsNotNone(mark)
        s.slide(s.state(), mark["cell"][0], mark["cell"][1],
                ["left", "right", "up", "down"].index(mark["dir"]))
        b = Session.game(s.state())["board"]
        self.assertFalse(b["guideShown"], "the slide clears the guide")
        self.assertTrue(b["nextSlideFollowed"])
        before = b["nextSlide"]
        self.assertIsNotNone(before)
        self.assertEqual(before["remaining"], mark["remaining"] - 1)
        self.kill(s)

        s = self.start()
        self.continue_board(s)
        g = Session.game(s.state())
        self.assertEqual(g["board"]["nextSlide"], before)
        self.assertTrue(g["board"]["nextSlideFollowed"])
        self.assertFalse(g["board"]["guideShown"], "a cleared guide is not drawn again")
        self.assertEqual(g["rubies"], 15, "bought once")
        # It goes on following the play.
        self.slide(s, 2)
        self.assertIsNotNone(Session.game(s.state())["board"]["nextSlide"])
        self.assertTrue(Session.game(s.state())["board"]["nextSlideFollowed"])
        s.close()


class FormerFormat(ResumeCase):
    def test_a_board_saved_as_b1_continues_as_it_did(self):
        # The former build wrote the same line without the mark's field; with the guide up its
        # mark came back with the guide.
        for buy in (False, True):
            shutil.rmtree(self.store)
            os.makedirs(self.store)
            s = self.start()
            s.open_level(WORLD, NUMBER)
            for k in range(3):
                self.slide(s, k)
            if buy:
                self.press(s, "btn_hitn")
            before = board_view(s.state())
            fields = s.store_get("boardInProgress").split(" ")
            self.assertEqual(fields[0], "B2")
            self.assertEqual(fields[5], "1" if buy else "0")
            former = " ".join(["B1"] + fields[1:5] + fields[6:])
            self.kill(s)
            s = self.start()
            s.cmd("store set boardInProgress " + former)
            s.close()

            s = self.start()
            self.continue_board(s)
            self.assertEqual(board_view(s.state()), before, "bought %r" % buy)
            self.assertNotIn("damaged", s.log())
            self.assertTrue(s.store_get("boardInProgress").startswith("B2 181 3 "))
            s.close()


class DamagedBoard(ResumeCase):
    def test_a_damaged_board_is_dropped_with_one_line_and_home_offers_nothing(self):
        s = self.start()
        s.cmd("store set user_data_rubies 33", "store set boardInProgress B1 181 4 35a 0 9 dtrZ")
        s.close()
        s = self.start()
        self.assertFalse(self.offered(s))
        self.assertEqual(s.log().count("resume: the saved board is damaged and dropped"), 1)
        self.assertEqual(Session.game(s.state())["rubies"], 33)
        self.assertEqual(s.store_get("boardInProgress"), "boardInProgress is not set")
        s.close()


if __name__ == "__main__":
    unittest.main()
