#!/usr/bin/env bash
# Regenerates the game's atlases, the framework's library pictures and the review sheets.
set -euo pipefail
cd "$(dirname "$0")/../.."
PY=/usr/bin/python3
if ! "$PY" -c 'import cairo, PIL, numpy' 2>/dev/null; then
  echo "tools/art: $PY with python3-cairo, python3-pil and python3-numpy is needed" >&2
  exit 1
fi
exec "$PY" tools/art/make.py
