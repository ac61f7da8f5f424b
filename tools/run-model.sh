#!/usr/bin/env bash
# Installs what the build lacks, builds the model program and starts it on the
# host with the simulated DSP. Its flash root is build-model/flash, laid once
# from the repository's product files and kept between runs, so presets and
# the current settings survive a restart. Arguments go to the program
# (for example "nodsp").
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build-model -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELKO_TESTS=OFF
cmake --build build-model --target Pelko_Model

flash="$PWD/build-model/flash"
if [ ! -d "$flash/usr" ]; then
  mkdir -p "$flash"
  cp -r Firmware/Model/flash/usr "$flash/usr"
fi

echo "Model console: nc localhost ${PELKO_CONSOLE_PORT:-19272}"
exec env PELKO_FLASH_ROOT="$flash" build-model/Firmware/Model/Pelko_Model "$@"
