#!/usr/bin/env bash
# Screenshot of the main window on a virtual display, to check the layout
# by eye. Builds nothing: give it a build directory that holds shell/Velorn.
#   tools/screenshot.sh BUILD_DIR OUT.png [X,Y ...]
# Without points it grabs the whole screen. With points it clicks each one
# in turn (window coordinates, half a second apart) and grabs the window
# alone: `403,16 315,16` presses "Random", then "Floid".
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR OUT.png [X,Y ...]" >&2
    exit 2
fi
build_dir=$1
out=$(realpath -m "$2")
shift 2
binary="$build_dir/shell/Velorn"
if [ ! -x "$binary" ]; then
    echo "$0: no program at $binary (build it first)" >&2
    exit 1
fi
tools=(xvfb-run import)
[ $# -gt 0 ] && tools+=(xdotool)
for tool in "${tools[@]}"; do
    command -v "$tool" > /dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done

# Inside the virtual display: start the program, let it draw, click, grab,
# end the program.
export VELORN_BINARY=$(realpath "$binary") VELORN_SHOT=$out VELORN_CLICKS="$*"
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    unset QT_QPA_PLATFORM
    "$VELORN_BINARY" &
    pid=$!
    sleep 2
    status=0
    if [ -n "$VELORN_CLICKS" ]; then
        wid=$(xdotool search --name "^Velorn v1.0$" | head -n 1)
        for point in $VELORN_CLICKS; do
            xdotool mousemove --window "$wid" "${point%,*}" "${point#*,}" click 1
            sleep 0.5
        done
        sleep 0.5
        import -window "$wid" "$VELORN_SHOT" || status=$?
    else
        import -window root "$VELORN_SHOT" || status=$?
    fi
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    exit $status
'
echo "$out"
