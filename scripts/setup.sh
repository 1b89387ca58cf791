#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need,
# but only those that are missing. Run as root (or with sudo available).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  qt6-tools-dev qt6-l10n-tools  # lrelease builds translations/*.ts
  libgtest-dev
  clang libclang-rt-14-dev
  fonts-liberation
  xvfb xauth
  appstream desktop-file-utils
  file  # cpack -G DEB finds the program's libraries with it
  # The results files are read back as their users read them.
  python3 python3-pandas python3-scipy python3-networkx python3-igraph graphviz
  zlib1g-dev  # .npz archives
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
