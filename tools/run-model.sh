#!/usr/bin/env bash
# Installs what the build and the console example lack (netcat-openbsd for
# "nc"), builds the model program and starts it on the host with the
# simulated DSP. Its flash root is build-model/flash, laid from the
# repository's flash tree (Firmware/Model/flash) and kept between runs, so
# presets and the current settings survive a restart. When the repository's
# flash tree has changed since the root was laid (new class files, factory
# presets or tunings), the old root is moved aside to build-model/flash.<date>
# and a new one is laid: presets made with other product data would not fit.
# Arguments go to the program (for example "nodsp").
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh netcat-openbsd
cmake -S . -B build-model -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELKO_TESTS=OFF
cmake --build build-model --target Pelko_Model

flash="$PWD/build-model/flash"
stamp_file="$flash/.product-data-stamp"
stamp=$(cd Firmware/Model/flash && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha1sum | sha1sum | cut -d' ' -f1)
if [ -d "$flash" ] && [ "$(cat "$stamp_file" 2>/dev/null)" != "$stamp" ]; then
  aside="$flash.$(date +%Y%m%d-%H%M%S)"
  n=1
  while [ -e "$aside" ]; do aside="$flash.$(date +%Y%m%d-%H%M%S).$n"; n=$((n + 1)); done
  echo "The product data changed since $flash was laid: moving it to $aside"
  mv "$flash" "$aside"
fi
if [ ! -d "$flash" ]; then
  mkdir -p "$flash"
  cp -r Firmware/Model/flash/. "$flash/"
  echo "$stamp" > "$stamp_file"
fi

echo "Model console: nc localhost ${PELKO_CONSOLE_PORT:-19272}"
exec env PELKO_FLASH_ROOT="$flash" build-model/Firmware/Model/Pelko_Model "$@"
