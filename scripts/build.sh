#!/usr/bin/env bash
# Configures and builds into ./build (or $DOLKA_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DOLKA_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${DOLKA_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"${DOLKA_JOBS:-$(nproc)}"
