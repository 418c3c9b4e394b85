#!/usr/bin/env bash
# Configures and builds into ./build (or $DOLKA_BUILD): everything, or only
# the targets given as arguments (`bash scripts/build.sh installed` builds
# just what the install step needs).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DOLKA_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${DOLKA_BUILD_TYPE:-RelWithDebInfo} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j"${DOLKA_JOBS:-$(nproc)}" "${targets[@]}"
