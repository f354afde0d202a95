#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those that are missing.
# Usage: scripts/deps.sh GROUP...   (groups: build test tools web bench)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

declare -A group
group[build]="build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libsqlite3-dev rapidjson-dev librapidxml-dev libstb-dev libdeflate-dev"
group[test]="clang-format libgtest-dev libgmock-dev libbenchmark-dev python3 python3-jsonschema sox libsox-fmt-mp3 clang libclang-rt-14-dev"
group[tools]="libcairo2-dev libfreetype-dev libimagequant-dev libpng-dev sox libsox-fmt-mp3 lame pngquant fonts-league-spartan fonts-quicksand python3-pil python3-fonttools libzopfli-dev"
group[web]="emscripten nodejs npm chromium"
# The desktop CPU and start-up benchmarks run the game in a real X server without a display
# (the CPU one clicks through it).
group[bench]="xvfb xauth xdotool"

# A Node.js installed from elsewhere (which brings its own npm) serves as well as Debian's.
declare -A command_of=([nodejs]=node [npm]=npm)

want=()
for g in "$@"; do
  [ -n "${group[$g]+x}" ] || { echo "deps.sh: unknown group '$g'" >&2; exit 2; }
  for p in ${group[$g]}; do
    if [ -n "${command_of[$p]+x}" ] && command -v "${command_of[$p]}" >/dev/null; then continue; fi
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || want+=("$p")
  done
done
[ ${#want[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${want[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${want[@]}"
