#!/usr/bin/env bash
# Fails when a C++ file of ours tracked by git is not in the project's clang-format style.
# Usage: scripts/format-check.sh [--fix]   (--fix rewrites the files instead)
set -euo pipefail
cd "$(dirname "$0")/.."
# third_party/ holds other projects' files exactly as they ship them: never reformatted.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':(exclude)third_party/')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not in clang-format style (scripts/format-check.sh --fix rewrites them):\n' >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files in clang-format style"
