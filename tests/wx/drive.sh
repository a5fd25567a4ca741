#!/usr/bin/env bash
# Plays a user's steps on the windows of a display, in order:
#   wait:TITLE    waits (20 s at most) for a shown window with that title and activates it
#   type:TEXT     types the text into the focused control
#   key:KEYS      presses keys by their X names (Return, Escape, ctrl+a, Tab ...)
#   click:X,Y     clicks the left button at X,Y of the window waited for last, counted
#                 from its client area: a shot: picture holds the window manager's frame
#                 too (its title bar above), so its points lie that much lower here
#   move:X,Y      moves the pointer to X,Y of the whole display (as a screen: picture shows it)
#   button:N      clicks mouse button N (1 left, 3 right) where the pointer is
#   shot:PATH     writes a PNG of the window waited for last (the whole display before any)
#   screen:PATH   writes a PNG of the whole display (menus and lists that drop down are
#                 windows of their own)
#   size:W,H      moves the window waited for last to the screen's top-left corner (so that
#                 it stays on the screen) and resizes it to W x H pixels
#   sleep:SECS    waits
# DRIVE_TRACE=1 shows each command. When a step fails, Escape is pressed a few times (so that the windows left
# open end) and the status is 1.
set -u
[ -n "${DRIVE_TRACE:-}" ] && set -x
here=$(cd "$(dirname "$0")" && pwd)
window=
title=

fail() {
  echo "drive.sh: $*" >&2
  # Escape closes what is open (a box, then its dialog), so the program ends.
  for _ in 1 2 3; do
    xdotool key Escape 2>/dev/null
    sleep 0.3
  done
  exit 1
}

for step in "$@"; do
  kind=${step%%:*}
  arg=${step#*:}
  case $kind in
    wait)
      # The newest such window: one just closed may not be unmapped yet. A
      # search can fail while another window goes away, so it is repeated.
      window=
      deadline=$((SECONDS + 20))
      while [ -z "$window" ] && [ $SECONDS -lt $deadline ]; do
        window=$(xdotool search --onlyvisible --name "^${arg}\$" 2>/dev/null | sort -n | tail -n1)
        [ -n "$window" ] || sleep 0.1
      done
      [ -n "$window" ] || fail "no window titled '$arg' appeared"
      title=$arg
      xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
      # Let the toolkit finish drawing and place the focus.
      sleep 0.5
      ;;
    type)
      xdotool type --delay 40 -- "$arg" || fail "could not type '$arg'"
      ;;
    key)
      xdotool key --delay 40 -- $arg || fail "could not press '$arg'"
      ;;
    shot)
      sleep 0.3
      "$here/screenshot.sh" "$arg" "$title" || fail "no screenshot $arg"
      ;;
    click)
      [ -n "$window" ] || fail "no window to click in"
      xdotool mousemove --window "$window" "${arg%%,*}" "${arg#*,}" click 1 || fail "could not click at $arg"
      ;;
    size)
      [ -n "$window" ] || fail "no window to resize"
      xdotool windowmove "$window" 0 0 && xdotool windowsize "$window" "${arg%%,*}" "${arg#*,}" ||
        fail "could not resize to $arg"
      ;;
    move)
      xdotool mousemove --sync "${arg%%,*}" "${arg#*,}" || fail "could not move to $arg"
      ;;
    button)
      xdotool click "$arg" || fail "could not click button $arg"
      ;;
    screen)
      sleep 0.3
      "$here/screenshot.sh" "$arg" || fail "no screenshot $arg"
      ;;
    sleep)
      sleep "$arg"
      ;;
    *)
      fail "unknown step '$step'"
      ;;
  esac
done
