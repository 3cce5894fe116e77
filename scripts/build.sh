#!/usr/bin/env bash
# Configures and builds the game, the baker, the baked resources/ and the tests.
# Usage: scripts/build.sh [build dir] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# Compiler-cache hits do not depend on where the checkout lies.
export CCACHE_BASEDIR="$root"
shift || true
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j2
