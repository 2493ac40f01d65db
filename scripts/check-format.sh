#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says, and
# names each one that is not; with --fix, formats them all in place instead.
# clang-format 14 is the formatter: another version may lay lines out
# otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ostrakon_require_packages clang-format-14

mode=check
case "${1:-}" in
    "") ;;
    --fix) mode=fix ;;
    *)
        echo "usage: $0 [--fix]" >&2
        exit 2
        ;;
esac

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [[ $mode == fix ]]; then
    clang-format-14 -i --style=file "${files[@]}"
else
    clang-format-14 --dry-run -Werror --style=file "${files[@]}"
fi
