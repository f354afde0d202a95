"""Resetting progress from settings leaves the save store exactly as a new player's first
launch leaves it: every key and value, read from the store file once the runner has exited.
A player who has done a bit of everything (a level finished, another played partway with a
bought hint and continued after a restart, the day's puzzle solved, an endless puzzle begun,
the switches turned, one's own board kept) resets over the pause dialog; whatever the game
saves, under keys of today or keys added later, is gone, and nothing the running game still
holds is written back on the way home or at exit."""
import os
import shutil
import sqlite3
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session, load_levels  # noqa: E402

RUNNER = os.environ.get("TW_HEADLESS", "tilewend-headless")
CLOCK = 1799020800  # 2027-01-04, 00:00 UTC: the listed day below
DAY = "2027-01-04"
CODES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core", "data",
                     "daily_codes.txt")
# Keys the play below must have written, so the comparison is not of two empty stores.
PLAYED_KEYS = {"boardInProgress", "dailySolved", "endlessCount", "tw_stats_slides",
               "tw_stats_hints_bought", "settingVibration", "reducedMotion", "myBoards",
               "user_data_rubies", "user_data_music_switch", "user_data_level_stars_0_1",
               "user_data_best_moves_0_1"}


def stored(folder):
    """Every key of the store file and its value, as the desktop store keeps them."""
    db = sqlite3.connect("file:%s?mode=ro" % os.path.join(folder, "save.db"), uri=True)
    try:
        return {key: value for key, value in db.execute("SELECT key, value FROM kv")}
    finally:
        db.close()


def day_solution():
    with open(CODES) as listed:
        for line in listed:
            f = line.split()
            if f[0] == DAY:
                return [(int(m[0]), int(m[1]), "LRUD".index(m[2])) for m in f[3:]]
    raise AssertionError(DAY + " is not listed in " + CODES)


class ResetToNewPlayer(unittest.TestCase):
    def setUp(self):
        self.folders = []

    def tearDown(self):
        for folder in self.folders:
            shutil.rmtree(folder, True)

    def folder(self):
        self.folders.append(tempfile.mkdtemp(prefix="tilewend-reset-"))
        return self.folders[-1]

    def run_game(self, store):
        s = Session(RUNNER, store=store, clock=CLOCK, extra_args=["--vibrate"])
        s.advance(0.5)
        return s

    def close(self, s):
        s.advance(0.5)
        self.assertEqual(s.close(), 0)

    def play_a_bit_of_everything(self, store):
        s = self.run_game(store)
        # The day's puzzle, solved by its listed solution.
        s.cmd("daily " + DAY)
        s.advance(0.5)
        for x, y, d in day_solution():
            s.slide(s.state(), x, y, d)
        s.advance(3.5)
        self.assertTrue(Session.game(s.state())["entered"]["over"], s.log()[-2000:])
        s.tap_node("OverLayer/dialog/btn_menu", 1.0)
        # An endless puzzle begun from the daily screen, then left.
        s.tap_node("HomeLayer/btn_daily", 1.0)
        s.tap_node("DailyLayer/endless/btn_endless", 1.0)
        s.tap_node("EndlessLayer/easy/btn_easy", 1.0)
        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        s.tap_node("PauseLayer/dialog/btn_tohome", 1.0)
        # A level finished, the next one played partway with the hint bought.
        s.open_level(0, 1)
        s.play_solution(1)
        s.advance(3.5)
        s.tap_node("OverLayer/dialog/btn_menu", 1.0)
        s.tap_item(2)
        first = load_levels()[1]["moves"][0]
        s.slide(s.state(), first["x"], first["y"], first["d"])
        s.tap_node("GameLayer/footer/btn_hitn", 0.5)
        # The switches turned over the pause dialog; the player's own board kept, and a key a
        # later version of the game might write.
        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        s.tap_node("PauseLayer/dialog/settings_door/btn_settings", 1.0)
        for switch in ("main/btn_music_on", "main/btn_sound_on", "main/row_motion/btn_switch",
                       "main/row_vibration/btn_switch"):
            s.tap_node("SettingsLayer/" + switch, 0.3)
        s.cmd("store set myBoards BCwFYhUEN3RBGMQ7", "store set someLaterKey 7")
        self.close(s)

    def test_the_store_after_a_reset_is_a_first_launchs(self):
        first_launch = self.folder()
        self.close(self.run_game(first_launch))
        fresh = stored(first_launch)
        self.assertEqual(fresh.get("user_data_game_count"), 1)

        store = self.folder()
        self.play_a_bit_of_everything(store)
        played = stored(store)
        self.assertEqual(PLAYED_KEYS - set(played), set(), "the play wrote each of these")

        # Back after a restart: the board continued, then everything reset over its pause.
        s = self.run_game(store)
        s.tap_node("HomeLayer/btn_continue", 0.5)
        self.assertTrue(Session.game(s.state())["entered"]["game"])
        s.tap_node("GameLayer/footer/btn_pause", 0.5)
        s.tap_node("PauseLayer/dialog/settings_door/btn_settings", 1.0)
        s.tap_node("SettingsLayer/main/btn_reset", 1.0)
        s.tap_node("SettingsLayer/confirm/dialog/btn_confirm", 0.5)
        s.tap_node("SettingsLayer/btn_back", 1.0)
        self.assertTrue(Session.game(s.state())["entered"]["home"])
        self.close(s)
        after = stored(store)
        self.assertEqual(sorted(set(after) - set(fresh)), [], "keys left from the old player")
        self.assertEqual(sorted(set(fresh) - set(after)), [], "keys of a first launch missing")
        self.assertEqual(after, fresh)


if __name__ == "__main__":
    unittest.main()
