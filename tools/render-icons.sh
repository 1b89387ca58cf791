#!/usr/bin/env bash
# Renders the raster sizes of the program icon from shell/icons/velorn.svg
# (the window icon is built in from these, and they go to the hicolor theme
# beside the SVG). Needs rsvg-convert (Debian: librsvg2-bin).
#   tools/render-icons.sh
set -euo pipefail
dir=$(cd "$(dirname "$0")/../shell/icons" && pwd)
command -v rsvg-convert > /dev/null || { echo "$0: rsvg-convert is missing" >&2; exit 1; }
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$dir/velorn.svg" -o "$dir/velorn-$size.png"
done
ls "$dir"
