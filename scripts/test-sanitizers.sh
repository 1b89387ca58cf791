#!/usr/bin/env bash
# Builds and tests under AddressSanitizer + UndefinedBehaviorSanitizer
# (build-asan/), then under ThreadSanitizer (build-tsan/). Exits non-zero
# on the first build failure, test failure or sanitizer report.
#
# VELORN_TSAN_TESTS=all runs the whole suite under ThreadSanitizer too;
# by default it runs the tests labelled "threads" when there are any, and
# the whole suite otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export QT_QPA_PLATFORM=offscreen

"$root/scripts/setup.sh"

stamp() { date +%s; }
t0=$(stamp)
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
t1=$(stamp)
echo "asan: $((t1 - t0)) s"

cmake --preset tsan
cmake --build --preset tsan
tsan_filter=()
if [ "${VELORN_TSAN_TESTS:-}" != all ] && [ -n "$(ctest --test-dir build-tsan -N -L threads | grep -E '^ +Test +#')" ]; then
  tsan_filter=(-L threads)
fi
ctest --preset tsan "${tsan_filter[@]}"
t2=$(stamp)
echo "tsan: $((t2 - t1)) s"
