"""A short playthrough across world borders up to the last level, restarting in between."""
import os
import shutil
import tempfile
import unittest

import playthrough

RUNNER = os.environ.get("TW_HEADLESS", "tilewend-headless")


class Playthrough(unittest.TestCase):
    def test_world_borders_and_the_last_level_survive_restarts(self):
        store = tempfile.mkdtemp(prefix="tilewend-e2e-")
        self.addCleanup(shutil.rmtree, store, True)
        levels = playthrough.parse_levels("1-2,89-92,180-181,349-350,3")
        p = playthrough.run(RUNNER, store, levels, restart_every=3, extras_every=2,
                            log=lambda *_: None)
        # A world's count is the highest level finished in it, not how many were nor the last
        # (level 3 is finished after 90).
        self.assertEqual(p.unlock_num, [90, 90, 1, 80])
        self.assertIn((0, 1), p.unlocked)  # after the very last level the first one is open
        self.assertEqual(p.rubies, 20 - playthrough.HINT_PRICE)

    def test_leaving_by_the_menu_and_choosing_the_next_level_on_the_grid(self):
        store = tempfile.mkdtemp(prefix="tilewend-e2e-")
        self.addCleanup(shutil.rmtree, store, True)
        levels = playthrough.parse_levels("1-3,88-92")
        p = playthrough.run(RUNNER, store, levels, log=lambda *_: None, via_menu=True)
        self.assertEqual(p.unlock_num, [90, 2, 0, 0])
        self.assertEqual(sorted(p.stars), [(0, 1), (0, 2), (0, 3), (0, 88), (0, 89), (0, 90),
                                           (1, 1), (1, 2)])


if __name__ == "__main__":
    unittest.main()
