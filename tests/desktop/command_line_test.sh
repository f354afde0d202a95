#!/usr/bin/env bash
# The desktop program: --help lists every option and exits 0; an unknown option or a bad
# value is an error (exit 2) naming it; with no display it says so and exits non-zero at
# once instead of running unseen; asked for the offscreen driver it runs, home on its first frame.
# Usage: command_line_test.sh PATH_TO_TILEWEND
set -uo pipefail
program=${1:?usage: command_line_test.sh PATH_TO_TILEWEND}
work=$(mktemp -d "${TMPDIR:-/tmp}/tw-desktop-cli-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

out=$("$program" --help 2>&1); rc=$?
[ $rc = 0 ] || fail "--help exited $rc"
for option in --frames --first-frame-stamp --no-ads --puzzle --help; do
  grep -q -- "$option" <<<"$out" || fail "--help does not list $option"
done

while IFS='|' read -r args want; do
  # shellcheck disable=SC2086
  out=$(SDL_VIDEODRIVER=offscreen timeout 20 "$program" $args 2>&1); rc=$?
  [ $rc = 2 ] || fail "'$args' exited $rc, not 2"
  grep -q -- "$want" <<<"$out" || fail "'$args' did not say '$want': $out"
done <<'CASES'
--bogus|unknown option: --bogus
--frames|--frames needs
--frames 0|--frames needs
--frames -3|--frames needs
--frames 12x|--frames needs
--no-ads --fullscreen|unknown option: --fullscreen
--puzzle|--puzzle needs a share code
--puzzle Bm18QBsEDlBDGMQm|--puzzle refused: bad check character
--puzzle Bm18QBsEDlBDGMQ|--puzzle refused: malformed code: a share code has 16 characters
CASES

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$program" 2>&1); rc=$?
[ $rc = 124 ] && fail "with no display the game ran until killed"
[ $rc != 0 ] || fail "with no display the game exited 0"
grep -q "no display" <<<"$out" || fail "with no display it did not say so: $out"

# The GL driver SDL loads is unloaded again at exit, so what it keeps cannot be traced to a
# library the leak suppressions name: a sanitizer build is not asked about leaks for this run.
out=$(SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  timeout 60 "$program" --frames 3 --no-ads 2>&1); rc=$?
[ $rc = 0 ] || fail "offscreen on purpose with --frames 3 exited $rc: $out"

# The game's first screen is built while the window's renderer starts, so the very first frame
# the window shows is the home screen (no empty loading frames before it).
out=$(SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  timeout 60 "$program" --frames 1 --first-frame-stamp --no-ads 2>&1); rc=$?
[ $rc = 0 ] || fail "--frames 1 --first-frame-stamp exited $rc: $out"
grep -q '^first-frame [0-9]' <<<"$out" || fail "the first frame did not show the home screen: $out"

# A good code (a board that is none of the levels) opens on the game screen as the window
# starts; the game logs it.
out=$(SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  timeout 60 "$program" --frames 3 --no-ads --puzzle Bm18QBsEDlBDGMQl 2>&1); rc=$?
[ $rc = 0 ] || fail "--puzzle with a good code exited $rc: $out"
grep -q 'puzzle: Bm18QBsEDlBDGMQl, 12 slides at best' <<<"$out" ||
  fail "--puzzle did not open the board: $out"

[ $failed = 0 ] && echo "desktop command line: all cases pass"
exit $failed
