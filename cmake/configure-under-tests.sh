#!/usr/bin/env bash
# Configures the source tree as it would be seen from a checkout inside a
# folder named "tests": the library globs must not take that folder for one of
# the tree's own test folders.
#   configure-under-tests.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pelko-configure.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tests/bench/fuzz"
ln -s "$source_dir" "$work/tests/bench/fuzz/pelko"
cmake -S "$work/tests/bench/fuzz/pelko" -B "$work/build" -G Ninja -DPELKO_EXTRAS=OFF >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  exit 1
}
# Every library still has its sources (named in the build or in its unity files).
grep -rqs "Orvale2Lib/values/" "$work/build/build.ninja" "$work/build/Orvale2Lib/CMakeFiles/Orvale2Lib.dir"
echo "configured under $work/tests/bench/fuzz"
