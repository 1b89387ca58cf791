#!/bin/bash
# Files that must be answered within bounds, through the command line: a
# file of one line of a gigabyte, /dev/zero, files of separators only.
# Each is refused with its reason, in memory no larger than the file plus
# 256 MB. The large file is made here and removed after.
#   reading_limits_test.sh VELORN [BYTES [check-memory|no-memory-check]]
# BYTES (default 1 GiB) is the size of the one-line file; sanitizer builds
# pass a smaller one and skip the memory check, which their own shadow
# memory would fail.
set -u
velorn=$(realpath "$1")
bytes=${2:-1073741824}
memory=${3:-check-memory}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }

# Runs Velorn with ARGS, leaving its exit status in $status, its standard
# error in $out/err and its peak resident memory in KB in $peak.
run() {
    /usr/bin/python3 - "$out" "$velorn" "$@" <<'EOF'
import resource, subprocess, sys
out, cmd = sys.argv[1], sys.argv[2:]
with open(out + "/err", "wb") as err:
    status = subprocess.call(cmd, stdout=subprocess.DEVNULL, stderr=err)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
open(out + "/status", "w").write("%d %d\n" % (status, peak))
EOF
    read -r status peak < "$out/status"
}

within() {  # within SIZE_BYTES WHAT
    [ "$memory" = check-memory ] || return 0
    local bound=$(( ($1 + (256 << 20)) / 1024 ))
    [ "$peak" -le "$bound" ] || fail "$2: peak memory ${peak} KB, more than the file and 256 MB (${bound} KB)"
}

# One line of "1," repeated: every field a weight, no line end.
yes 1, | tr -d '\n' | head -c "$bytes" > "$out/line.csv"
run --weights "$out/line.csv"
[ "$status" -eq 1 ] || fail "one-line file: exit $status"
grep -q "line.csv: holds a matrix of 1 vertex; a graph needs at least 2" "$out/err" || fail "one-line file: $(cat "$out/err")"
within "$bytes" "one-line file"
# The same line after an edge-list header: the list's reader meets it,
# reads its first three fields (the header's columns), finds a loop and
# leaves it out with a note.
{ printf 'source,target,weight\n'; head -c $((bytes / 4)) "$out/line.csv"; } > "$out/list.csv"
run --weights "$out/list.csv"
[ "$status" -eq 0 ] || fail "edge list with a long line: exit $status"
grep -q "1 edge from a vertex to itself was ignored" "$out/err" || fail "edge list with a long line: $(cat "$out/err")"
within "$bytes" "edge list with a long line"
rm -f "$out/line.csv" "$out/list.csv"

# /dev/zero: no end, refused from its first bytes.
run --weights /dev/zero
[ "$status" -eq 1 ] || fail "/dev/zero: exit $status"
grep -q "/dev/zero: is not a text file (line 1 holds a zero byte)" "$out/err" || fail "/dev/zero: $(cat "$out/err")"
within 0 "/dev/zero"
run --floid /dev/zero
[ "$status" -eq 1 ] || fail "--floid /dev/zero: exit $status"

# Separators only: refused unless they make the square a table without
# weights is saved as, which opens with a note that there are no edges.
printf ',,,,,,,,\n,,,,,,,,\n,,,,\n' > "$out/commas.csv"
run --weights "$out/commas.csv"
[ "$status" -eq 1 ] || fail "commas: exit $status"
grep -q "holds no weights, only separators" "$out/err" || fail "commas: $(cat "$out/err")"
head -c 100000 /dev/zero | tr '\0' , > "$out/commas.csv"
run --weights "$out/commas.csv"
[ "$status" -eq 1 ] || fail "one line of commas: exit $status"
printf ',,\n,,\n,,\n' > "$out/empty3.csv"
run --weights "$out/empty3.csv"
[ "$status" -eq 0 ] || fail "empty 3 x 3: exit $status"
grep -q "The file names 3 vertices and no edges." "$out/err" || fail "empty 3 x 3: no note: $(cat "$out/err")"
printf 'source,target,weight\n' > "$out/header.csv"
run --weights "$out/header.csv"
[ "$status" -eq 1 ] || fail "header only: exit $status"
grep -q "holds no edges, only a header" "$out/err" || fail "header only: $(cat "$out/err")"
echo "reading limits: all checks passed"
