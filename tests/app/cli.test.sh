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
for opt in --headless --offscreen --frames --step --screenshot --shot --tap --resize --seed --store-dir --log; do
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

# The runs that draw keep their stores here rather than in the user's data folder, which the
# runs of other checkouts on this machine share.
stores="$out/stores"
rm -rf "$stores"
rm -f "$out/shot.png" "$out/last.png"
SDL_VIDEODRIVER=offscreen "$bin" --offscreen --step 0.016666 --frames 10 --store-dir "$stores" --shot 5:"$out/shot.png" \
  --screenshot "$out/last.png"; rc=$?
check "offscreen run exits 0" '[ $rc -eq 0 ]'
check "--shot writes a PNG" 'head -c 8 "$out/shot.png" 2>/dev/null | grep -q PNG'
check "--screenshot writes a PNG" 'head -c 8 "$out/last.png" 2>/dev/null | grep -q PNG'

# The campaign autoplay from a fresh store: a new game, one battle, its line with the level
# reached and the coins; a second run goes on in the same slot.
rm -rf "$out/campaign"
"$bin" --headless --autoplay 1 --side elf --seed 2 --store-dir "$out/campaign" >"$out/campaign1.txt" 2>/dev/null; rc=$?
check "a campaign autoplay exits 0" '[ $rc -eq 0 ]'
check "its battle line gives the level reached and the coins" \
  'grep -q "\"left\":\"Elf\"" "$out/campaign1.txt" && grep -q "\"level_reached\":" "$out/campaign1.txt" && grep -q "\"coins\":" "$out/campaign1.txt"'
check "the store holds the slot" 'grep -q "key_AssetSlot1" "$out/campaign/Vardemont.json" 2>/dev/null'
reached=$(sed -n 's/.*"level_reached":\([0-9]*\).*/\1/p' "$out/campaign1.txt" | head -1)
"$bin" --headless --autoplay 1 --side elf --seed 3 --store-dir "$out/campaign" >"$out/campaign2.txt" 2>/dev/null; rc=$?
check "a second campaign run exits 0" '[ $rc -eq 0 ]'
check "it fights the level the first one reached" 'grep -q "\"level\":${reached:-x}," "$out/campaign2.txt"'
check "it made no second slot" '! grep -q "key_AssetSlot2" "$out/campaign/Vardemont.json"'
"$bin" --headless --autoplay 1 --side dwarf 2>"$out/badside.txt"; rc=$?
check "an unknown side exits 2 with a reason" '[ $rc -eq 2 ] && grep -q "side" "$out/badside.txt"'

"$bin" --resize 600@3 2>"$out/badresize.txt"; rc=$?
check "a bad --resize exits 2 with a reason" '[ $rc -eq 2 ] && grep -q "WIDTHxHEIGHT" "$out/badresize.txt"'

# Once the menu is up, the window resized to a tall shape and back: each picture has the
# window's size and the game fitted into it, with bars above and below the tall one.
pngsize() { od -An -tu1 -j16 -N8 "$1" | awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}'; }
pixel() { convert "$1" -format "%[fx:int(255*(r+g+b)/3)]" -crop "1x1+$2+$3" info: 2>/dev/null; }
rm -f "$out/tall.png" "$out/back.png"
SDL_VIDEODRIVER=offscreen "$bin" --offscreen --step 0.016666 --frames 70 --store-dir "$stores" --resize 600x900@50 --shot 55:"$out/tall.png" \
  --resize 1024x768@60 --shot 65:"$out/back.png" >"$out/resize.txt" 2>&1; rc=$?
check "a run with resizes exits 0" '[ $rc -eq 0 ]'
check "the tall shot is 600x900" '[ "$(pngsize "$out/tall.png")" = 600x900 ]'
check "the shot after resizing back is 1024x768" '[ "$(pngsize "$out/back.png")" = 1024x768 ]'
if command -v convert >/dev/null 2>&1; then
  check "the tall window has a black bar above the game" '[ "$(pixel "$out/tall.png" 300 60)" -lt 8 ]'
  check "the tall window shows the game in its middle" '[ "$(pixel "$out/tall.png" 300 450)" -gt 8 ]'
  check "the window back at 1024x768 shows the game at its top" '[ "$(pixel "$out/back.png" 300 60)" -gt 8 ]'
fi

echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
