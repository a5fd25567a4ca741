#!/usr/bin/env bash
# Writes a PNG picture of the display, or of the window whose title is NAME.
#   screenshot.sh OUT.png [NAME]
set -eu
out=$1
name=${2:-}
mkdir -p "$(dirname "$out")"
if [ -n "$name" ]; then
  id=$(xdotool search --onlyvisible --name "^${name}\$" | sort -n | tail -n1)
  # The frame of the window manager is the parent that holds the title.
  import -window "$id" -frame "$out"
else
  import -window root "$out"
fi
