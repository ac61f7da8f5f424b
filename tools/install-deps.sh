#!/usr/bin/env bash
# Installs every Debian package the host build and its scripts need, and any
# further packages named as arguments. Safe to run again.
set -euo pipefail

packages=(
  build-essential clang libclang-rt-14-dev cmake ninja-build pkg-config mold
  libgtest-dev libgmock-dev googletest
  libboost-dev libboost-system-dev libboost-thread-dev libboost-filesystem-dev
  libboost-regex-dev libboost-date-time-dev
  liblua5.1-0-dev lua-bitop-dev
  libtinyxml-dev
  zlib1g-dev
  python3
  # nc, for the consoles that tools/run-unit.sh and tools/run-model.sh name
  # when they start (the README's console examples use it too).
  netcat-openbsd
  # strace, for the run-unit end test, which traces the signals a run sends.
  strace
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "All packages are installed."
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
