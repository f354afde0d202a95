#!/usr/bin/env bash
# The browser test: builds the browser version, checks its picture decoder under node, and plays
# level 1 in headless Chromium (tests/web/e2e.mjs). Screenshots and figures go to build/web/e2e/.
# TW_SKIP_WEB=1 skips it (exit 77, which CTest reports as skipped) for quick local runs.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${TW_SKIP_WEB:-0}" = 1 ]; then
  echo "web-test.sh: skipped (TW_SKIP_WEB=1)"
  exit 77
fi
for tool in emcmake node npm chromium; do
  command -v "$tool" >/dev/null || { echo "web-test.sh: $tool is missing: bash scripts/deps.sh build web" >&2; exit 1; }
done
bash scripts/web.sh --build-only
# The sheets decoded by the engine compiled to WebAssembly, libdeflate beside stb's zlib: the
# program exits with 1 when their pixels differ or a damaged stream is taken.
echo "web-test.sh: the picture decoder as WebAssembly"
node build/web/bench/bench_image_inflate.js 1
# The day's puzzle must be the same board in the browser as on the desktop: 400 days made by
# the generator compiled to WebAssembly, compared byte for byte with the list the native
# build is tested against.
echo "web-test.sh: 400 days' puzzles as WebAssembly against the native list"
node build/web/bench/bench_daily_puzzle.js --codes 400 2027-01-01 >build/web/daily_codes.txt
cmp build/web/daily_codes.txt tests/core/data/daily_codes.txt
# playwright-core drives the system's chromium; the npm registry is the only download.
if [ ! -d tests/web/node_modules/playwright-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
node tests/web/e2e.mjs build/web/site build/web/e2e
