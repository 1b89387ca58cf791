#!/bin/bash
# Velorn --weights without a display: output formats, exit codes, the
# reader's questions and the options that answer them, a pipe, and bad usage.
set -u
velorn=$1
files=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }

# Standard output: the CSV matrix Save weights writes.
printf 'u v w\n1 2 5\n2 3 7\n' > "$out/e.txt"
got=$("$velorn" --weights "$out/e.txt") || fail "edge list: exit $?"
[ "$got" = $',5,\n5,,7\n,7,' ] || fail "stdout matrix: $got"

# Every output format reads back to the same matrix.
for ext in csv tsv txt mtx gr graphml gml net; do
    "$velorn" --weights "$files/pandas_index.csv" --output "$out/g.$ext" 2>/dev/null || fail "write .$ext: exit $?"
    back=$("$velorn" --weights "$out/g.$ext" 2>/dev/null) || fail "read back .$ext: exit $?"
    want=$("$velorn" --weights "$files/pandas_index.csv" 2>/dev/null)
    [ "$back" = "$want" ] || fail ".$ext does not read back to the same weights"
done

# The notes go to standard error.
"$velorn" --weights "$files/pandas_index.csv" 2>"$out/notes" >/dev/null
grep -q "label the vertices 0 to 11" "$out/notes" || fail "no note for labels from 0: $(cat "$out/notes")"

# A file that asks fails with the question, and --labels answers it.
"$velorn" --weights "$files/nx_adjacency_edge_order.csv" >/dev/null 2>"$out/err"
[ $? -eq 1 ] || fail "question: exit code"
grep -q "Read the first row and column as vertex labels 1 … 12?" "$out/err" || fail "question text: $(cat "$out/err")"
grep -q -- "--labels yes" "$out/err" || fail "question does not say how to answer"
"$velorn" --weights "$files/nx_adjacency_edge_order.csv" --labels yes --output "$out/a.csv" 2>/dev/null || fail "--labels yes"
"$velorn" --weights "$files/nx_adjacency_edge_order.csv" --labels no --output "$out/b.csv" 2>/dev/null || fail "--labels no"
[ "$(head -c 1 "$out/a.csv")" != "" ] && ! cmp -s "$out/a.csv" "$out/b.csv" || fail "both answers gave the same graph"

# A pipe.
got=$(printf '0 1 4\n1 2 6\n2 3 1\n' | "$velorn" --weights /dev/stdin 2>/dev/null) || fail "pipe: exit $?"
[ "$got" = $',4,,\n4,,6,\n,6,,1\n,,1,' ] || fail "pipe: $got"

# A file that cannot be read as it stands: exit 1, the error box's text on
# standard error, naming the option that answers it.
printf ',5\n6,\n' > "$out/bad.csv"
"$velorn" --weights "$out/bad.csv" >/dev/null 2>"$out/err"
[ $? -eq 1 ] || fail "bad file: exit code"
grep -q "line 2, field 1 has weight 6, but line 1, field 2 has weight 5: the matrix is not symmetric" "$out/err" || fail "bad file: $(cat "$out/err")"
grep -q -- "--undirected" "$out/err" || fail "directed file does not say how to answer"
got=$("$velorn" --weights "$out/bad.csv" --undirected 2>"$out/err") || fail "--undirected: exit $?"
[ "$got" = $',5\n5,' ] || fail "--undirected keeps the smaller weight: $got"
grep -q "smaller weight" "$out/err" || fail "--undirected: no note"

# Whole-number ids other than 1..N: names with a note, or numbers when asked.
printf 'u v w\n10 20 5\n20 30 7\n' > "$out/ids.txt"
got=$("$velorn" --weights "$out/ids.txt" 2>"$out/err") || fail "ids: exit $?"
[ "$(head -n 1 <<<"$got")" = "vertex,10,20,30" ] || fail "ids as names: $got"
grep -q -- "--ids numbers" "$out/err" || fail "ids: no note naming --ids numbers"
got=$("$velorn" --weights "$out/ids.txt" --ids numbers 2>/dev/null) || fail "--ids numbers: exit $?"
[ "$(wc -l <<<"$got")" -eq 30 ] || fail "--ids numbers: not 30 vertices"

# Bad usage: exit 2.
"$velorn" --weights 2>/dev/null; [ $? -eq 2 ] || fail "missing FILE"
"$velorn" --weights "$out/e.txt" --labels maybe 2>/dev/null; [ $? -eq 2 ] || fail "--labels maybe"
"$velorn" --weights "$out/e.txt" --ids maybe 2>/dev/null; [ $? -eq 2 ] || fail "--ids maybe"
"$velorn" --weights "$out/e.txt" --output "$out/x.doc" 2>/dev/null; [ $? -eq 2 ] || fail "unknown extension"
[ ! -e "$out/x.doc" ] || fail "wrote an unknown extension"
echo "weights command: all checks passed"
