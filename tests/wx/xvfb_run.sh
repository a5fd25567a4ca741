#!/usr/bin/env bash
# Runs a window test on a virtual X display of its own, with a window manager
# so that windows take the focus as on a desktop.
#
#   xvfb_run.sh [--no-wm] PROGRAM [ARGS...]
#
# The program sees DISPLAY and ORBISECT_X_TOOLS (the folder of the helper
# scripts: screenshot.sh, and what drives windows with xdotool). The exit
# status is the program's; 77 (skipped) when a tool the window tests need is
# not installed (scripts/install-deps.sh installs them all).
set -u

use_wm=1
if [ "${1:-}" = "--no-wm" ]; then
  use_wm=0
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--no-wm] PROGRAM [ARGS...]" >&2
  exit 2
fi

needed=(Xvfb xdotool import)
[ $use_wm -eq 1 ] && needed+=(openbox)
for tool in "${needed[@]}"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: '$tool' is not installed; scripts/install-deps.sh installs the window-test tools"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orbisect-xvfb.XXXXXX")
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  if grep -q '^[0-9]' "$work/display" 2>/dev/null; then break; fi
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
number=$(head -n1 "$work/display" 2>/dev/null | tr -dc '0-9')
if [ -z "$number" ]; then
  echo "the virtual display did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"

if [ $use_wm -eq 1 ]; then
  # A configuration of our own, so that nothing of the user's desktop applies.
  mkdir -p "$work/config/openbox"
  XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  # The manager is up when it has named itself on the root window.
  for _ in $(seq 50); do
    if xdotool search --maxdepth 1 --class Openbox >/dev/null 2>&1 ||
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      break
    fi
    sleep 0.1
  done
fi

# GTK on a bare display: X11, no accessibility bus, the default theme.
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_THEME=Adwaita
export ORBISECT_X_TOOLS
ORBISECT_X_TOOLS=$(cd "$(dirname "$0")" && pwd)
"$@"
