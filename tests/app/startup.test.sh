#!/usr/bin/env bash
# The desktop program through its whole start-up chain: preroll, atlases, rules, layout, the
# main menu, and the credits screen reached and left by taps through the real touch path.
set -uo pipefail
build="${1:?build folder}"
bin="$build/vardemont"
out="$build/startup-test"
rm -rf "$out"; mkdir -p "$out"
pass=0 fail=0
check() { if eval "$2"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: $1"; fi; }

SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$bin" --offscreen --step 0.016666 --frames 420 --seed 3 \
  --store-dir "$out/store" --log "$out/log.txt" --shot 2:"$out/preroll.png" --shot 140:"$out/menu.png" \
  --tap 510,468@150 --shot 260:"$out/credits.png" --tap 977,42@300 --shot 410:"$out/back.png"; rc=$?
check "the program exits 0" '[ $rc -eq 0 ]'
order=$(grep -n -E '^(system game_depositary Complete|!!!!|start UI)$' "$out/log.txt" | cut -d: -f2 | tr '\n' '|')
check "the chain runs in order: atlases complete, game start, main menu" '[ "$order" = "system game_depositary Complete|!!!!|start UI|" ]'
check "the main class starts the game once" '[ $(grep -c "^start UI$" "$out/log.txt") -eq 1 ]'
check "the rules are parsed (22 levels)" 'grep -q "parseLevels() 22" "$out/log.txt"'
for f in preroll menu credits back; do
  check "$f.png is written" 'head -c 8 "$out/$f.png" 2>/dev/null | grep -q PNG'
done
# The three screens differ: the preroll, the menu, the credits; and back is the menu again.
if command -v compare >/dev/null 2>&1; then
  diffpx() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
  check "the menu is not the preroll" '[ "$(diffpx "$out/menu.png" "$out/preroll.png")" -gt 100000 ]'
  check "the credits tap leaves the menu" '[ "$(diffpx "$out/menu.png" "$out/credits.png")" -gt 100000 ]'
  check "the close tap comes back to the menu" '[ "$(diffpx "$out/menu.png" "$out/back.png")" -lt 20000 ]'
fi
echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
