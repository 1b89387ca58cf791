#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velorn.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
exec "${VELORN_BUILD_DIR:-$root/build}/shell/Velorn"
