#!/usr/bin/env bash
# The browser build in headless chromium: the page loads and the game's frame appears.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
page="${VARDEMONT_WEB_BUILD:-$here/../../build/web}/page"
if ! command -v chromium >/dev/null 2>&1; then echo "chromium not installed: skipped"; exit 77; fi
if [ ! -f "$page/vardemont.wasm" ]; then echo "no browser build at $page: skipped"; exit 77; fi
if [ ! -d "$here/node_modules/playwright-core" ]; then echo "playwright-core not installed: skipped"; exit 77; fi
out="${1:-$here/../../build/dev}/web-test"
mkdir -p "$out"
exec node "$here/page_test.mjs" "$page" "$out"
