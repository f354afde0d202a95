"""The test session itself: a store it makes for a session goes with the session, whether the
session is closed, fails, or is dropped by a test that stopped midway."""
import gc
import os
import unittest

from session import RunnerFailed, Session

RUNNER = os.environ.get("TW_HEADLESS", "tilewend-headless")


class TemporaryStores(unittest.TestCase):
    def test_a_closed_session_removes_its_store(self):
        s = Session(RUNNER, size=(180, 320))
        store = s.store
        self.assertTrue(os.path.isdir(store))
        s.close()
        self.assertFalse(os.path.exists(store))

    def test_a_failed_runner_still_removes_its_store(self):
        s = Session(RUNNER, size=(180, 320))
        store = s.store
        s.cmd("no-such-command")
        with self.assertRaises(RunnerFailed):
            s.close()
        self.assertFalse(os.path.exists(store))

    def test_a_dropped_session_removes_its_store(self):
        s = Session(RUNNER, size=(180, 320))
        store = s.store
        s.proc.kill()
        s.proc.wait()
        s.proc.stdin.close()
        s.proc.stdout.close()
        del s
        gc.collect()
        self.assertFalse(os.path.exists(store))

    def test_a_store_given_to_the_session_is_left_alone(self):
        import shutil
        import tempfile
        store = tempfile.mkdtemp(prefix="tilewend-e2e-given-")
        self.addCleanup(shutil.rmtree, store, True)
        Session(RUNNER, size=(180, 320), store=store).close()
        self.assertTrue(os.path.isdir(store))


class BoardGeometry(unittest.TestCase):
    # The board grows with the window (tall phones, tablets): the session must aim at the
    # drawn cells, or a drag meant for one tile starts on its neighbour.
    def test_cell_centres_are_where_the_tiles_are_drawn(self):
        for size in [(720, 1280), (720, 1560), (960, 1280), (1536, 2048)]:
            s = Session(RUNNER, size=size)
            self.addCleanup(lambda s=s: s.proc.poll() is None and s.close(expect_ok=False))
            s.open_level(0, 1)
            st = s.state()
            drawn = []

            def walk(n):
                if n["type"] == "TileSprite":
                    drawn.append(n["position"])
                for c in n.get("children", []):
                    walk(c)

            walk(st["scene"])
            cells = Session.game(st)["board"]["cells"]
            aimed = [s.cell_centre(st, i, j) for i in range(4) for j in range(4)
                     if cells[i][j] is not None]
            self.assertEqual(len(drawn), len(aimed), size)
            for x, y in drawn:
                nearest = min(abs(x - ax) + abs(y - ay) for ax, ay in aimed)
                self.assertLess(nearest, 1.0, (size, (x, y)))
            s.close()


if __name__ == "__main__":
    unittest.main()
