#!/usr/bin/env bash
# Configures and builds. Without targets: everything (the game, the baker, the baked
# resources/, the tests and the benchmarks); with targets, only those and what they need.
# Usage: scripts/build.sh [build dir] [-Dcmake-option...] [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
# Compiler-cache hits do not depend on where the checkout lies.
export CCACHE_BASEDIR="$root"
shift || true
options=()
targets=()
for argument in "$@"; do
  case $argument in
  -*) options+=("$argument") ;;
  *) targets+=(--target "$argument") ;;
  esac
done
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build" -j2 "${targets[@]}"
