#!/usr/bin/env bash
# Installs what is needed, builds, installs the programs into the program
# folder and starts the launcher. On a fresh data folder the launcher hands
# over to setup first; once setup has finished, the launcher is started again
# and reaches the menu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
prefix=${DOLKA_PREFIX:-/opt/dolka53}
cmake --install "${DOLKA_BUILD:-build}" --prefix "$prefix" >/dev/null
programs="$prefix/bin"
launcher="$programs/ドルカ53"

running() { pgrep -f "^$programs/$1" >/dev/null 2>&1; }

run_launcher() {
  "$launcher" || true
  # A first start hands over to setup and ends: wait for setup to finish,
  # then start the launcher once more.
  local tries=0
  while ! running setup && ((tries < 6)); do sleep 0.5; tries=$((tries + 1)); done
  if running setup; then
    while running setup; do sleep 0.5; done
    "$launcher" || true
  fi
  # The launcher hands over to the menu: stay while the system runs.
  sleep 1
  while running ""; do sleep 1; done
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop: run on a virtual screen of an office monitor's size.
  # xvfb-run is a /bin/sh script, which drops exported bash functions, so the
  # functions travel as the text of the command itself.
  export launcher programs
  exec xvfb-run -a -s "-screen 0 1920x1080x24" \
    bash -c "$(declare -f running run_launcher); run_launcher"
fi
run_launcher
