#!/usr/bin/env bash
# The program's command line on the headless backend: runs, taps, logs, refuses bad input.
set -uo pipefail
build="${1:-build/dev}"
exe="$build/vardemont"
if [ ! -x "$exe" ]; then echo "no program at $exe: skipped"; exit 77; fi
out="$build/platform-cli-test"  # tests/app/cli.test.sh uses cli-test
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*"; exit 1; }

"$exe" --headless --frames 5 --seed 42 --tap 512,384@1 --log "$out/log.txt" --store-dir "$out/stores" ||
  fail "a headless run with a tap did not end cleanly"
grep -q "random seed 42" "$out/log.txt" || fail "--log did not get the start line with the seed"

"$exe" --frames nope >/dev/null 2>&1
[ $? -eq 2 ] || fail "a bad --frames value must exit with 2"
"$exe" --tap 1,2 >/dev/null 2>&1
[ $? -eq 2 ] || fail "a --tap without a frame must exit with 2"
"$exe" --help | grep -q -- "--headless" || fail "--help does not list the options"

echo "ok"
