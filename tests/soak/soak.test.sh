#!/usr/bin/env bash
# A slice of the soak for every test run: 20 autoplay battles on the sanitizer build in five runs
# of four, one of them a campaign run, the others over levels from the first to the last and
# all three sides. No crash, no sanitizer report or leak, no stall, every battle ended by its
# popup, no state carried into the next battle.
set -uo pipefail
build="${1:-build/dev}"
exe="$build/vardemont"
if [ ! -x "$exe" ]; then echo "no program at $exe: skipped"; exit 77; fi
scripts/soak --battles 20 --per-run 4 --jobs 3 --levels 1,8,15,22 --bin "$exe" \
  --out "$build/soak-slice" --timeout 600
