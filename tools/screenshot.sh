#!/usr/bin/env bash
# Screenshot of the main window on a virtual display, to check the layout
# by eye. Builds nothing: give it a build directory that holds shell/Velorn.
#   tools/screenshot.sh BUILD_DIR OUT.png
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR OUT.png" >&2
    exit 2
fi
build_dir=$1
out=$(realpath -m "$2")
binary="$build_dir/shell/Velorn"
if [ ! -x "$binary" ]; then
    echo "$0: no program at $binary (build it first)" >&2
    exit 1
fi
for tool in xvfb-run import; do
    command -v "$tool" > /dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done

# Inside the virtual display: start the program, let it draw, grab the
# whole screen, end the program.
export VELORN_BINARY=$(realpath "$binary") VELORN_SHOT=$out
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    unset QT_QPA_PLATFORM
    "$VELORN_BINARY" &
    pid=$!
    sleep 2
    status=0
    import -window root "$VELORN_SHOT" || status=$?
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    exit $status
'
echo "$out"
