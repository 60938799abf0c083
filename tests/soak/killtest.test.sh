#!/usr/bin/env bash
# A slice of the kill test for every test run: the game killed 6 times at random moments of
# autoplays that save, three of them campaign runs; every store loads after each kill and no
# completed save is lost.
set -uo pipefail
build="${1:-build/dev}"
exe="$build/vardemont"
if [ ! -x "$exe" ]; then echo "no program at $exe: skipped"; exit 77; fi
# The sanitizer build starts slower than the release: later kills reach the battles' saves.
scripts/killtest --kills 6 --jobs 3 --max-delay 8 --most-battles 1 --bin "$exe" --out "$build/killtest-slice"
