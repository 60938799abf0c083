#!/usr/bin/env bash
# The battle art's drawing modules: every picture the battle asks for, steady unit feet, no clipped
# figure, nested names in the right atlas order, a units page that fits, same bytes every run.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
py=/usr/bin/python3
if ! "$py" -c "import cairo, numpy, PIL" >/dev/null 2>&1; then
  echo "python3-cairo, python3-numpy or python3-pil missing: skipped"; exit 77
fi
exec "$py" "$here/battle_art_check.py"
