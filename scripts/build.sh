#!/usr/bin/env bash
# Configures and builds into ./build (or $DOLKA_BUILD): everything, or only
# the targets given as arguments (`bash scripts/build.sh installed` builds
# just what the install step needs).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DOLKA_BUILD:-build}
launcher=()
# A compiler cache, where the machine has one, is shared by every checkout
# beside this one (paths are taken relative to the build folder).
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$(cd .. && pwd)" CCACHE_NOHASHDIR=true
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${DOLKA_BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j"${DOLKA_JOBS:-$(nproc)}" "${targets[@]}"
