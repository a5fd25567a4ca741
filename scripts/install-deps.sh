#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only those that are missing, so a second run costs nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format git
  libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev libgtk-3-dev zlib1g-dev libminizip-dev libpng-dev
  # Printed pages as PDF files without a display, and pdftoppm to read them back.
  libcairo2-dev poppler-utils
  hershey-fonts-data
  # The window tests: a virtual display, a window manager, xdotool to type
  # and click, and screenshots (import from imagemagick, xwd from x11-apps).
  xvfb xauth openbox xdotool x11-apps x11-utils imagemagick
  locales
  # The benchmark and the comparisons with other tools: a reference Gerber
  # renderer, SVG rasterising, peak-memory measurement, the data generator.
  gerbv librsvg2-bin time python3
  # The fuzz harnesses of the readers: clang with libFuzzer.
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
