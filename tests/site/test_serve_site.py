"""scripts/serve_site.py, the server scripts/web.sh runs: files of the site folder only, a
clean 400 or 404 for anything else (never a listing, never a traceback), and it keeps
answering."""
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

SERVER = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "serve_site.py")


class SiteServer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="tw-site-")
        # Also removed when the set-up itself fails, which skips tearDownClass.
        cls.addClassCleanup(shutil.rmtree, cls.top, True)
        site = os.path.join(cls.top, "site")
        os.makedirs(os.path.join(site, "assets"))
        with open(os.path.join(site, "index.html"), "w") as f:
            f.write("<p>Tilewend</p>")
        with open(os.path.join(site, "tilewend.wasm"), "wb") as f:
            f.write(b"\0asm\1\0\0\0")
        with open(os.path.join(cls.top, "secret.txt"), "w") as f:
            f.write("outside")
        os.symlink(os.path.join(cls.top, "secret.txt"), os.path.join(site, "link.txt"))
        cls.errors = tempfile.TemporaryFile(mode="w+")
        cls.proc = subprocess.Popen([sys.executable, SERVER, "--directory", site, "--port", "0"],
                                    stdout=subprocess.PIPE, stderr=cls.errors, text=True)
        line = cls.proc.stdout.readline()
        cls.port = int(line.rsplit(":", 1)[1].strip(" /\n"))

    @classmethod
    def tearDownClass(cls):
        cls.proc.terminate()
        cls.proc.wait(timeout=10)
        cls.proc.stdout.close()
        cls.errors.close()

    def raw(self, target, method="GET"):
        """Status line and body for a request line sent as is (no client-side quoting)."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            s.sendall(("%s %s HTTP/1.0\r\n\r\n" % (method, target)).encode("latin-1"))
            data = b""
            while chunk := s.recv(65536):
                data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        return head.split(b"\r\n"), body

    def status(self, target, method="GET"):
        head, _ = self.raw(target, method)
        return int(head[0].split()[1])

    def test_files_of_the_site_are_served(self):
        head, body = self.raw("/")
        self.assertIn(b"200", head[0])
        self.assertEqual(body, b"<p>Tilewend</p>")
        head, body = self.raw("/tilewend.wasm")
        self.assertIn(b"Content-Type: application/wasm", head)
        self.assertEqual(body, b"\0asm\1\0\0\0")
        self.assertEqual(self.status("/index.html", "HEAD"), 200)

    def test_anything_else_is_a_clean_refusal(self):
        cases = [
            ("/%00", 400), ("%00", 400), ("/index.html%00.js", 400), ("/%0a", 400),
            ("/%ff", 400), ("/..%5c..%5csecret.txt", 400),
            ("/assets/", 404), ("/assets", 404),  # a folder with no index: no listing
            ("/../secret.txt", 404), ("/%2e%2e/secret.txt", 404), ("/assets/../../secret.txt", 404),
            ("/link.txt", 404), ("/missing.js", 404),
        ]
        for target, want in cases:
            with self.subTest(target=target):
                head, body = self.raw(target)
                self.assertEqual(int(head[0].split()[1]), want, head[0])
                self.assertNotIn(b"Directory listing", body)
                self.assertNotIn(b"outside", body)
        # Still answering, and nothing went to a traceback.
        self.assertEqual(self.status("/"), 200)
        self.errors.flush()
        self.errors.seek(0)
        self.assertNotIn("Traceback", self.errors.read())

    def test_a_client_that_hangs_up_costs_one_line(self):
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            s.sendall(b"GET /tilewend.wasm HTTP/1.0\r\n")  # and gone before the blank line
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        conn.request("GET", "/")
        self.assertEqual(conn.getresponse().status, 200)
        conn.close()


if __name__ == "__main__":
    unittest.main()
