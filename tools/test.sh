#!/usr/bin/env bash
# Installs the build dependencies, configures, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELKO_SANITIZE=ON -DPELKO_EXTRAS=OFF
cmake --build build-ci -j "$jobs"
# Most tests spend their time waiting for the programs they start and the
# sockets, lines and timers between them, so two tests a core keep the cores
# busy (the tests wait for events with generous bounds, so load only slows
# them); at most 16 at once, as each holds a few sanitized programs in memory.
tests=$((jobs * 2))
[ "$tests" -le 16 ] || tests=16
ctest --test-dir build-ci --output-on-failure -j "$tests"
