#!/usr/bin/env bash
# The platform services in headless chromium: sound channels, the sound library and web loads.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${VARDEMONT_WEB_BUILD:-$here/../../build/web}"
if ! command -v chromium >/dev/null 2>&1; then echo "chromium not installed: skipped"; exit 77; fi
if [ ! -f "$build/services_probe.wasm" ]; then echo "no services probe at $build: skipped"; exit 77; fi
if [ ! -d "$here/node_modules/playwright-core" ]; then echo "playwright-core not installed: skipped"; exit 77; fi
exec node "$here/services_test.mjs" "$build" "$here/../platform/fixtures"
