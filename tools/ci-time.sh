#!/usr/bin/env bash
# Times CI as a fresh machine sees it: clones a branch (main by default) into a
# temporary folder, runs .ci/run there pinned to two cores, and prints the wall
# time of the build and of the tests and the CPU-minutes the whole run took.
#   bash tools/ci-time.sh [cores] [branch]   (cores: a taskset list, default 0,1)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cores=${1:-0,1}
branch=${2:-main}
work=$(mktemp -d "${TMPDIR:-/tmp}/pelko-ci-time.XXXXXX")
trap 'rm -rf "$work"' EXIT

git clone --quiet --branch "$branch" "$top" "$work/main"
# CI finds shared/ beside the clone.
[ -d "$top/../shared" ] && ln -s "$(cd "$top/../shared" && pwd)" "$work/shared"

log="$work/ci.log"
# bash's own timer counts the CPU time of every child the run waits for.
TIMEFORMAT='%R %U %S'
set +e
{ time ( cd "$work/main" && CI=true taskset -c "$cores" bash .ci/run >"$log" 2>&1 ); } 2>"$work/time.txt"
status=$?
set -e
# The log outlives the clone: a failure can be read afterwards.
cp "$log" "${TMPDIR:-/tmp}/ci-time-last.log"

# The build ends where ctest starts: ninja's log has the last step's end time.
ninja_log="$work/main/build-ci/.ninja_log"
build_s=$(awk 'NR > 1 && $2 > last { last = $2 } END { printf "%.0f", last / 1000 }' "$ninja_log" 2>/dev/null || echo "?")
test_s=$(sed -n 's/^Total Test time (real) = *\([0-9.]*\) sec$/\1/p' "$log" | tail -n 1)
read -r wall user sys < "$work/time.txt"
tail -n 4 "$log"
printf 'cores %s, status %d (log: %s)\n' "$cores" "$status" "${TMPDIR:-/tmp}/ci-time-last.log"
awk -v wall="$wall" -v user="$user" -v sys="$sys" -v build="$build_s" -v tests="${test_s:-?}" 'BEGIN {
    printf "wall %.1f min (build %s s, tests %s s), CPU %.1f min (user %.1f + system %.1f)\n",
           wall / 60, build, tests, (user + sys) / 60, user / 60, sys / 60 }'
exit "$status"
