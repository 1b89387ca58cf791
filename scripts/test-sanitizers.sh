#!/usr/bin/env bash
# Builds and tests under AddressSanitizer + UndefinedBehaviorSanitizer
# (build-asan/), then under ThreadSanitizer (build-tsan/). Exits non-zero
# on the first build failure, test failure or sanitizer report.
# Both builds keep assertions on (see CMakePresets.json).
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
# First the canary: a deliberate race between a worker and a Qt timer's
# handler. A stage that does not report it would pass anything.
canary=$(ctest --preset tsan -L canary 2>&1) && {
  echo "$canary"
  echo "tsan: the canary's race was not reported" >&2
  exit 1
}
if ! grep -q "WARNING: ThreadSanitizer: data race" <<<"$canary" || ! grep -q "raceOnCount" <<<"$canary"; then
  echo "$canary"
  echo "tsan: the canary failed without reporting its race" >&2
  exit 1
fi
echo "tsan: the canary's race was reported"
ctest --preset tsan -LE canary
t2=$(stamp)
echo "tsan: $((t2 - t1)) s"
