#!/usr/bin/env bash
# Builds the desktop game and starts it.   Usage: scripts/play.sh [game options]
# (scripts/play.sh --help lists them). Needs a display: without one the game says so and
# exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tilewend
exec ./build/default/apps/desktop/tilewend "$@"
