#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build,
# then the same suite under AddressSanitizer + UndefinedBehaviorSanitizer
# and under ThreadSanitizer, then a short run of each fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${VELORN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
(cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
"$root/scripts/test-sanitizers.sh"
cd "$root"
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz --output-on-failure
