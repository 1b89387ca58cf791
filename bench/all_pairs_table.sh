#!/usr/bin/env bash
# The all-pairs table: for each graph file, the seconds of the automatic
# choice, of each algorithm forced, and of a reference program, runs
# interleaved (auto, Floyd-Warshall, per-vertex, reference, auto, ...) so
# that drift in the machine's speed hits all alike. Prints one Markdown
# row a graph: the medians, what the automatic choice ran, its time over
# the better forced one, and whether every run's checksum agreed.
#
#   bench/all_pairs_table.sh VELORN_BENCH REFERENCE RUNS LIMIT GRAPH...
#
# LIMIT caps each run in seconds (a forced per-vertex run on a dense graph
# of 9999 vertices takes very long): a run past it shows as "> LIMIT".
# REFERENCE is run as "REFERENCE GRAPH --algo sym --threads 2" and must
# print "seconds=S" and "sum=C"; velorn-bench prints "seconds S" and
# "checksum C". VELORN_ISA=avx2 in the environment runs velorn-bench as on
# a machine without AVX-512. WARM_MIB=M in the environment first writes M
# MiB in a process of its own before each run ("velorn-bench touch M 1"):
# on a virtual machine whose host takes back the memory the guest frees,
# a run's first use of fresh memory costs up to 2.7 ms a MiB, and which run
# pays it depends on what ran just before; the runs then start alike, on
# memory recently used, as on a machine that keeps its memory.
set -euo pipefail
[ $# -ge 5 ] || { echo "usage: $0 VELORN_BENCH REFERENCE RUNS LIMIT GRAPH..." >&2; exit 2; }
ours=$1 theirs=$2 runs=$3 limit=$4
shift 4
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Runs a command under the limit; prints "SECONDS CHECKSUM [ALGORITHM]",
# or "inf -" past the limit.
one() {
    local kind=$1 graph=$2 out
    [ -n "${WARM_MIB:-}" ] && "$ours" touch "$WARM_MIB" 1 >/dev/null
    case $kind in
    auto) out=$(timeout "$limit" "$ours" all-pairs "$graph") || { echo "inf - -"; return; }
          awk '$1 == "seconds" { s = $2 } $1 == "checksum" { c = $2 } $1 == "algorithm" { a = $2 }
               END { print s, c, a }' <<<"$out" ;;
    floyd-warshall|per-vertex)
          out=$(timeout "$limit" "$ours" all-pairs "$graph" "$kind") || { echo "inf - -"; return; }
          awk '$1 == "seconds" { s = $2 } $1 == "checksum" { c = $2 } END { print s, c, "-" }' <<<"$out" ;;
    reference)
          out=$(timeout "$limit" "$theirs" "$graph" --algo sym --threads 2) || { echo "inf - -"; return; }
          echo "$(grep -o 'seconds=[0-9.]*' <<<"$out" | cut -d= -f2) $(grep -o 'sum=[0-9]*' <<<"$out" | cut -d= -f2) -" ;;
    esac
}
shown() { awk -v v="$1" -v l="$limit" 'BEGIN { if (v == "inf") print "> " l; else printf "%.3f", v }'; }
printf '| graph | auto s (ran) | Floyd-Warshall s | per-vertex s | reference s | auto / better forced | checksums |\n'
printf '|---|---|---|---|---|---|---|\n'
for graph in "$@"; do
    declare -A secs=() sums=()
    ran=""
    for ((r = 0; r < runs; r++)); do
        for kind in auto floyd-warshall per-vertex reference; do
            read -r s c a < <(one "$kind" "$graph")
            secs[$kind]+="$s "
            [ "$c" != "-" ] && sums[$c]=1
            [ "$kind" = auto ] && [ "$a" != "-" ] && ran=$a
        done
    done
    m() { tr ' ' '\n' <<<"${secs[$1]}" | grep -v '^$' | sed 's/^inf$/1e30/' | median | sed -E 's/^1e\+?30$/inf/'; }
    ma=$(m auto) mf=$(m floyd-warshall) mp=$(m per-vertex) mr=$(m reference)
    ratio=$(awk -v a="$ma" -v f="$mf" -v p="$mp" 'BEGIN { b = (f == "inf") ? p : (p == "inf") ? f : (f < p ? f : p);
                                                        if (a == "inf" || b == "inf") print "-"; else printf "%.2f", a / b }')
    agree=$([ "${#sums[@]}" -eq 1 ] && echo equal || echo "DIFFER (${!sums[*]})")
    printf '| %s | %s (%s) | %s | %s | %s | %s | %s |\n' "$(basename "$graph" .bin)" "$(shown "$ma")" "${ran:-?}" \
        "$(shown "$mf")" "$(shown "$mp")" "$(shown "$mr")" "$ratio" "$agree"
    unset secs sums
done
