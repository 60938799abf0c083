#!/usr/bin/env bash
# The page bridge, local stores and input of the browser build in headless chromium.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${VARDEMONT_WEB_BUILD:-$here/../../build/web}"
if ! command -v chromium >/dev/null 2>&1; then echo "chromium not installed: skipped"; exit 77; fi
if [ ! -f "$build/bridge_probe.wasm" ]; then echo "no bridge probe at $build: skipped"; exit 77; fi
if [ ! -d "$here/node_modules/playwright-core" ]; then echo "playwright-core not installed: skipped"; exit 77; fi
exec node "$here/bridge_test.mjs" "$build" "$here/portal-page.html"
