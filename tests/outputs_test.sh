#!/bin/bash
# Where the command line's output may go and where not: never onto the
# weight file it reads (by name, through a link, or as standard output);
# into a FIFO, a device node or /dev/stdout as they are; a full disk and a
# file-size limit fail with their cause, the old output kept.
set -u
velorn=$(realpath "$1")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }
cd "$out" || exit 1

printf ',5,\n5,,7\n,7,\n' > w.csv
cp w.csv w.orig
results=$'vertex,1,2,3\n1,0,5,12\n2,5,0,7\n3,12,7,0'

# Onto the input: bad usage, the weights untouched.
ln -s w.csv soft.csv
ln w.csv hard.csv
for args in "--floid w.csv --output w.csv" "--floid w.csv --output soft.csv" "--deikstra 1 soft.csv --output hard.csv" \
            "--weights hard.csv --output w.csv" "--floid w.csv --steps --output ./w.csv"; do
    $velorn $args >/dev/null 2>err
    status=$?
    [ $status -eq 2 ] || fail "$args: exit $status"
    grep -q "is the weight file .* itself; writing there would replace the weights it holds" err || fail "$args: $(cat err)"
    cmp -s w.csv w.orig || fail "$args: the weights were changed"
done
"$velorn" --floid w.csv >> w.csv 2>err
[ $? -eq 2 ] || fail "standard output appended to the input: exit code"
grep -q "standard output goes to the weight file w.csv itself" err || fail "standard output onto the input: $(cat err)"
cmp -s w.csv w.orig || fail "standard output onto the input: the weights were changed"

# /dev/stdout: into a pipe, and appended to where the shell appends.
[ "$("$velorn" --floid w.csv --output /dev/stdout | cat)" = "$results" ] || fail "/dev/stdout into a pipe"
echo first > appended.csv
"$velorn" --floid w.csv --output /dev/stdout >> appended.csv || fail "/dev/stdout appended: exit $?"
[ "$(cat appended.csv)" = "first"$'\n'"$results" ] || fail "/dev/stdout appended: $(cat appended.csv)"
[ "$("$velorn" --weights w.csv --output /dev/stdout)" = "$(cat w.csv)" ] || fail "--weights to /dev/stdout"

# A FIFO: written into, still a FIFO afterwards.
mkfifo fifo
cat fifo > from-fifo &
reader=$!
"$velorn" --floid w.csv --output fifo || fail "FIFO: exit $?"
wait $reader
[ -p fifo ] || fail "the FIFO was replaced"
[ "$(cat from-fifo)" = "$results" ] || fail "FIFO: $(cat from-fifo)"

# A full device and a file-size limit: the cause named, nothing left behind.
"$velorn" --floid w.csv --output /dev/full 2>err
[ $? -eq 1 ] || fail "/dev/full: exit code"
grep -q "cannot write /dev/full: No space left on device" err || fail "/dev/full: $(cat err)"
"$velorn" --floid w.csv > /dev/full 2>err
[ $? -eq 1 ] || fail "standard output on /dev/full: exit code"
grep -q "cannot write to standard output: No space left on device" err || fail "standard output full: $(cat err)"
echo old > limited.csv
# (The message goes through a pipe: the limit holds for its files too.)
prlimit --fsize=16 "$velorn" --floid w.csv --output limited.csv 2>&1 >/dev/null | cat > err
[ "${PIPESTATUS[0]}" -eq 1 ] || fail "file-size limit: exit code ${PIPESTATUS[0]}"
grep -q "cannot write limited.csv: File too large" err || fail "file-size limit: $(cat err)"
[ "$(cat limited.csv)" = old ] || fail "file-size limit: the old output was not kept"
[ -z "$(ls -A | grep '^\.')" ] || fail "file-size limit: left $(ls -A | grep '^\.')"

# A device node and a full disk, in a mount namespace of our own (as
# root, or as a user where user namespaces are allowed): a small tmpfs.
if unshare -m true 2>/dev/null; then private="unshare -m"; elif unshare -Urm true 2>/dev/null; then private="unshare -Urm"; else private=""; fi
if [ -n "$private" ]; then
    $private bash -s "$velorn" "$out" <<'EOF' > private.log 2>&1
set -u
velorn=$1; out=$2
mkdir -p "$out/mnt" && mount -t tmpfs -o size=64k tmpfs "$out/mnt" || { echo "SKIP: no tmpfs"; exit 0; }
cd "$out/mnt"
if mknod null c 1 3 2>/dev/null; then
    "$velorn" --floid "$out/w.csv" --output null || { echo "FAIL: device node: exit $?"; exit 1; }
    [ -c null ] || { echo "FAIL: the device node was replaced"; exit 1; }
else
    echo "SKIP: no device node"
fi
echo old > r.csv
head -c 200000 /dev/zero > fill 2>/dev/null
"$velorn" --floid "$out/w.csv" --output r.csv 2>"$out/err"
[ $? -eq 1 ] || { echo "FAIL: full disk: exit code"; exit 1; }
grep -q "cannot write r.csv: No space left on device" "$out/err" || { echo "FAIL: full disk: $(cat "$out/err")"; exit 1; }
[ "$(cat r.csv)" = old ] || { echo "FAIL: full disk: the old output was not kept"; exit 1; }
[ -z "$(ls -A | grep '^\.')" ] || { echo "FAIL: full disk: left $(ls -A | grep '^\.')"; exit 1; }
echo "private checks passed"
EOF
    status=$?
    grep -q FAIL private.log && fail "$(grep FAIL private.log)"
    [ $status -eq 0 ] || fail "private mount namespace: exit $status: $(cat private.log)"
    cat private.log
else
    echo "SKIP: no mount namespace here for a device node and a full tmpfs (the FIFO and /dev/full stand for them)"
fi
echo "outputs: all checks passed"
