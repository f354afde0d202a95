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


if __name__ == "__main__":
    unittest.main()
