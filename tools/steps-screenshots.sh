#!/usr/bin/env bash
# The README's pictures of the steps window, one in each mode for
# "Deikstra", drawn on a virtual display with the system's fonts and style.
# Builds nothing: give it a build directory that holds
# tests/gui/steps_screenshots.
#   tools/steps-screenshots.sh BUILD_DIR [OUT_DIR]   (OUT_DIR: docs/)
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 BUILD_DIR [OUT_DIR]" >&2
    exit 2
fi
binary="$1/tests/gui/steps_screenshots"
out=$(realpath -m "${2:-$(dirname "$0")/../docs}")
if [ ! -x "$binary" ]; then
    echo "$0: no program at $binary (build it first)" >&2
    exit 1
fi
command -v xvfb-run > /dev/null || { echo "$0: xvfb-run is missing" >&2; exit 1; }
mkdir -p "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" "$out"
echo "$out/steps-scan.png"
echo "$out/steps-textbook.png"
