#!/usr/bin/env bash
# All-pairs seconds of velorn-bench against a reference program on the same
# graph files, runs interleaved (ours, theirs, ours, ...) so that drift in
# the machine's speed hits both alike. Prints the median of each and ours
# over theirs.
#   bench/compare_all_pairs.sh VELORN_BENCH REFERENCE RUNS GRAPH...
# REFERENCE is run as "REFERENCE GRAPH --algo sym --threads 2" and must
# print "seconds=S" on a line; velorn-bench prints "seconds S".
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 VELORN_BENCH REFERENCE RUNS GRAPH..." >&2; exit 2; }
ours=$1 theirs=$2 runs=$3
shift 3
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-28s %12s %12s %8s  %s\n' graph ours_s reference_s ratio checksums
for graph in "$@"; do
    a=() b=() sums=""
    for ((r = 0; r < runs; r++)); do
        out=$("$ours" all-pairs "$graph")
        a+=("$(awk '$1 == "seconds" { print $2 }' <<<"$out")")
        sums="ours=$(awk '$1 == "checksum" { print $2 }' <<<"$out")"
        ref=$("$theirs" "$graph" --algo sym --threads 2)
        b+=("$(grep -o 'seconds=[0-9.]*' <<<"$ref" | cut -d= -f2)")
        sums="$sums reference=$(grep -o 'sum=[0-9]*' <<<"$ref" | cut -d= -f2)"
    done
    ma=$(printf '%s\n' "${a[@]}" | median)
    mb=$(printf '%s\n' "${b[@]}" | median)
    printf '%-28s %12.4f %12.4f %8.3f  %s\n' "$(basename "$graph")" "$ma" "$mb" "$(awk -v a="$ma" -v b="$mb" 'BEGIN { print a / b }')" "$sums"
done
