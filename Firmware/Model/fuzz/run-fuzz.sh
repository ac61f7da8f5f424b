#!/usr/bin/env bash
# Builds the model's fuzz targets (and the tunings', the USB bridge's and the
# view server's) with Clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own, and runs one of
# them in a single process. Not part of the test build.
#
#   Firmware/Model/fuzz/run-fuzz.sh <target> [runs] [extra libFuzzer options...]
#
# target: console_line_fuzz, design_reader_fuzz, tunings_fuzz,
#         tunings_config_fuzz, tunings_configstream_fuzz, usbbridge_fuzz or
#         controller_view_fuzz
# runs:   executions of the one process (default 10000000)
#
# Settings (environment): PELKO_FUZZ_BUILD (build folder, default build-fuzz
# in the source tree), PELKO_FUZZ_WORK (corpus and findings, default
# fuzz-work/<target> in the build folder), PELKO_FUZZ_JOBS (build jobs, 3).
# Seeds for the model's targets are made from the product's files in the
# flash tree. The run's figures (libFuzzer's last lines) end up in
# <work>/run.log. ASAN_OPTIONS and UBSAN_OPTIONS set in the environment
# replace the script's own.
set -euo pipefail

target=${1:?usage: run-fuzz.sh <target> [runs] [libFuzzer options...]}
runs=${2:-10000000}
shift $(($# < 2 ? $# : 2))

source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
build=${PELKO_FUZZ_BUILD:-$source_dir/build-fuzz}
work=${PELKO_FUZZ_WORK:-$build/fuzz-work/$target}
jobs=${PELKO_FUZZ_JOBS:-3}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DPELKO_LIBFUZZER=ON -DPELKO_SANITIZE=ON \
    -DPELKO_EXTRAS=ON -DPELKO_TESTS=OFF
fi
cmake --build "$build" -j "$jobs" --target "$target"

mkdir -p "$work/corpus" "$work/seeds" "$work/findings"

# The product's own files as seeds: the first byte of a design-reader input
# chooses the reader (0 DA type, 1 class, 2 design, 3 object instance).
flash="$source_dir/Firmware/Model/flash/usr/xml"
seed() { { printf "$1"; cat "$2"; } > "$work/seeds/$3"; }
case "$target" in
  design_reader_fuzz)
    for f in "$flash"/DA/*.xml; do seed '\000' "$f" "da-$(basename "$f")"; done
    for f in "$flash"/PO/*.xml; do seed '\001' "$f" "class-$(basename "$f")"; done
    seed '\002' "$flash/Config/TarvoxPelko.xml" design.xml
    ;;
  console_line_fuzz)
    printf 'lock "\\\\Node\\SV\\*"\nlocks\nunlock "\\\\Node\\SV\\*"\n' > "$work/seeds/lock"
    printf 'ls \\\\\ncd \\\\Preset\nls\nsub SV\\*\nsubs\nunsub SV\\*\n' > "$work/seeds/list"
    printf '~set "\\\\Node\\SV\\DeviceName" x\n~get "\\\\Node\\SV\\DeviceName"\n~lock "\\\\Preset\\SV\\*"\n' \
      > "$work/seeds/reader"
    printf 'pause\nset \\\\Node\\SV\\DeviceName Unit\nplay\nget \\\\Node\\SV\\DeviceName\\*\n' > "$work/seeds/pause"
    ;;
  usbbridge_fuzz)
    # The block size, then one frame: paths with a NUL byte, and the folders
    # the unit mounts its file systems on.
    printf '@\011\000\015\000\000\000\001\000\000\000\001\002\000\000\000/\000\001\000' > "$work/seeds/nul-delete-root"
    printf '@\007\000\015\000\000\000\002\000\000\000\001\003\000\000\000/\000a\001' > "$work/seeds/nul-create-overwrite"
    printf '@\010\000\023\000\000\000\003\000\000\000\001\002\000\000\000/\000\002\000\000\000/m\000\001' \
      > "$work/seeds/nul-move-overwrite"
    printf '@\011\000\026\000\000\000\004\000\000\000\001\013\000\000\000/mnt/nandfs\001\000' > "$work/seeds/mount-delete"
    printf '@\010\000"\000\000\000\005\000\000\000\001\011\000\000\000/mnt/sdfs\012\000\000\000/dev/shmem\000\001' \
      > "$work/seeds/mount-move"
    printf '@\021\000\011\000\000\000\011\000\000\000\001\000\000\000/' > "$work/seeds/list-root"
    ;;
  controller_view_fuzz)
    printf 'set \\\\Keys\\Store Press\r\nbump \\\\Encoders\\Main -3\n' > "$work/seeds/lines"
    # A 64 KiB line, then a valid one.
    { printf 'set \\\\Keys\\'; head -c 65536 /dev/zero | tr '\0' a; printf '\nset \\\\Keys\\Back Press\n'; } \
      > "$work/seeds/long-line"
    ;;
esac

# A few dozen console lines fit in 1 KiB; class files need more.
case "$target" in
  console_line_fuzz) max_len=1024 ;;
  design_reader_fuzz | usbbridge_fuzz) max_len=8192 ;;
  controller_view_fuzz) max_len=70000 ;;
  *) max_len=4096 ;;
esac
# The bridge prints a line for every frame it drops: its standard output is
# closed, or the log would grow by gigabytes (libFuzzer writes to standard
# error).
quiet=
if [ "$target" = usbbridge_fuzz ]; then quiet=-close_fd_mask=1; fi

# Cheaper sanitizer settings for a long run in one process: short allocation
# stacks, a small quarantine, and the leak check once at the end instead of
# after every input that kept memory (the targets carry state from input to
# input on purpose, so that check would run after nearly every one).
# Memory errors and undefined behaviour are still caught on every input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=3:quarantine_size_mb=64:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

program=$(find "$build" -name "$target" -type f -perm -u+x | head -n 1)
cd "$work"
# One process (no -jobs/-workers), findings kept in findings/.
status=0
"$program" -runs="$runs" -artifact_prefix="$work/findings/" -print_final_stats=1 \
  -max_len=$max_len -rss_limit_mb=4096 -detect_leaks=0 $quiet "$@" corpus seeds > run.log 2>&1 || status=$?
tail -n 20 run.log
exit $status
