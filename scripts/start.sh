#!/usr/bin/env bash
# Installs what is needed, builds the programs (only what is installed, no
# tests), installs them into the program folder and starts the launcher. On a
# fresh data folder the launcher hands over to setup first; once setup has
# finished, the launcher is started again and reaches the menu.
#
# Without a desktop (no DISPLAY, no WAYLAND_DISPLAY) the system runs on a
# virtual screen, which a VNC viewer reaches on this machine's loopback
# address only (x11vnc), with a password printed once here and kept nowhere.
# From another machine: ssh -L 5900:127.0.0.1:<port> <this machine>, then
# point the viewer at localhost:5900.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh installed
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

# ---- the virtual screen, for a machine without a desktop ----

screen_dir="" xvfb_pid="" vnc_pid=""

stop_virtual_screen() {
  [ -z "$vnc_pid" ] || kill "$vnc_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$vnc_pid" ] || wait "$vnc_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || wait "$xvfb_pid" 2>/dev/null || true
  [ -z "$screen_dir" ] || rm -rf "$screen_dir"
}

# Waits up to 10 seconds for a condition.
wait_for() {
  local i
  for i in $(seq 100); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

start_virtual_screen() {
  trap stop_virtual_screen EXIT
  trap 'exit 130' INT TERM HUP
  screen_dir=$(mktemp -d "${TMPDIR:-/tmp}/dolka53-screen.XXXXXX")  # owner only

  # The screen takes only clients that hold its cookie. The server picks a
  # free display number itself and tells it; the cookie is then filed under it.
  export XAUTHORITY="$screen_dir/Xauthority"
  local cookie display
  cookie=$(mcookie)
  (umask 077 && : >"$XAUTHORITY")
  xauth -q -f "$XAUTHORITY" add ":0" . "$cookie"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -auth "$XAUTHORITY" \
    3>"$screen_dir/display" >"$screen_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if ! wait_for "[ -s '$screen_dir/display' ]"; then
    echo "仮想画面を起動できませんでした。" >&2
    cat "$screen_dir/xvfb.log" >&2
    exit 1
  fi
  display=$(head -n1 "$screen_dir/display")
  xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY

  # The viewer's password: eight random characters (48 bits; VNC reads no
  # more), handed over in a file that x11vnc deletes once read.
  local password
  password=$(head -c 6 /dev/urandom | base64 | tr '+/' 'xy')
  (umask 077 && printf '%s\n' "$password" >"$screen_dir/vncpass")
  x11vnc -display "$DISPLAY" -auth "$XAUTHORITY" -localhost -noipv6 -forever -shared \
    -passwdfile "rm:$screen_dir/vncpass" -autoport 5900 -flag "$screen_dir/port" -nopw -quiet \
    >"$screen_dir/x11vnc.log" 2>&1 &
  vnc_pid=$!
  if ! wait_for "grep -q '^PORT=' '$screen_dir/port' 2>/dev/null"; then
    echo "VNC サーバーを起動できませんでした。" >&2
    cat "$screen_dir/x11vnc.log" >&2
    exit 1
  fi
  local port
  port=$(sed -n 's/^PORT=//p' "$screen_dir/port" | head -n1)
  echo "デスクトップがないため、ドルカ53 は仮想画面 $DISPLAY で動きます。"
  echo "VNC ビューアで 127.0.0.1:$port に接続してください（この機械からのみ）。"
  echo "VNC パスワード: $password"
  echo "別の機械からは: ssh -L 5900:127.0.0.1:$port <この機械> のあと localhost:5900 に接続します。"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  start_virtual_screen
fi
run_launcher
