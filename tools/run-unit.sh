#!/usr/bin/env bash
# The whole unit on the host: the model program, the simulated front panel on
# a pseudo-terminal and the controller program on it, with this terminal as
# the front panel (or, with --headless, key lines in and LCD frames out on
# ports only). "bash tools/run-unit.sh --help" tells the options.
#
# Before it builds anything or touches the flash root it takes the flash
# root's lock and one lock per port, and checks that nothing listens on the
# unit's ports: a second unit on the same ports or flash root is refused
# with nothing written. Every program it starts reads /dev/null as standard
# input and writes a log into a folder that outlives the run; ending the run
# (quit, Ctrl-C, the end of the controller) ends exactly those programs.
set -euo pipefail

# A signal only notes how the run is to end (Ctrl-C: 0, SIGTERM: 143,
# SIGHUP: 129) and ends the waker, a sleep the headless loop waits on beside
# the programs; the run then ends where it stands, outside the trap. A trap
# runs between two commands: without the waker, a signal that came just
# before the loop's wait would leave it waiting. The waker ends with status
# 0, not by the signal: bash reports to itself at once a job that a signal
# ended, and such a job, ended before wait -n began, is one wait -n never
# sees.
#
# Ctrl-C reaches the script's whole process group, so it kills the command
# the script waits for too: a check that fails then first looks whether a
# signal came (stop_point) and ends the run as the signal asks, never as a
# refusal. Commands get their files and input explicitly (a command handed
# no file reads the terminal). And this shell runs no command or process
# substitution and no pipeline while the unit starts, the build aside
# (step() runs those in the background): interrupted there, bash 5.2 may
# lose the signal, or run the trap's text as if it were part of the
# substitution ("interrupt trap: line 2: unexpected EOF while looking for
# matching `)'").
#
# The signals are counted too: a wait that a signal ended early is told from
# the end of what it waited for by the count's change (wait_job). Only the
# first signal ends the waker: by a later one bash may have reaped it, and its
# id may be another process's (see the jobs below).
stop=""
waker=""
signals=0
stopped() {
  signals=$((signals + 1))
  [ -z "$stop" ] || return 0
  stop=$1
  [ -z "$waker" ] || kill "$waker" 2>/dev/null || true
}
trap 'stopped 0' INT
trap 'stopped 143' TERM
trap 'stopped 129' HUP

# Every process the run starts, ended by finish(): the programs (each leads a
# process group of its own) and the script's own helpers. The shared-memory
# prefix is set once this run holds the unit's locks (the names are then its
# own), the log folder once it is made (and with it the file through which
# the shell's record of its jobs is read, job_running).
pids=()
names=()
ended=()
ends=0 # the ends of programs and the reader taken so far
helpers=()
logs=""
jobs_file=""
prefix=""
key_lines=""

# Which of the processes it started the run may still signal or wait for.
# bash reaps a job that ends at once, on its own (whether the script waits
# for it or not), and from then on the job's id is free: the kernel hands it
# to the next process that asks, soon where ids are few, and a process group
# of that id may then be a stranger's. So the run signals, and waits for,
# only the jobs that bash still records as running, and of those only the
# ones that are still children of this shell: bash 5.2 can lose the end of a
# job whose wait a trapped signal cuts short (it has reaped the job, and
# records it as running for good). A child not reaped yet holds its id, so
# the id is still the job's; a job bash has seen end is never signalled
# again. The two are checked just before a signal is sent: between the check
# and the signal, an id is handed on only if a job ends, bash reaps it and a
# new process takes that very id, all within those microseconds.
#
# A job that has ended but is not reaped yet (a zombie) is still recorded as
# running, and "kill -0" finds it; bash reaps it at its next wait for any
# process, which every waiting loop here makes in each pass (wait -n, or the
# sleep between two looks): the pass after its end sees it ended.

# Whether process PID is a child of this shell (running, or ended and not
# reaped yet): its parent, in /proc/PID/stat, after the name and the state.
our_child() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  stat=${stat#* }
  [ "${stat%% *}" = "$$" ]
}

# Whether bash records job PID as running; status 2 when its record cannot
# be read. Builtins only: the record is written to a file in the log folder,
# as this shell runs no command substitution while signals may come (see
# above).
recorded_running() {
  local pid
  jobs -rp >"$jobs_file" 2>/dev/null || return 2
  { while IFS= read -r pid; do [ "$pid" != "$1" ] || return 0; done <"$jobs_file"; } 2>/dev/null || return 2
  return 1
}

# Whether job PID still runs: bash records it as running, and it is still a
# child of this shell. A record that cannot be read (the folder is gone)
# counts the job as running: the wait that asks has a bound, or learns the
# end from wait -n.
job_running() {
  local recorded=0
  recorded_running "$1" || recorded=$?
  [ "$recorded" = 2 ] || { [ "$recorded" = 0 ] && our_child "$1"; }
}

# Whether bash records job PID as running though it is no child of this
# shell any more: bash has reaped it and lost its end, and a wait for it
# would never return.
end_lost() {
  recorded_running "$1" && ! our_child "$1"
}

# Sets live (" PID PID ") to the jobs bash records as running that are still
# children of this shell. Only in finish, where signals are ignored, so that
# a command substitution is safe (it needs no log folder, which a run
# stopped early has not made yet).
live_jobs() {
  local pid
  live=" "
  for pid in $(jobs -rp); do
    if our_child "$pid"; then live+="$pid "; fi
  done
}

# Sends SIGNAL to each of the jobs PID... that still run (live_jobs): to the
# process group it leads, if it leads one (a program, and the login watch),
# else to it alone. While a job is not reaped, a group of its id can only be
# the one it leads. A program's own children are in its group and so get its
# signals while the program is such a job. Once bash has reaped the program,
# the run cannot tell whether a group of its id is still that of children
# that outlived it or one that a later process leads: it leaves such
# children as they are. They run on under init until they end by themselves,
# holding what they hold (the locks of the flash root and the ports, which
# every program inherits: a later unit on them is refused, naming the lock,
# until they have ended).
signal_live() {
  local signal=$1 pid
  shift
  live_jobs
  for pid in "$@"; do
    [[ $live == *" $pid "* ]] || continue
    kill -"$signal" -- "-$pid" 2>/dev/null || kill -"$signal" "$pid" 2>/dev/null || true
  done
}

# How long the programs may take to end in order once asked (SIGTERM), in
# tenths of a second: the model writes the settings it has not saved yet and
# closes its consoles, the controller saves the utility menu's settings. A
# program still running then is killed.
end_tenths=300

# Asks the jobs given to end (SIGTERM, signal_live) and waits until they have
# ended, for end_tenths at most: a pass a tenth of a second, until none of
# them still runs (live_jobs; a zombie is reaped at the pass's sleep) or the
# passes are spent. (Not wait -n: the command substitution that reads
# bash's record here reports to the shell a job that has just ended, which
# wait -n then no longer sees.) Signals are ignored here (finish).
end_in_order() {
  local tries pid running_now
  signal_live TERM "$@"
  for ((tries = 0; tries < end_tenths; tries++)); do
    live_jobs
    running_now=0
    for pid in "$@"; do
      if [[ $live == *" $pid "* ]]; then running_now=1; fi
    done
    [ "$running_now" = 1 ] || break
    sleep 0.1
  done
}

# Ends the run: every process it started, the shared memory; then names the
# log folder. The controller ends first, while its model and its panel still
# answer it, then the rest; what is left after its time is killed.
# Runs outside any trap but EXIT, and to its end: a further signal (a second
# Ctrl-C) is ignored, by this shell and the commands it runs from here on.
# The status: the signal's, else STATUS.
finish() {
  local status=${stop:-${1:-0}}
  trap - EXIT
  trap '' INT TERM HUP
  local pid i first=() rest=()
  for i in "${!pids[@]}"; do
    if [ "${names[$i]}" = controller ]; then first+=("${pids[$i]}"); else rest+=("${pids[$i]}"); fi
  done
  [ ${#first[@]} -eq 0 ] || end_in_order "${first[@]}"
  end_in_order "${rest[@]}" "${helpers[@]}"
  signal_live KILL "${pids[@]}" "${helpers[@]}"
  # Reaps those still children of this shell, each soon (just killed, or
  # ended); the others bash has reaped (and a wait for one whose end it lost
  # would never return).
  for pid in "${pids[@]}" "${helpers[@]}"; do
    if our_child "$pid"; then wait "$pid" 2>/dev/null || true; fi
  done
  [ -z "$prefix" ] || rm -f /dev/shm/"$prefix"* /dev/shm/sem."$prefix"*
  [ -z "$key_lines" ] || rm -f "$key_lines"
  [ -z "$jobs_file" ] || rm -f "$jobs_file"
  [ -z "$logs" ] || echo "Logs of this run: $logs"
  exit "$status"
}
trap 'finish $?' EXIT

# Ends the run here when a signal asked for it.
stop_point() {
  [ -z "$stop" ] || finish
}

# Waits for job PID to end and sets job_status to its status. A signal ends
# the shell's wait early, after which its trap has run and counted it: then
# it waits again. wait returns at once for a job that has ended (its status)
# or that the shell no longer knows (127), so it waits again only after a new
# signal, never in a spin; and not at all for a job whose end bash lost
# (end_lost: then the status is that of the wait the signal cut short, or 0).
# Once a signal came the run only ends: later Ctrl-Cs are ignored from then
# on, as finish ignores them, for bash 5.2 can hang in its own handling of
# SIGINTs that come in quick succession while it waits.
wait_job() {
  local counted
  job_status=0
  while :; do
    if end_lost "$1"; then return 0; fi
    counted=$signals
    job_status=0
    wait "$1" 2>/dev/null || job_status=$?
    [ "$job_status" -gt 128 ] && [ "$signals" != "$counted" ] || return 0
    trap '' INT
  done
}

# Runs a command (or a function) in the background, ignoring Ctrl-C and
# reading /dev/null, and waits for its end (wait_job): a signal only ends the
# shell's wait, which then waits on. So the command is never cut short, and
# its status is its own (or a signal's, when one came before it started).
step() {
  (
    trap '' INT
    "$@"
  ) &
  wait_job "$!"
  return "$job_status"
}

case "$0" in
  */*) cd "${0%/*}/.." ;;
  *) cd .. ;;
esac
source tools/unit-flash.sh
source tools/unit-interface.sh

usage() {
  cat <<'EOF'
Usage: bash tools/run-unit.sh [OPTION]... [nodsp | nodspload | spi1]

Builds the model program, the controller program and the panel simulator
(in build-model/), lays the flash root (build-model/flash) and runs the
whole unit with this terminal as its front panel: the LCD, the LEDs and the
meters are drawn here, and key lines typed here go to the panel. The model
argument: nodsp (parameters stay in the model, nothing is compiled into the
simulated DSP), nodspload (the DSP keeps the image it runs), spi1.

Options:
  --ports BASE   the unit's ports, moved together: model console BASE (TCP
                 and UDP), dspcmd console BASE+2, LCD mirror BASE+4, view
                 server BASE+6, key lines BASE+8. Without it: 19272, 19274,
                 19276, 1212 and 19278.
  --hold KEY     holds KEY from power-up (repeatable), e.g. --hold Store
  --tcp          links the controller to the model over TCP with the login
                 in the flash root's controller/ModelLogin (user on the first
                 line, password on the second; without it "admin" and an
                 empty password) instead of the shared-memory channel
  --build DIR    runs the programs of the build folder DIR as they are
                 (nothing is configured or built); the flash root is DIR/flash
  --flash DIR    the flash root (laid from Firmware/Model/flash if absent)
  --headless     no terminal panel: key lines come from standard input or
                 the key-line port, frames go to the LCD mirror only
  --help         prints this text

Key lines: "press KEY" (held until "release KEY"), "release KEY",
"hold KEY SECONDS", "turn STEPS" (the encoder; negative turns left),
"amp OUTPUT DB" (turns the knob of the amplifier behind an output, named
as on its mute key, by DB: "amp HighL +6" when a level page asks for it;
the knobs are kept in FLASH.amp-knobs, beside the flash root), and the
short forms: a key name alone taps the key ("hold KEY 0.2"), a number alone
turns the encoder. Every way in takes the same lines. "quit" ends the unit,
typed in the terminal panel or, with --headless, on standard input (the
key-line port takes key lines only).
EOF
}

# The panel's keys as the panel simulator names them (the run-unit test
# checks that the two agree), so that --hold is checked before anything starts.
panel_keys=(Select Back Wizard Recall Store Utility GEQ XOVER PEQ Fenrix Compressor Delay Subharmonic Limiter RTA
  MuteLowL MuteLowR MuteMidL MuteMidR MuteHighL MuteHighR)

usage_error() {
  echo "run-unit: $1" >&2
  echo "See: bash tools/run-unit.sh --help" >&2
  exit 2
}

holds=()
tcp=0
headless=0
base=""
build=""
flash=""
model_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --help | -h) usage; exit 0 ;;
    --hold | --ports | --build | --flash)
      [ $# -ge 2 ] && [ -n "$2" ] && [ "${2#--}" = "$2" ] || usage_error "$1 needs a value"
      case "$1" in
        --hold) holds+=("$2") ;;
        --ports) base=$2 ;;
        --build) build=$2 ;;
        --flash) flash=$2 ;;
      esac
      shift 2 ;;
    --tcp) tcp=1; shift ;;
    --headless) headless=1; shift ;;
    nodsp | nodspload | spi1)
      [ ${#model_args[@]} -eq 0 ] || usage_error "one model argument at most"
      model_args=("$1"); shift ;;
    *) usage_error "unknown argument: $1" ;;
  esac
done

held_select=0 held_back=0
for key in "${holds[@]}"; do
  known=0
  for name in "${panel_keys[@]}"; do [ "$name" != "$key" ] || known=1; done
  [ "$known" = 1 ] || usage_error "--hold $key: no such key (the keys: ${panel_keys[*]})"
  [ "$key" != Select ] || held_select=1
  [ "$key" != Back ] || held_back=1
done
# Select and Back held from power-up: the technician mode, which ends the
# model program as it starts.
technician=$((held_select && held_back))

if [ -n "$base" ]; then
  [[ "$base" =~ ^[0-9]+$ ]] && [ "$base" -ge 1 ] && [ "$base" -le 65527 ] ||
    usage_error "--ports takes a port from 1 to 65527: $base"
  console_port=$base dspcmd_port=$((base + 2)) mirror_port=$((base + 4)) view_port=$((base + 6)) key_port=$((base + 8))
else
  console_port=19272 dspcmd_port=19274 mirror_port=19276 view_port=1212 key_port=19278
fi
ports=("$console_port" "$dspcmd_port" "$mirror_port" "$view_port" "$key_port")
port_names=("model console" "dspcmd console" "LCD mirror" "view server" "key lines")

if [ -n "$build" ]; then
  [ -d "$build" ] || usage_error "no build folder $build"
  top=$PWD
  cd "$build"
  build=$PWD
  cd "$top"
  build_here=0
else
  build="$PWD/build-model"
  build_here=1
fi
if [ -z "$flash" ]; then
  flash="$build/flash"
fi
case "$flash" in /*) ;; *) flash="$PWD/$flash" ;; esac
model="$build/Firmware/Model/Pelko_Model"
controller="$build/Firmware/Controller/Pelko_Controller"
panel_simulator="$build/Platform/panel_simulator"
if [ "$build_here" = 0 ]; then
  for program in "$model" "$controller" "$panel_simulator"; do
    [ -x "$program" ] || {
      echo "run-unit: $program is missing: build it (cmake --build $build --target ${program##*/})" >&2
      exit 1
    }
  done
fi

# Whether something listens on the TCP port, or holds the UDP port (awk's
# status 0; an awk the signal killed says nothing).
port_in_use() {
  local hex tables=(/proc/net/tcp /proc/net/tcp6)
  printf -v hex '%04X' "$1"
  [ "$2" = 0 ] || tables=(/proc/net/udp /proc/net/udp6)
  awk -v port="$hex" -v udp="$2" 'FNR > 1 { split($2, local, ":"); if (local[2] == port && (udp || $4 == "0A")) found = 1 }
       END { exit !found }' "${tables[@]}" </dev/null 2>/dev/null
}

refuse_port() {
  stop_point
  echo "run-unit: $1" >&2
  echo "End that unit, or move this one's ports with --ports BASE." >&2
  exit 1
}

# Refuses, naming the port, when something holds one of the unit's ports.
check_ports() {
  local i
  for i in "${!ports[@]}"; do
    ! port_in_use "${ports[$i]}" 0 ||
      refuse_port "port ${ports[$i]} (${port_names[$i]}) is in use: another unit runs on these ports?"
  done
  ! port_in_use "$console_port" 1 ||
    refuse_port "UDP port $console_port (model console) is in use: another unit runs on these ports?"
}

# The locks first, so that two runs started together cannot both pass the
# port check; nothing is written before them but empty lock files.
for i in "${!ports[@]}"; do
  lock="${TMPDIR:-/tmp}/pelko-unit-port-${ports[$i]}.lock"
  [ -e "$lock" ] || : >"$lock"
  exec {fd}<"$lock"
  flock -n "$fd" ||
    refuse_port "another unit holds port ${ports[$i]} (${port_names[$i]}): the lock $lock is taken."
done
check_ports
lock_flash_root "$flash" || exit 1
prefix="pelko-unit-$console_port-"

stop_point
# (Its trap runs between two of its commands: once the sleep has started,
# $! names it.)
(
  trap '' INT HUP
  trap 'kill ${!-} 2>/dev/null || true; exit 0' TERM
  sleep infinity &
  wait "$!"
) </dev/null >/dev/null 2>&1 &
waker=$!
helpers+=("$waker")

# mkdir (not -p) claims the folder: units started in the same second on one
# build folder each get their own. It is named (finish) once it is made.
mkdir -p "$build/unit-logs"
printf -v folder '%s/unit-logs/%(%Y%m%d-%H%M%S)T' "$build" -1
n=1
# Until mkdir makes one: it tries the next name only while the one it tried
# is taken, which a folder of finitely many names cannot be forever; any
# other failure (a folder it may not write, or none) ends the run.
until mkdir "$folder" 2>/dev/null; do
  stop_point
  [ -e "$folder" ] || { echo "run-unit: cannot make $folder" >&2; exit 1; }
  printf -v folder '%s/unit-logs/%(%Y%m%d-%H%M%S)T.%d' "$build" -1 "$n"
  n=$((n + 1))
done
logs=$folder
jobs_file="$logs/.jobs"
stop_point

if [ "$build_here" = 1 ]; then
  bash tools/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELKO_TESTS=OFF -DPELKO_EXTRAS=ON
  cmake --build "$build" -j "${PELKO_BUILD_JOBS:-$(nproc)}" --target Pelko_Model Pelko_Controller panel_simulator
  stop_point
  check_ports
fi

# In the background: its command substitutions and pipelines (see above),
# and a copy that Ctrl-C would cut short.
step lay_flash_root "$flash"
stop_point

# The MAC address on SYSTEM INFO is that of PELKO_NET_INTERFACE: unless it
# is given, the PC's own interface (the unit's emac0 is missing here).
if [ -z "${PELKO_NET_INTERFACE+given}" ]; then
  pick_net_interface /proc/net/route /sys/class/net
  [ -z "$net_interface" ] || export PELKO_NET_INTERFACE="$net_interface"
fi
export PELKO_FLASH_ROOT="$flash" PELKO_CONSOLE_PORT="$console_port" PELKO_DSPCMD_PORT="$dspcmd_port" \
  PELKO_LCD_MIRROR_PORT="$mirror_port" PELKO_PANEL_SIM_PORT="$key_port" PELKO_SHM_PREFIX="$prefix"
# The amplifier knobs the level-assist pages ask to turn, for the panel's
# "amp" lines and the simulated room; kept beside the flash root, as amps keep
# their knobs between runs.
export PELKO_SIM_AMP_KNOBS="$flash.amp-knobs"

# Starts a program in a process group of its own (so its own children end
# with it), reading /dev/null, its output in LOG.
start() {
  local name=$1 log=$2
  shift 2
  : >"$log" # there before anyone reads it
  setsid "$@" </dev/null >>"$log" 2>&1 &
  pids+=("$!")
  names+=("$name")
  ended+=(0)
}

# Reports a program that ended, once; fails when it did. Builtins only (the
# headless loop counts on that).
running() {
  local i=$1
  [ "${ended[$i]}" = 0 ] || return 1
  if job_running "${pids[$i]}"; then return 0; fi
  stop_point # one the signal ended as it started: not a program's end
  wait_job "${pids[$i]}"
  program_ended "$i" "$job_status"
  return 1
}

# Reports program I's end with its STATUS (and counts it: the headless loop).
program_ended() {
  local i=$1 status=$2
  ended[$i]=1
  ends=$((ends + 1))
  if [ "${names[$i]}" = model ] && [ "$technician" = 1 ]; then
    echo "run-unit: model ended (status $status), as the technician mode ends it by design; its log: $logs/model.log" >&2
  else
    echo "run-unit: ${names[$i]} ended (status $status); its log: $logs/${names[$i]}.log" >&2
  fi
}

starting_failed() {
  echo "run-unit: $1; the last lines of $2:" >&2
  tail -n 20 "$2" >&2
  exit 1
}

start model "$logs/model.log" "$model" "${model_args[@]}"
model_pid=${pids[0]}
# Ready once its console greets. Until then, or the model's end (running),
# a signal, or the last of the tries (each waits 5 s at most for a greeting).
ready=0
for ((try = 0; try < 1800; try++)); do
  stop_point
  running 0 || starting_failed "the model program did not start" "$logs/model.log"
  if { exec 3<>"/dev/tcp/127.0.0.1/$console_port" && read -r -t 5 _ <&3; } 2>/dev/null; then
    ready=1
  fi
  exec 3>&-
  [ "$ready" = 1 ] && break
  sleep 0.1
done
stop_point
[ "$ready" = 1 ] || starting_failed "the model's console did not answer on port $console_port" "$logs/model.log"

# The panel simulator's pseudo-terminal, once it also serves key lines.
panel_pty() {
  local line front=""
  pty=""
  while IFS= read -r line; do
    case "$line" in
      "Front panel on "*) [ -n "$front" ] || front=${line#Front panel on } ;;
      "Key lines on"*) pty=$front ;;
    esac
  done <"$logs/panel.log"
}

# The keys of --hold are the panel simulator's from its start, all held
# before the controller first reads the keys.
hold_options=()
for key in "${holds[@]}"; do hold_options+=(--hold "$key"); done
start panel "$logs/panel.log" "$panel_simulator" "${hold_options[@]}"
# Until it serves key lines, ends (running), a signal comes, or the tries end.
pty=""
for ((try = 0; try < 300; try++)); do
  stop_point
  running 1 || starting_failed "the panel simulator did not start" "$logs/panel.log"
  panel_pty
  [ -z "$pty" ] || break
  sleep 0.1
done
stop_point
[ -n "$pty" ] || starting_failed "the panel simulator did not start" "$logs/panel.log"

if [ "$tcp" = 1 ]; then
  login="$flash/controller/ModelLogin"
  if [ -f "$login" ]; then
    echo "The controller logs in to the model's console over TCP with the login in $login."
  else
    echo "The controller logs in to the model's console over TCP as \"admin\" with an empty password:"
    echo "$login (user on the first line, password on the second; mode 0600) is absent."
  fi
  model_host=127.0.0.1
else
  model_host=JunctraIPC
fi
# Over TCP the controller connects to PELKO_CONSOLE_PORT; its ModelPort
# argument only says that there is a model (0: none).
start controller "$logs/controller.log" env PELKO_PANEL_SERIAL="$pty" PELKO_MODEL_PID="$model_pid" \
  "$controller" 127.0.0.1 "$view_port" "$model_host" "$console_port"
stop_point

cat <<EOF
The unit runs${model_args:+ (${model_args[*]})}; its logs: $logs
  model console   nc 127.0.0.1 $console_port   (then: connect admin "")
  dspcmd console  nc 127.0.0.1 $dspcmd_port
  LCD mirror      127.0.0.1:$mirror_port   (1024-byte frames)
  view server     nc 127.0.0.1 $view_port
  key lines       nc 127.0.0.1 $key_port
  flash root      $flash
  shared memory   names beginning $prefix
EOF

# The terminal panel reads this terminal. It runs in the background, so
# that a signal reaches the trap at once (a foreground one would hold the
# trap until it ended), and it ignores Ctrl-C, as the shell makes every
# background command do: the run's end (finish) ends it. The script sleeps
# until it ends or a signal ends the waker: wait -n returns the first of the
# two to end (reaping it), or early for a signal, whose trap has set stop.
# Each return ends the loop but the waker's end by another hand, after which
# the panel alone is waited for: two passes at most. Only builtins run
# between the look at stop and wait -n, under which the shell reports no job
# to itself (see the headless loop): the waker a signal ends is seen.
if [ "$headless" = 0 ]; then
  python3 tools/unit-terminal.py "$mirror_port" "$key_port" "$logs/panel.log" "$logs/controller.log" <&0 &
  terminal=$!
  helpers+=("$terminal")
  while [ -z "$stop" ]; do
    ended_job=""
    wait -n -p ended_job "$terminal" "$waker" 2>/dev/null || true
    [ "${ended_job-}" = "$waker" ] || break
  done
  stop_point
  for i in 0 1 2; do running "$i" || true; done
  finish 0
fi

echo "Headless: key lines on standard input or on port $key_port, frames on the LCD mirror; \"quit\" on standard input, Ctrl-C or SIGTERM ends."

# The first refused login in the controller's log, reported once: tail
# follows the log as it grows (woken by the kernel, not by a timer), grep
# stops at the first such line. A process group of its own, ended with the run.
setsid sh -c 'tail -n +1 -f "$1" | grep -m1 "login refused" | { IFS= read -r line && printf "%s%s\n" "$2" "$line"; }' \
  login-watch "$logs/controller.log" "run-unit: the model refused the controller's login: " </dev/null >&2 &
helpers+=("$!")

# Key lines from standard input go on to the panel's port byte for byte, for
# the panel to take or refuse (and report) each. bash's read drops NUL bytes
# ("amp HighL 1<NUL>5" would arrive as "amp HighL 15"), so sed writes each
# NUL as \0000 and doubles each backslash, and printf %b restores both; it
# passes the lines through a named pipe in the log folder (no process
# substitution here, see the signals above; and bash closes a coprocess's
# pipe once the coprocess has ended, which drops what it wrote, as at once
# for an input that is empty or short). The
# reader ends with status 0 on "quit", otherwise at the end of the input (the
# unit runs on). A port that takes no more lines (the panel simulator ended)
# is reported once and the reader reads on, so that "quit" still ends the run.
read_keys() {
  trap '' PIPE
  local line open=1
  while IFS= read -r line || [ -n "$line" ]; do
    # With blanks around it or a CR before its LF too, as the terminal
    # panel and the panel take their lines.
    [[ $line =~ ^[[:blank:]]*quit[[:blank:]]*$'\r'?$ ]] && exit 0
    [ "$open" = 1 ] || continue
    printf '%b\n' "$line" 2>/dev/null >&4 || {
      open=0
      echo "run-unit: the key-line port $key_port takes no more lines; \"quit\" still ends the unit" >&2
    }
  done
  exit 1
}
key_lines="$logs/key-lines"
step mkfifo -m 600 "$key_lines" || { stop_point; echo "run-unit: $key_lines cannot be made" >&2; exit 1; }
stop_point
exec 6<&0
LC_ALL=C sed -u 's/\\/\\\\/g; s/\x00/\\0000/g' <&6 >"$key_lines" &
helpers+=("$!")
# A signal can cut the connect short: then the run ends as it asks.
{ exec 4<>"/dev/tcp/127.0.0.1/$key_port"; } 2>/dev/null ||
  { stop_point; echo "run-unit: the key-line port $key_port cannot be reached" >&2; exit 1; }
read_keys <"$key_lines" &
reader=$!
helpers+=("$reader")
exec 4>&- 6<&-

# Sleeps until a program ends, the reader ends or a signal ends the waker.
# Each pass first takes the ends that have come (running, and the reader's
# status), then waits (wait -n) for the first of those still running to end
# and takes that end: a program's is reported, the controller's ends the loop
# (so did the unit), the reader's too on quit (status 0; at the end of its
# input the unit runs on without it). A job that ended and was already
# reported to the shell is no longer one that wait -n sees; the shell reports
# a job a signal ended at its next wait or new process. So a pass that took
# an end (a wait) is made again before it waits; a pass that took none ran
# builtins only, under which the shell reports nothing, and wait -n sees
# every end since its checks. Each end is taken once, and wait -n returns
# early only for a signal (stop is set); a pass in which it took no job (a
# signal, or none left to wait for) ends the loop. So there are at most two
# passes a job and one more: none spins.
while [ -z "$stop" ]; do
  ends_before=$ends
  waiting=("$waker")
  for i in 0 1 2; do
    if running "$i"; then waiting+=("${pids[$i]}"); fi
  done
  [ "${ended[2]}" = 0 ] || break # the controller ended: so did the unit
  if [ -n "$reader" ] && ! job_running "$reader"; then
    wait_job "$reader"
    reader=""
    ends=$((ends + 1))
    [ "$job_status" != 0 ] || break # quit
  fi
  [ "$ends" = "$ends_before" ] || continue
  [ -z "$reader" ] || waiting+=("$reader")
  ended_job=""
  status=0
  wait -n -p ended_job "${waiting[@]}" 2>/dev/null || status=$?
  [ -n "${ended_job-}" ] || break
  if [ "$ended_job" = "$reader" ]; then
    reader=""
    [ "$status" != 0 ] || break # quit
  fi
  for i in 0 1 2; do
    if [ "$ended_job" = "${pids[$i]}" ]; then program_ended "$i" "$status"; fi
  done
done
finish 0
