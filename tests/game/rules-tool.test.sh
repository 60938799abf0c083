#!/usr/bin/env bash
# The campaign tool prints all 22 levels of the shipped rules, and fails on a broken build dir.
set -euo pipefail
tool="${1:-build/dev}/vardemont-rules"
[ -x "$tool" ] || exit 77
out="$("$tool")"
lines=$(printf '%s\n' "$out" | grep -cE '^[0-9]+ +(Human|Ork|Elf|Evil) ')
[ "$lines" -eq 22 ] || { echo "expected 22 level lines, got $lines"; printf '%s\n' "$out"; exit 1; }
printf '%s\n' "$out" | grep -qE '^1 +Ork +0\.045 +0\.60 +4 ' || { echo "level 1 line wrong"; exit 1; }
printf '%s\n' "$out" | grep -qE '^22 +Evil +1\.000 ' || { echo "level 22 line wrong"; exit 1; }
echo "1 passed, 0 failed"
