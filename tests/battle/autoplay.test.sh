#!/usr/bin/env bash
# A short autoplay over the first, two middle and the last level for every side: each run must
# end every battle with its popup and exit 0 (no stall, no crash, no sanitizer report).
set -uo pipefail
build="${1:-build/dev}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
if [ ! -x "$build/vardemont" ]; then echo "no program at $build/vardemont: skipped"; exit 77; fi
export ASAN_OPTIONS=detect_leaks=0
out="$build/autoplay-test"
rm -rf "$out"
"$root/scripts/autoplay-matrix" --jobs 3 --build "$build" 2 "$out" 1 8 15 22
