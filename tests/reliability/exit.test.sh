#!/usr/bin/env bash
# The program itself over damaged files: its own files stop it with a clear message on
# standard error and exit code 1 (never an abort), a damaged sound pack leaves it playing silent,
# a damaged store is kept aside and it plays on.
# The whole table of damaged inputs is BadInputTest.cpp; this checks what the program makes of it.
set -uo pipefail
build="${1:?build folder}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$build/exit-test"
rm -rf "$work"; mkdir -p "$work"
pass=0 fail=0
check() { if eval "$2"; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: $1"; fi; }

# An installed layout (bin/ and share/vardemont/assets) of hard links, so that a row can replace
# one file without touching the shipped ones.
install() {
  local prefix="$work/$1"
  mkdir -p "$prefix/bin" "$prefix/share/vardemont"
  ln "$build/vardemont" "$prefix/bin/vardemont" 2>/dev/null || cp "$build/vardemont" "$prefix/bin/vardemont"
  cp -al "$root/assets" "$prefix/share/vardemont/assets" 2>/dev/null || cp -a "$root/assets" "$prefix/share/vardemont/assets"
  echo "$prefix"
}

# Runs a row's program; its exit code, standard error and log stay in the row's folder.
play() {
  local prefix="$1"
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null timeout 300 "$prefix/bin/vardemont" --headless --frames 1500 \
    --seed 4 --store-dir "$prefix/store" --log "$prefix/log.txt" 2>"$prefix/stderr.txt" >/dev/null
  echo $? >"$prefix/rc"
}

font="$(install font)"
rm "$font/share/vardemont/assets/fonts/LinLibertine_RZ.otf"
head -c 50000 "$root/assets/fonts/LinLibertine_RZ.otf" >"$font/share/vardemont/assets/fonts/LinLibertine_RZ.otf"

sound="$(install sound)"
# The pack's first sound replaced by an Ogg Vorbis stream that makes the decoder free wild pointers.
/usr/bin/python3 - "$root/assets/dep/snd/sound.pack" "$root/tests/reliability/fixtures/damaged_tone.ogg" \
  "$sound/pack" <<'EOF'
import struct, sys
pack, damaged, out = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), sys.argv[3]
count, at, entries = struct.unpack_from("<I", pack, 8)[0], 12, []
for _ in range(count):
    n = struct.unpack_from("<H", pack, at)[0]
    name = pack[at + 2:at + 2 + n]
    offset, size = struct.unpack_from("<II", pack, at + 2 + n)
    entries.append((name, pack[offset:offset + size]))
    at += 2 + n + 8
entries[0] = (entries[0][0], damaged)
table = 12 + sum(2 + len(n) + 8 for n, _ in entries)
head, body, offset = pack[:8] + struct.pack("<I", len(entries)), b"", table
for n, d in entries:
    head += struct.pack("<H", len(n)) + n + struct.pack("<II", offset, len(d))
    offset += len(d)
    body += d
open(out, "wb").write(head + body)
EOF
rm "$sound/share/vardemont/assets/dep/snd/sound.pack"
mv "$sound/pack" "$sound/share/vardemont/assets/dep/snd/sound.pack"

# No sound pack at all: a whole battle is played, silent.
silent="$(install silent)"
rm "$silent/share/vardemont/assets/dep/snd/sound.pack"

store="$(install store)"
mkdir -p "$store/store"
printf '{"cookie": {"key_AssetSlot1": {"coins": 12' >"$store/store/Vardemont.json"

for row in "$font" "$sound" "$store"; do play "$row" & done
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null timeout 600 "$silent/bin/vardemont" --headless --autoplay 1 --level 1 \
  --seed 4 --store-dir "$silent/store" --log "$silent/log.txt" 2>"$silent/stderr.txt" >"$silent/stdout.txt"
echo $? >"$silent/rc"
wait

for row in "$font" "$sound" "$silent" "$store"; do
  name="$(basename "$row")"
  check "$name: no sanitizer report or abort" '! grep -q -E "Sanitizer|free\(\)|Aborted|runtime error" "$row/stderr.txt"'
done
check "font: exit code 1" '[ "$(cat "$font/rc")" = 1 ]'
check "font: the reason on standard error" \
  'grep -q "^vardemont: the game.s files cannot be loaded: the font LinLibertine_RZ.otf is missing or not a font" "$font/stderr.txt"'
check "font: the log names the damaged file" \
  'grep -q "ShippedFiles: fonts/LinLibertine_RZ.otf is damaged or not the file this game shipped" "$font/log.txt"'
# The sounds are not among the files the game needs: it runs silent.
check "sound: exit code 0" '[ "$(cat "$sound/rc")" = 0 ]'
check "sound: the log names the damaged file and why" \
  'grep -q "ShippedFiles: dep/snd/sound.pack is damaged or not the file this game shipped" "$sound/log.txt"'
check "sound: the log says the game runs silent" \
  'grep -q "the sound library dep/snd/sound.pack did not load; the game runs silent" "$sound/log.txt"'
check "sound: the main menu came up" 'grep -q "^start UI$" "$sound/log.txt"'
check "silent: exit code 0" '[ "$(cat "$silent/rc")" = 0 ]'
check "silent: the log names the missing file" 'grep -q "cannot read dep/snd/sound.pack" "$silent/log.txt"'
check "silent: the battle was played to its end" 'grep -q "\"summary\".*\"battles\":1" "$silent/stdout.txt"'
check "store: exit code 0" '[ "$(cat "$store/rc")" = 0 ]'
check "store: the damaged save is kept aside" \
  '[ "$(cat "$store"/store/Vardemont.json.corrupt-* 2>/dev/null)" = "{\"cookie\": {\"key_AssetSlot1\": {\"coins\": 12" ]'
check "store: the log says so" 'grep -q "Vardemont.json is damaged (not JSON); kept as" "$store/log.txt"'
check "store: the main menu came up" 'grep -q "^start UI$" "$store/log.txt"'
echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
