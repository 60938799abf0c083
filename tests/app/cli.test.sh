#!/usr/bin/env bash
# The game program's command line: help, refusals, the no-display message and pictures.
set -uo pipefail
build="${1:?build folder}"
bin="$build/vardemont"
out="$build/cli-test"
mkdir -p "$out"
pass=0 fail=0
check() { if eval "$2"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: $1"; fi; }

"$bin" --help >"$out/help.txt"; rc=$?
check "--help exits 0" '[ $rc -eq 0 ]'
for opt in --headless --offscreen --frames --step --screenshot --shot --tap --seed --store-dir --log; do
  check "--help lists $opt" 'grep -q -- "$opt" "$out/help.txt"'
done

"$bin" --frames nope 2>"$out/bad.txt"; rc=$?
check "a bad value exits 2 with a reason" '[ $rc -eq 2 ] && grep -q "frames" "$out/bad.txt"'

# No display at all: one clear line and a non-zero exit, never a crash.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 \
  "$bin" --frames 1 2>"$out/nodisplay.txt"; rc=$?
check "no display exits 1" '[ $rc -eq 1 ]'
check "no display says how to run headless" 'grep -q -- "--headless" "$out/nodisplay.txt"'

"$bin" --headless --frames 30 --step 0.015625; rc=$?
check "headless run of 30 frames exits 0" '[ $rc -eq 0 ]'

rm -f "$out/shot.png" "$out/last.png"
SDL_VIDEODRIVER=offscreen "$bin" --offscreen --step 0.016666 --frames 10 --shot 5:"$out/shot.png" \
  --screenshot "$out/last.png"; rc=$?
check "offscreen run exits 0" '[ $rc -eq 0 ]'
check "--shot writes a PNG" 'head -c 8 "$out/shot.png" 2>/dev/null | grep -q PNG'
check "--screenshot writes a PNG" 'head -c 8 "$out/last.png" 2>/dev/null | grep -q PNG'

echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
