#!/usr/bin/env bash
# Every texture prefix the game asks for resolves to exactly its frames in the shipped atlases.
set -u
cd "$(dirname "$0")/../.."
PY=/usr/bin/python3
[ -x "$PY" ] || PY=$(command -v python3 || true)
if [ -z "$PY" ] || ! "$PY" -c 'import numpy, PIL' 2>/dev/null; then
  echo "python3 with numpy and PIL is missing: skipped"
  exit 77
fi
exec "$PY" tests/assets/atlas_prefixes.py "$PWD"
