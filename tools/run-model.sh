#!/usr/bin/env bash
# Installs what the build and the console example lack (tools/install-deps.sh),
# builds the model program and starts it on the host with the
# simulated DSP. Its flash root is build-model/flash, laid from the
# repository's flash tree (Firmware/Model/flash) and kept between runs, so
# presets and the current settings survive a restart (see tools/unit-flash.sh).
# A unit already running on that root (tools/run-unit.sh or this script)
# holds its lock: then nothing starts.
# Arguments go to the program (for example "nodsp").
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/unit-flash.sh

flash="$PWD/build-model/flash"
lock_flash_root "$flash"

bash tools/install-deps.sh
cmake -S . -B build-model -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELKO_TESTS=OFF
cmake --build build-model --target Pelko_Model

lay_flash_root "$flash"
echo "Model console: nc localhost ${PELKO_CONSOLE_PORT:-19272}"
exec env PELKO_FLASH_ROOT="$flash" build-model/Firmware/Model/Pelko_Model "$@"
