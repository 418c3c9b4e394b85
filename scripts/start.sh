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

# A value of the system's registry (section Dolka53), "" when absent.
registry_value() {
  local root=${DOLKA_SETTINGS_ROOT:-${XDG_CONFIG_HOME:-$HOME/.config}/dolka53/registry}
  grep -i -m1 "^$1=" "$root/ktw/dolka53.conf" 2>/dev/null | cut -d= -f2-
}

run_launcher() {
  local fresh=0 waited=0
  [ -n "$(registry_value AppPrgPath)" ] || fresh=1
  "$launcher" || true
  if ((fresh)); then
    # The first start handed over to setup, which records the program
    # folder when it is done: wait for it, then start the launcher again.
    while [ -z "$(registry_value AppPrgPath)" ] && ! running setup && ((waited < 20)); do
      sleep 0.5
      waited=$((waited + 1))
    done
    while running setup; do sleep 0.5; done
    if [ -n "$(registry_value AppPrgPath)" ]; then "$launcher" || true; fi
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
    bash -c "$(declare -f running registry_value run_launcher); run_launcher"
fi
run_launcher
