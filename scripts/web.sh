#!/usr/bin/env bash
# Builds the browser version and serves it on this machine.
# Usage: scripts/web.sh [--build-only] [--host ADDRESS] [--port N]
#   --build-only   build build/web/site and stop
#   --host ADDRESS listen there instead of 127.0.0.1 (0.0.0.0: every network of this machine,
#                  for a phone on the same network; only when you ask for it)
#   --port N       port to listen on (8080)
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --host) host=${2:?--host needs an address}; shift ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "web.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number" >&2; exit 2 ;; esac

bash scripts/deps.sh build web
# Debian's emscripten finds its node modules only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
site=build/web/site
echo "web.sh: the browser version is in $site"
[ "$serve" = 1 ] || exit 0

echo "web.sh: open http://$host:$port/ (Ctrl+C stops the server)"
if [ "$host" != 127.0.0.1 ] && [ "$host" != localhost ]; then
  for a in $(hostname -I 2>/dev/null); do echo "web.sh: from a phone on this network: http://$a:$port/"; done
fi
exec python3 scripts/serve_site.py --directory "$site" --host "$host" --port "$port"
