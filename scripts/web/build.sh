#!/usr/bin/env bash
# Builds the web version into build/web (index.html, rollover.js, rollover.wasm, rollover.data):
# installs the Debian packages it needs, builds or reuses the cached third-party libraries, then
# configures and builds the `web` preset. Used by `./play --web`, `./test` and CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh --web
scripts/web/deps.sh
cmake --preset web >/dev/null
cmake --build --preset web
