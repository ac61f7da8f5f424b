#!/usr/bin/env bash
# The whole unit on the host: builds the model program, the controller program
# and the panel simulator, lays one flash root (build-model/flash, as
# tools/run-model.sh does), starts Pelko_Model, the simulated panel on a
# pseudo-terminal and Pelko_Controller on it, and draws the LCD and the LEDs
# in this terminal, which takes key lines ("press Store", "turn 2", "quit").
#   --hold KEY  holds a key from power-up (repeatable, e.g. --hold Store)
#   --tcp       links controller and model over TCP with the default login
# Other arguments go to the model program (for example "nodsp").
# Ending it ends exactly the processes it started.
set -euo pipefail
cd "$(dirname "$0")/.."

holds=()
tcp=0
model_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --hold) holds+=("$2"); shift 2 ;;
    --tcp) tcp=1; shift ;;
    *) model_args+=("$1"); shift ;;
  esac
done

bash tools/install-deps.sh
cmake -S . -B build-model -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELKO_TESTS=OFF -DPELKO_EXTRAS=ON
cmake --build build-model -j "${PELKO_BUILD_JOBS:-$(nproc)}" --target Pelko_Model Pelko_Controller panel_simulator

# The flash root exactly as tools/run-model.sh lays it (a root laid from older
# product data is moved aside).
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
run="$(mktemp -d /tmp/pelko-unit-XXXXXX)"
console_port="${PELKO_CONSOLE_PORT:-19272}"
mirror_port="${PELKO_LCD_MIRROR_PORT:-19276}"
export PELKO_FLASH_ROOT="$flash" PELKO_CONSOLE_PORT="$console_port"

pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$run"
}
trap finish EXIT INT TERM

# The model's own LCD mirror, if any, takes a free port; the controller's is the one drawn.
PELKO_LCD_MIRROR_PORT=0 build-model/Firmware/Model/Pelko_Model "${model_args[@]}" >"$run/model.log" 2>&1 &
model_pid=$!
pids+=("$model_pid")

PELKO_PANEL_SIM_PORT=0 build-model/Platform/panel_simulator <&- >"$run/panel.log" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
  grep -q "^Key lines on" "$run/panel.log" 2>/dev/null && break
  sleep 0.1
done
pty="$(sed -n 's/^Front panel on //p' "$run/panel.log" | head -n1)"
key_port="$(sed -n 's/^Key lines on 127.0.0.1://p' "$run/panel.log" | head -n1)"
if [ -z "$pty" ] || [ -z "$key_port" ]; then
  echo "run-unit: the panel simulator did not start" >&2
  cat "$run/panel.log" >&2
  exit 1
fi
for key in "${holds[@]}"; do
  exec 3<>"/dev/tcp/127.0.0.1/$key_port"
  echo "press $key" >&3
  exec 3>&-
done

controller_args=()
if [ "$tcp" = 1 ]; then
  controller_args=(127.0.0.1 1212 127.0.0.1 "$console_port")
fi
PELKO_PANEL_SERIAL="$pty" PELKO_MODEL_PID="$model_pid" PELKO_LCD_MIRROR_PORT="$mirror_port" \
  build-model/Firmware/Controller/Pelko_Controller "${controller_args[@]}" >"$run/controller.log" 2>&1 &
pids+=("$!")

echo "Logs in $run (model.log, controller.log, panel.log)"
python3 tools/unit-terminal.py "$mirror_port" "$key_port" "$run/panel.log"
