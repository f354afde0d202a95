#!/usr/bin/env python3
"""Serves the browser version's folder (what scripts/web.sh runs).

Only files inside the folder are served: a folder answers with its index.html or 404, never a
listing; a path that cannot name a file (a NUL or another control byte, bytes that are not
UTF-8, a backslash) is answered 400, one that climbs out of the folder 404. Faults while
answering are one log line, not a traceback, and the server goes on.

Usage: serve_site.py --directory DIR [--host ADDRESS] [--port N]   (port 0: any free port)
"""
import argparse
import email.utils
import http.server
import os
import sys
import urllib.parse


def resolve(root, request_path):
    """(file path, 0) for a file inside root, else (None, HTTP status)."""
    path = urllib.parse.urlsplit(request_path).path
    try:
        path = urllib.parse.unquote(path, errors="strict")
    except UnicodeDecodeError:
        return None, 400
    if "\\" in path or any(ord(c) < 0x20 or ord(c) == 0x7F for c in path):
        return None, 400
    parts = [p for p in path.split("/") if p not in ("", ".")]
    if ".." in parts:
        return None, 404
    real = os.path.realpath(os.path.join(root, *parts))
    if real != root and not real.startswith(root + os.sep):
        return None, 404  # a link inside the folder that points out of it
    if os.path.isdir(real):
        real = os.path.join(real, "index.html")
    if not os.path.isfile(real):
        return None, 404
    return real, 0


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".json": "application/json",
        ".txt": "text/plain; charset=utf-8",
    }

    def send_head(self):
        path, status = resolve(self.server.root, self.path)
        if status:
            self.send_error(status)
            return None
        try:
            f = open(path, "rb")
        except OSError:
            self.send_error(404)
            return None
        try:
            size = os.fstat(f.fileno()).st_size
            mtime = os.fstat(f.fileno()).st_mtime
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Length", str(size))
            self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True))
            self.send_header("Cache-Control", "no-cache")  # a rebuild shows on reload
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def list_directory(self, path):  # never reached through send_head; kept shut anyway
        self.send_error(404)
        return None


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, root):
        self.root = os.path.realpath(root)
        super().__init__(address, SiteHandler)

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        print("serve_site: error answering %s: %s: %s"
              % (client_address[0], type(error).__name__, error), file=sys.stderr, flush=True)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser version's folder.")
    parser.add_argument("--directory", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isdir(args.directory):
        print("serve_site: no folder %s" % args.directory, file=sys.stderr)
        return 2
    server = SiteServer((args.host, args.port), args.directory)
    host, port = server.server_address[:2]
    print("serve_site: serving %s on http://%s:%d/" % (args.directory, host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
