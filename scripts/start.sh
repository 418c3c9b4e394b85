#!/usr/bin/env bash
# Installs what is needed, builds the programs (only what is installed, no
# tests), installs them into the program folder and starts the launcher. On a
# fresh data folder the launcher hands over to setup first; once setup has
# finished, the launcher is started again and reaches the menu.
#
# Without a desktop (no DISPLAY, no WAYLAND_DISPLAY) the system runs on a
# virtual screen with a window manager, which a VNC viewer reaches on this
# machine's loopback address only (x11vnc). The viewer's password is made
# once, kept in a file only its owner can read, and printed at each start;
# `--new-password` makes a new one. From another machine:
# ssh -L 5900:127.0.0.1:<port> <this machine>, then point the viewer at
# localhost:5900. The screen stays up while this command runs: whenever the
# system ends (menu exit, repair, hand-over to backup or setup) the launcher
# is started again. Ctrl+C (or a signal) stops everything it started.
set -euo pipefail
cd "$(dirname "$0")/.."

new_password=0
for arg in "$@"; do
  case $arg in
    --new-password) new_password=1 ;;
    *)
      echo "使い方: bash scripts/start.sh [--new-password]" >&2
      echo "  --new-password  VNC のパスワードを新しく作ります。" >&2
      exit 2
      ;;
  esac
done

# ---- stopping what this command started ----

build_pid="" screen_dir="" xvfb_pid="" vnc_pid="" wm_pid=""

# The processes started on the virtual screen: every one carries the
# screen's cookie file, unique to this run, in its environment.
screen_processes() {
  [ -n "$screen_dir" ] || return 0
  local entry pid
  for entry in /proc/[0-9]*; do
    pid=${entry#/proc/}
    [ "$pid" != "$$" ] || continue
    grep -qzx "XAUTHORITY=$screen_dir/Xauthority" "$entry/environ" 2>/dev/null && echo "$pid"
  done
  return 0
}

# Waits up to 5 seconds for the processes to end.
wait_gone() {
  local _ pid alive
  for _ in $(seq 50); do
    alive=0
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    ((alive)) || return 0
    sleep 0.1
  done
  return 1
}

stop_all() {
  trap - EXIT INT TERM HUP
  [ -z "$build_pid" ] || kill -TERM -- "-$build_pid" 2>/dev/null || true
  if [ -n "$screen_dir" ]; then
    # The system's programs first, then the window manager, the VNC server
    # and the screen; whatever does not end in time is killed.
    local own=" $xvfb_pid $vnc_pid $wm_pid " started=() pid
    for pid in $(screen_processes); do
      [[ $own == *" $pid "* ]] || started+=("$pid")
    done
    if ((${#started[@]})); then
      kill -TERM "${started[@]}" 2>/dev/null || true
      wait_gone "${started[@]}" || kill -KILL "${started[@]}" 2>/dev/null || true
    fi
    for pid in $wm_pid $vnc_pid $xvfb_pid; do kill -TERM "$pid" 2>/dev/null || true; done
    # shellcheck disable=SC2086
    wait_gone $wm_pid $vnc_pid $xvfb_pid || kill -KILL $wm_pid $vnc_pid $xvfb_pid 2>/dev/null || true
    wait 2>/dev/null || true
    local left
    left=$(screen_processes)
    # shellcheck disable=SC2086
    [ -z "$left" ] || kill -KILL $left 2>/dev/null || true
    rm -rf "$screen_dir"
  fi
}
trap stop_all EXIT
trap 'exit 130' INT TERM HUP

# ---- installing and building ----

bash scripts/install-deps.sh

# The build's own output (compiler warnings included) goes to a log file;
# the terminal shows the steps done of all.
build_programs() {
  local build=${DOLKA_BUILD:-build}
  mkdir -p "$build"
  local log
  log="$(cd "$build" && pwd)/start-build.log"
  echo "プログラムをビルドしています（ビルドの記録: $log）"
  setsid bash scripts/build.sh installed >"$log" 2>&1 &
  build_pid=$!
  local step="" shown="" tenth="" done_steps all
  while kill -0 "$build_pid" 2>/dev/null; do
    step=$(grep -ao '^\[[0-9]*/[0-9]*\]' "$log" | tail -n1 || true)
    if [ -n "$step" ] && [ "$step" != "$shown" ]; then
      shown=$step
      done_steps=${step#[}; done_steps=${done_steps%/*}
      all=${step#*/}; all=${all%]}
      if [ -t 1 ]; then
        printf '\r  %s / %s' "$done_steps" "$all"
      elif [ "$((done_steps * 10 / all))" != "$tenth" ]; then
        tenth=$((done_steps * 10 / all))
        echo "  $done_steps / $all"
      fi
    fi
    sleep 1
  done
  if ! wait "$build_pid"; then
    build_pid=""
    [ ! -t 1 ] || echo
    echo "ビルドに失敗しました。記録の終わり（全体は $log）:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
  build_pid=""
  [ ! -t 1 ] || echo
  echo "ビルドが終わりました。"
}
build_programs

prefix=${DOLKA_PREFIX:-/opt/dolka53}
cmake --install "${DOLKA_BUILD:-build}" --prefix "$prefix" >/dev/null
programs="$prefix/bin"
launcher="$programs/ドルカ53"
programs_pattern="^$(printf '%s' "$programs/" | sed 's/[][\.*^$+?(){}|]/\\&/g')"

# A value of the system's registry (section Dolka53), "" when absent.
registry_value() {
  local root=${DOLKA_SETTINGS_ROOT:-${XDG_CONFIG_HOME:-$HOME/.config}/dolka53/registry}
  grep -i -m1 "^$1=" "$root/ktw/dolka53.conf" 2>/dev/null | cut -d= -f2-
}

# The ids of the system's programs this user runs (on the virtual screen:
# only those started there); another user's programs from the same folder
# are theirs to wait for.
system_processes() {
  local pid
  # In a locale that is not UTF-8 (no LANG at all, or one naming a locale
  # this machine lacks) pgrep shows a command line's non-ASCII bytes as "?",
  # and a Japanese program folder would never match: the system would be
  # taken as ended and the launcher started again every second.
  for pid in $(LC_ALL=C.UTF-8 pgrep -u "$(id -u)" -f "$programs_pattern$1" 2>/dev/null || true); do
    if [ -z "$screen_dir" ] ||
      grep -qzx "XAUTHORITY=$screen_dir/Xauthority" "/proc/$pid/environ" 2>/dev/null; then
      echo "$pid"
    fi
  done
}
running() { [ -n "$(system_processes "${1:-}")" ]; }

# Runs a program and waits for it; a signal to this command still stops at once.
run_waiting() {
  "$@" &
  wait $! || true
}

# On a desktop: the launcher once, then as long as the system runs.
run_launcher() {
  local fresh=0 waited=0
  [ -n "$(registry_value AppPrgPath)" ] || fresh=1
  run_waiting "$launcher"
  if ((fresh)); then
    # The first start handed over to setup, which records the program
    # folder when it is done: wait for it, then start the launcher again.
    while [ -z "$(registry_value AppPrgPath)" ] && ! running setup && ((waited < 20)); do
      sleep 0.5
      waited=$((waited + 1))
    done
    while running setup; do sleep 0.5; done
    if [ -n "$(registry_value AppPrgPath)" ]; then run_waiting "$launcher"; fi
  fi
  # The launcher hands over to the menu: stay while the system runs.
  sleep 1
  while running; do sleep 1; done
}

# ---- the virtual screen, for a machine without a desktop ----

# Waits up to 10 seconds for a condition.
wait_for() {
  local _
  for _ in $(seq 100); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The viewer's password: eight random characters (48 bits; VNC reads no
# more), made once and kept in a file only its owner reads.
vnc_password() {
  local file=${XDG_CONFIG_HOME:-$HOME/.config}/dolka53/vnc-password
  if ((new_password)) || [ ! -f "$file" ] || [ -L "$file" ] || [ ! -s "$file" ]; then
    (
      umask 077
      mkdir -p "$(dirname "$file")"
      head -c 6 /dev/urandom | base64 | tr '+/' 'xy' >"$file.new"
      mv -f "$file.new" "$file"
    )
  fi
  chmod 600 "$file"
  head -n1 "$file"
}

screen_failed() {
  echo "$1" >&2
  cat "$2" >&2
  exit 1
}

start_virtual_screen() {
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
  wait_for "[ -s '$screen_dir/display' ]" ||
    screen_failed "仮想画面を起動できませんでした。" "$screen_dir/xvfb.log"
  display=$(head -n1 "$screen_dir/display")
  xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
  # The screen takes clients once it answers one.
  wait_for "xprop -root >/dev/null 2>&1" ||
    screen_failed "仮想画面を起動できませんでした。" "$screen_dir/xvfb.log"

  start_window_manager

  local password
  password=$(vnc_password)
  (umask 077 && printf '%s\n' "$password" >"$screen_dir/vncpass")
  # x11vnc deletes its copy of the password once read.
  x11vnc -display "$DISPLAY" -auth "$XAUTHORITY" -localhost -noipv6 -forever -shared \
    -passwdfile "rm:$screen_dir/vncpass" -autoport 5900 -flag "$screen_dir/port" -nopw -quiet \
    >"$screen_dir/x11vnc.log" 2>&1 &
  vnc_pid=$!
  wait_for "grep -q '^PORT=' '$screen_dir/port' 2>/dev/null" ||
    screen_failed "VNC サーバーを起動できませんでした。" "$screen_dir/x11vnc.log"
  local port
  port=$(sed -n 's/^PORT=//p' "$screen_dir/port" | head -n1)
  wait_for free_media_keys ||
    echo "仮想画面のキーボードに空きを作れませんでした。VNC ビューアから日本語を続けて入力すると、文字が抜けることがあります。" >&2
  echo "デスクトップがないため、ドルカ53 は仮想画面 $DISPLAY で動きます。"
  echo "VNC ビューアで 127.0.0.1:$port に接続してください（この機械からのみ）。"
  echo "VNC パスワード: $password"
  echo "別の機械からは: ssh -L 5900:127.0.0.1:$port <この機械> のあと localhost:5900 に接続します。"
  echo "止めるには Ctrl+C を押します。"
}

# A character the virtual keyboard lacks (every kanji and kana a viewer's
# input method commits) is typed by the VNC server through a free key it
# binds to the character; it frees them only after five quiet minutes. The
# virtual keyboard has some twenty free keys: past those, further characters
# were dropped without a sign. The media keys (volume, mail, browser...),
# which no viewer needs here, are freed for it; should a viewer send one,
# the server binds it like any other missing key. The server must be up:
# before it runs, the virtual keyboard keeps its keys whatever it is told.
media_keys() {
  xmodmap -pke 2>/dev/null | awk '
    $1 == "keycode" && NF > 3 {
      only_media = 1
      for (i = 4; i <= NF; i++) if ($i !~ /^(XF86|NoSymbol$)/) only_media = 0
      if (only_media) print $2
    }'
}
free_media_keys() {
  local keys
  keys=$(media_keys)
  [ -n "$keys" ] || return 0
  # shellcheck disable=SC2086
  printf 'keycode %s =\n' $keys | xmodmap - 2>/dev/null || true
  [ -z "$(media_keys)" ]
}

# The window manager started last runs and has taken the screen.
manager_took_screen() {
  kill -0 "$wm_pid" 2>/dev/null && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Title bars, focus for a window that opens, minimise and restore.
# A manager that ends before it took the screen is started once more.
start_window_manager() {
  local _
  for _ in 1 2; do
    openbox --sm-disable >>"$screen_dir/openbox.log" 2>&1 &
    wm_pid=$!
    wait_for "manager_took_screen || ! kill -0 $wm_pid 2>/dev/null" || true
    manager_took_screen && return 0
    kill "$wm_pid" 2>/dev/null || true
  done
  screen_failed "ウィンドウマネージャーを起動できませんでした。" "$screen_dir/openbox.log"
}

# While the screen is up the system is started again whenever it ends; the
# window manager comes back should it end.
run_on_virtual_screen() {
  while true; do
    run_waiting "$launcher"
    sleep 1
    while running; do
      kill -0 "$xvfb_pid" 2>/dev/null || screen_failed "仮想画面が終了しました。" "$screen_dir/xvfb.log"
      kill -0 "$vnc_pid" 2>/dev/null || screen_failed "VNC サーバーが終了しました。" "$screen_dir/x11vnc.log"
      kill -0 "$wm_pid" 2>/dev/null || start_window_manager
      sleep 1
    done
    echo "ドルカ53 が終了しました。ランチャーを起動し直します（止めるには Ctrl+C）。"
  done
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  start_virtual_screen
  run_on_virtual_screen
else
  run_launcher
fi
