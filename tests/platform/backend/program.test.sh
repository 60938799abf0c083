#!/usr/bin/env bash
# The desktop program: a clear message and a non-zero exit without GL, and a screenshot of
# the last frame with --offscreen.
set -uo pipefail
build="${1:-build/dev}"
prog="$build/vardemont"
[ -x "$prog" ] || { echo "no program at $prog: skipped"; exit 77; }
export ASAN_OPTIONS=detect_leaks=0
out="$build/pictures"
mkdir -p "$out"

msg="$(SDL_VIDEODRIVER=dummy "$prog" --frames 1 2>&1)"
rc=$?
if [ "$rc" -eq 0 ]; then echo "FAIL: exit 0 without a GL context"; exit 1; fi
case "$msg" in
  *"a display is needed"*"--offscreen"*) ;;
  *) echo "FAIL: unclear message without GL: $msg"; exit 1 ;;
esac

rm -f "$out/program-last-frame.png"
SDL_VIDEODRIVER=offscreen "$prog" --offscreen --frames 5 --screenshot "$out/program-last-frame.png" --shot "2:$out/program-frame-2.png" || {
  echo "FAIL: offscreen run failed"; exit 1; }
for f in program-last-frame.png program-frame-2.png; do
  [ -s "$out/$f" ] || { echo "FAIL: no $f"; exit 1; }
  # PNG signature, then the IHDR size: 1024 x 768.
  head -c 8 "$out/$f" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$' || { echo "FAIL: $f is not a PNG"; exit 1; }
  size="$(od -An -tu1 -j16 -N8 "$out/$f" | tr -s ' ')"
  [ "$size" = " 0 0 4 0 0 0 3 0" ] || { echo "FAIL: $f is not 1024 x 768 ($size)"; exit 1; }
done
echo ok
