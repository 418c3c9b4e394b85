#!/usr/bin/env bash
# Installs what is needed, builds, installs the programs into the program
# folder and starts the launcher. On a fresh data folder the launcher hands
# over to setup first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
prefix=${DOLKA_PREFIX:-/opt/dolka53}
cmake --install "${DOLKA_BUILD:-build}" --prefix "$prefix" >/dev/null
launcher="$prefix/bin/ドルカ53"
if [ ! -x "$launcher" ]; then
  echo "The launcher is not built yet; programs installed in $prefix/bin." >&2
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$launcher"
fi
exec "$launcher"
