#!/usr/bin/env bash
# Builds every target with ThreadSanitizer in build-tsan and runs the whole
# suite under ctest there. Every program a test starts (the model, the
# controller, the USB bridge, the panel simulator, ...) writes its reports to
# a file of its own in build-tsan/tsan-reports/; the script counts them,
# names the files and the races, and fails on any report or failed test.
#   bash tools/tsan.sh [-j JOBS]    (JOBS: build and test jobs, default nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

usage() {
  echo "Usage: bash tools/tsan.sh [-j JOBS]"
}

jobs=$(nproc 2>/dev/null || echo 2)
while [ $# -gt 0 ]; do
  case "$1" in
    -j | --jobs)
      [ $# -ge 2 ] || { usage >&2; exit 2; }
      jobs=$2
      shift 2
      ;;
    -j*) jobs=${1#-j}; shift ;;
    -h | --help) usage; exit 0 ;;
    *) echo "tsan: unknown argument: $1" >&2; usage >&2; exit 2 ;;
  esac
done
case "$jobs" in
  '' | *[!0-9]* | 0) echo "tsan: -j takes a number of jobs, not '$jobs'" >&2; exit 2 ;;
esac

bash tools/install-deps.sh
flags="-fsanitize=thread -O1 -g1 -fno-omit-frame-pointer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=None -DPELKO_SANITIZE=OFF -DPELKO_EXTRAS=OFF -DPELKO_TEST_TIMEOUT_SCALE=3 \
  "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j "$jobs"

reports="$top/build-tsan/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
# halt_on_error=0: a program runs on after a report, so one run shows every
# race; a program that reported still ends with status 66. Reports go to
# files, not to standard error, which tests read.
export TSAN_OPTIONS="log_path=$reports/report halt_on_error=0 exitcode=66 suppressions=$top/tools/tsan.supp${TSAN_OPTIONS:+ $TSAN_OPTIONS}"

set +e
ctest --test-dir build-tsan --output-on-failure -j "$jobs"
tests=$?
set -e

files=()
while IFS= read -r -d '' file; do
  files+=("$file")
done < <(find "$reports" -type f -print0 | sort -z)
count=0
for file in "${files[@]}"; do
  n=$(grep -c -E '^(WARNING|ERROR|FATAL): ThreadSanitizer' "$file" || true)
  # A file holds at least one report, whatever its words.
  [ "$n" -gt 0 ] || n=1
  count=$((count + n))
done

echo
if [ "$count" -eq 0 ]; then
  echo "tsan: 0 reports."
else
  echo "tsan: $count reports in ${#files[@]} files under $reports:"
  for file in "${files[@]}"; do
    echo "  ${file#"$top"/} ($(grep -c -E '^(WARNING|ERROR|FATAL): ThreadSanitizer' "$file" || true))"
  done
  echo "tsan: the distinct reports, with how often each came:"
  cat "${files[@]}" | sed -n 's/^SUMMARY: ThreadSanitizer: //p' | sort | uniq -c | sort -rn | sed 's/^/  /'
fi
if [ "$tests" -ne 0 ]; then
  echo "tsan: tests failed (ctest status $tests)."
fi
[ "$count" -eq 0 ] && [ "$tests" -eq 0 ]
