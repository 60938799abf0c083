#!/usr/bin/env bash
# Regenerates the sound library (assets/dep/snd/sound.pack), the particle configuration "magic1"
# and the block bursts' particle pairs (data/particles/); the listening sheet goes to
# build/sound/listen/.
set -euo pipefail
cd "$(dirname "$0")/../.."
PY=/usr/bin/python3
"$PY" -c 'import numpy, PIL' || { echo "tools/sound: needs python3-numpy and python3-pil" >&2; exit 1; }
command -v oggenc >/dev/null || { echo "tools/sound: needs oggenc (vorbis-tools)" >&2; exit 1; }
"$PY" tools/sound/particles.py data/particles
"$PY" tools/sound/build.py assets/dep/snd/sound.pack build/sound
