// A static file server for the built site, on 127.0.0.1 only, for the browser test and the
// load benchmark. It counts the bytes it sends per path (server.sent), so a caller can tell
// what a visit pulled, and can answer a few extra paths from memory (a blank page to compare
// with) without writing them into the site. With { gzip: true } it sends files gzipped (level
// 9) to a browser that takes it, as a web server configured for the site would, and counts
// the compressed bytes. server.hold(paths) keeps requests for those paths waiting until the
// function it returns is called (a slow network for just those files).
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8",
};

function count(server, rel, n) {
  server.sent[rel] = (server.sent[rel] ?? 0) + n;
}

export function serveSite(root, port = 0, extra = {}, { gzip = false } = {}) {
  const base = path.resolve(root);
  const held = new Map(); // path -> promise kept until let go
  const zipped = new Map(); // file -> its gzip
  const server = http.createServer(async (req, res) => {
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
    if (held.has(rel)) await held.get(rel);
    const type = TYPES[path.extname(file)] ?? "application/octet-stream";
    if (gzip && /\bgzip\b/.test(req.headers["accept-encoding"] ?? "")) {
      if (!zipped.has(file)) zipped.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
      const body = zipped.get(file);
      res.writeHead(200, { "content-type": type, "cache-control": "no-cache", "content-encoding": "gzip",
        "content-length": body.length, vary: "accept-encoding" });
      count(server, rel, body.length);
      res.end(body);
      return;
    }
    res.writeHead(200, { "content-type": type, "cache-control": "no-cache" });
    const stream = fs.createReadStream(file);
    stream.on("data", (chunk) => count(server, rel, chunk.length));
    stream.pipe(res);
  });
  server.sent = {};
  server.hold = (paths) => {
    let go;
    const until = new Promise((resolve) => { go = resolve; });
    for (const p of paths) held.set(p, until);
    return () => {
      for (const p of paths) if (held.get(p) === until) held.delete(p);
      go();
    };
  };
  return new Promise((ready) => server.listen(port, "127.0.0.1", () => ready(server)));
}
