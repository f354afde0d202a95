// A static file server for the built site, on 127.0.0.1 only, for the browser test and the
// load benchmark. It counts the bytes it sends per path (server.sent), so a caller can tell
// what a visit pulled, and can answer a few extra paths from memory (a blank page to compare
// with) without writing them into the site.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

function count(server, rel, n) {
  server.sent[rel] = (server.sent[rel] ?? 0) + n;
}

export function serveSite(root, port = 0, extra = {}) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    if (Object.hasOwn(extra, rel)) {
      res.writeHead(200, { "content-type": TYPES[path.extname(rel)] ?? "text/plain", "cache-control": "no-cache" });
      res.end(extra[rel]);
      return;
    }
    const file = path.resolve(base, "." + rel);
    // Only files inside the site folder are ever served.
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      "content-type": TYPES[path.extname(file)] ?? "application/octet-stream",
      "cache-control": "no-cache",
    });
    const stream = fs.createReadStream(file);
    stream.on("data", (chunk) => count(server, rel, chunk.length));
    stream.pipe(res);
  });
  server.sent = {};
  return new Promise((ready) => server.listen(port, "127.0.0.1", () => ready(server)));
}
