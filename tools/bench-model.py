#!/usr/bin/env python3
"""Figures of the host build's model program, side by side with a plain echo
server (not a test).

Uses the Release build that tools/run-model.sh makes (build-model/): the model
program and the benchmark's own programs from tools/bench/ (a compiled line
client used against both servers, a separate echo server program and a bare
TinyXML parse). Every model runs on the benchmark's own flash root, console
port and shared-memory names (PELKO_SHM_PREFIX), so it can run next to other
models; everything it made is removed at the end.

Prints:
  - start-up to console ready: cold (new flash root, first boot) and warm;
  - console lines per second, round trip and server CPU per line, one request
    at a time and pipelined, with 1, 4 and 16 clients, for a node SV and an SV
    of the chain bound to the DSP, each next to the echo server;
  - idle CPU and context switches with and without the DSP;
  - preset recall time and resident memory after N recalls and after idling;
  - chain load time (the loaded chain written again);
  - with callgrind: instructions per 50 ms tick while idle (with and without
    the DSP) and start-up instructions against the bare parse.

The machine is shared, so ratios measured side by side count; --cpus pins
every benchmark process to the given cores (taskset).
"""
import argparse
import glob
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(REPO, "build-model")
MODEL = os.path.join(BUILD, "Firmware/Model/Pelko_Model")
CLIENT = os.path.join(BUILD, "tools/bench/bench-line-client")
ECHO = os.path.join(BUILD, "tools/bench/bench-echo-server")
PARSE = os.path.join(BUILD, "tools/bench/bench-xml-parse")

NODE_LINES = ["set \\\\Node\\SV\\DeviceName Bench", "get \\\\Node\\SV\\DeviceName"]
CHAIN_LINES = ["set \\\\Preset\\OutputGains\\SV\\HighLeftOutputGain -3",
               "set \\\\Preset\\OutputGains\\SV\\HighLeftOutputGain -2"]
RECALL_LINE = "set \\\\Storage\\Presets\\SV\\Recall {}"
TICK_SECONDS = 0.05


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def context_switches(pid):
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as text:
                for line in text:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass  # a thread that just ended
    return total


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Console:
    """One console connection: send a line, read one reply line."""

    def __init__(self, port, deadline):
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise SystemExit("the console did not open")
                time.sleep(0.005)
        self.stream = self.sock.makefile("rb")
        self.line()  # the banner: the connection was accepted

    def line(self):
        text = self.stream.readline()
        if not text:
            raise SystemExit("the console closed")
        return text.decode(errors="replace").strip()

    def ask(self, text):
        self.sock.sendall(text.encode() + b"\r\n")
        return self.line()

    def close(self):
        self.stream.close()
        self.sock.close()


class Bench:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="model-bench-")
        self.prefix = f"bench{os.getpid()}_"
        self.processes = []

    def pinned(self, command):
        return (["taskset", "-c", self.args.cpus] if self.args.cpus else []) + command

    def flash_root(self, name):
        root = os.path.join(self.work, name)
        if not os.path.isdir(root):
            os.makedirs(root)
            shutil.copytree(os.path.join(REPO, "Firmware/Model/flash/usr"), os.path.join(root, "usr"))
        return root

    def start_model(self, root, extra=(), wrapper=(), ready_timeout=60):
        port = free_port()
        env = dict(os.environ, PELKO_FLASH_ROOT=root, PELKO_CONSOLE_PORT=str(port), PELKO_DSPCMD_PORT="0",
                   PELKO_LCD_MIRROR_PORT="0", PELKO_SHM_PREFIX=self.prefix)
        env.pop("PELKO_SHUTDOWN_COMMAND", None)
        log = open(os.path.join(self.work, "model.log"), "ab")
        start = time.monotonic()
        process = subprocess.Popen(self.pinned(list(wrapper) + [MODEL] + list(extra)), env=env, stdout=log,
                                   stderr=subprocess.STDOUT)
        log.close()
        self.processes.append(process)
        console = Console(port, start + ready_timeout)
        ready = time.monotonic() - start
        console.ask('connect admin ""')
        return process, port, console, ready

    def stop(self, process, console):
        try:
            console.sock.sendall(b"set \\\\Node\\SV\\Shutdown Yes\r\n")
            process.wait(timeout=20)
        except (OSError, subprocess.TimeoutExpired):
            pass
        console.close()
        if process.poll() is None:
            process.kill()
            process.wait()

    def start_echo(self):
        process = subprocess.Popen(self.pinned([ECHO, "0"]), stdout=subprocess.PIPE)
        self.processes.append(process)
        return process, int(process.stdout.readline())

    def client(self, port, pid, lines, mode, clients, count):
        command = [CLIENT, "--port", str(port), "--pid", str(pid), "--mode", mode, "--clients", str(clients),
                   "--lines", str(count), "--login"]
        for line in lines:
            command += ["--line", line]
        out = subprocess.run(self.pinned(command), capture_output=True, text=True, timeout=600).stdout
        return {k: float(v) for k, v in re.findall(r"(\w+)=([\d.]+)", out)}

    def cleanup(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(self.work, ignore_errors=True)
        for name in glob.glob(f"/dev/shm/{self.prefix}*"):
            try:
                os.unlink(name)
            except OSError:
                pass


def idle(pid, seconds):
    cpu0, switches0 = cpu_seconds(pid), context_switches(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - cpu0) / seconds * 100, (context_switches(pid) - switches0) / seconds


def median_run(run, times=3):
    """The run of median rate out of a few: the machine is shared, so one
    run can land on a busy moment."""
    runs = sorted((run() for _ in range(times)), key=lambda r: r.get("lines_per_s", 0))
    return runs[len(runs) // 2]


def console_figures(bench, pid, port, echo_pid, echo_port):
    print("console (model vs echo server; same client; rr = one request at a time)")
    print(f"  {'SV':5} {'mode':4} {'cl':>3} {'model l/s':>10} {'echo l/s':>10} {'ratio':>6} "
          f"{'rtt us':>8} {'cpu us/l':>9} {'echo cpu':>9} {'cpu x':>6} {'cut':>4}")
    for mode in ("rr", "pipe"):
        for clients in (1, 4, 16):
            count = bench.args.rr_lines if mode == "rr" else bench.args.pipe_lines
            count = max(1000, count // clients)
            echo = median_run(lambda: bench.client(echo_port, echo_pid, NODE_LINES, mode, clients, count))
            for name, lines in (("node", NODE_LINES), ("chain", CHAIN_LINES)):
                model = median_run(lambda: bench.client(port, pid, lines, mode, clients, count))
                ratio = model.get("lines_per_s", 0) / max(echo.get("lines_per_s", 1), 1)
                cpu_ratio = model.get("server_cpu_us_per_line", 0) / max(echo.get("server_cpu_us_per_line", 0), 0.01)
                print(f"  {name:5} {mode:4} {clients:3d} {model.get('lines_per_s', 0):10.0f} "
                      f"{echo.get('lines_per_s', 0):10.0f} {ratio:6.2f} {model.get('rtt_us', 0):8.1f} "
                      f"{model.get('server_cpu_us_per_line', 0):9.1f} {echo.get('server_cpu_us_per_line', 0):9.1f} "
                      f"{cpu_ratio:6.1f} {int(model.get('cut', 0)):4d}", flush=True)


def recall_figures(bench, console, pid, count):
    rss0 = resident_kb(pid)
    times = []
    for i in range(count):
        start = time.monotonic()
        reply = console.ask(RECALL_LINE.format(i % 5 + 1))
        times.append(time.monotonic() - start)
        if not reply.startswith("setr"):
            raise SystemExit(f"recall failed: {reply}")
    times.sort()
    rss = resident_kb(pid)
    print(f"preset recall ({count}): median {times[len(times) // 2] * 1000:.1f} ms, "
          f"max {times[-1] * 1000:.1f} ms; resident {rss0 / 1024:.1f} -> {rss / 1024:.1f} MB "
          f"({(rss - rss0) / 1024:+.2f} MB)", flush=True)


def chain_load_figures(console, count):
    """A write of the chain's configuration text loads the chain again (the
    same chain: compile, connect, push, the 100 ms wait before the unmute)."""
    reply = console.ask("get \\\\Node\\Wizard\\SV\\LoadedConfigString")
    parts = reply.split('"')
    if len(parts) < 5 or not parts[3]:
        raise SystemExit(f"no chain loaded: {reply}")
    line = f'set \\\\Node\\Wizard\\SV\\ConfigString "{parts[3]}"'
    times = []
    for _ in range(count):
        start = time.monotonic()
        reply = console.ask(line)
        times.append(time.monotonic() - start)
        if not reply.startswith("setr"):
            raise SystemExit(f"chain load failed: {reply}")
    times.sort()
    print(f"chain load ({count}): median {times[len(times) // 2] * 1000:.1f} ms, max {times[-1] * 1000:.1f} ms",
          flush=True)


def callgrind_total(out_file):
    with open(out_file) as text:
        for line in text:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    return 0


def callgrind_figures(bench):
    """Instructions per idle tick with and without the DSP, and start-up
    instructions (nodsp, warm) against the bare parse of the same files."""
    if shutil.which("valgrind") is None or shutil.which("callgrind_control") is None:
        print("callgrind: valgrind not installed, skipped")
        return
    root = bench.flash_root("cold")  # laid and started on before: a warm start
    files = sorted(glob.glob(os.path.join(root, "usr/xml/DA/*.xml")) +
                   glob.glob(os.path.join(root, "usr/xml/PO/*.xml")) +
                   glob.glob(os.path.join(root, "usr/xml/Config/*.xml")) +
                   glob.glob(os.path.join(root, "usr/xml/MicResponses/*.xml")))
    out = os.path.join(bench.work, "parse.callgrind")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", PARSE] + files,
                   capture_output=True, check=True)
    parse = callgrind_total(out)
    for extra in (["nodsp"], []):
        out = os.path.join(bench.work, "model.%p.callgrind")
        wrapper = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"]
        process, _, console, _ = bench.start_model(root, extra, wrapper, ready_timeout=600)
        pid = process.pid
        files = glob.glob(os.path.join(bench.work, f"model.{pid}.callgrind"))
        subprocess.run(["callgrind_control", "--dump=ready", str(pid)], capture_output=True)
        time.sleep(3)  # the start-up's own wait and the unmute
        subprocess.run(["callgrind_control", "--zero", str(pid)], capture_output=True)
        seconds = bench.args.tick_seconds
        time.sleep(seconds)
        subprocess.run(["callgrind_control", "--dump=idle", str(pid)], capture_output=True)
        dumps = sorted(glob.glob(os.path.join(bench.work, f"model.{pid}.callgrind.*")),
                       key=lambda p: int(p.rsplit(".", 1)[1]))
        startup = callgrind_total(dumps[0]) if dumps else 0
        per_tick = callgrind_total(dumps[-1]) / (seconds / TICK_SECONDS) if len(dumps) > 1 else 0
        label = "nodsp" if extra else "dsp"
        print(f"callgrind {label}: idle {per_tick / 1000:.0f}k instructions per tick", end="")
        if extra:
            print(f"; start-up {startup / 1e6:.1f}M instructions, bare parse {parse / 1e6:.1f}M, "
                  f"ratio {startup / max(parse, 1):.2f}", end="")
        print(flush=True)
        bench.stop(process, console)
        for name in files + dumps:
            if os.path.exists(name):
                os.unlink(name)


def main():
    global MODEL
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=MODEL, help="the model program (default: the build-model one)")
    parser.add_argument("--cpus", default="", help="pin every benchmark process to these cores (taskset list)")
    parser.add_argument("--rr-lines", type=int, default=20000, help="request/answer lines per run (over all clients)")
    parser.add_argument("--pipe-lines", type=int, default=100000, help="pipelined lines per run (over all clients)")
    parser.add_argument("--recalls", type=int, default=1000)
    parser.add_argument("--chain-loads", type=int, default=100)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--idle-memory-minutes", type=float, default=10)
    parser.add_argument("--tick-seconds", type=float, default=5, help="callgrind's idle window")
    parser.add_argument("--skip", default="", help="comma list of: console,recall,chain,memory,callgrind")
    args = parser.parse_args()
    skip = set(filter(None, args.skip.split(",")))

    MODEL = args.program
    missing = [p for p in (MODEL, CLIENT, ECHO, PARSE) if not os.path.exists(p)]
    if missing:
        sys.exit("missing " + ", ".join(missing) + ": run tools/run-model.sh once, then "
                 "cmake --build build-model --target bench-line-client bench-echo-server bench-xml-parse")

    bench = Bench(args)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        echo, echo_port = bench.start_echo()
        cold_root = bench.flash_root("cold")
        process, _, console, cold = bench.start_model(cold_root)
        bench.stop(process, console)
        process, _, console, warm = bench.start_model(cold_root)
        bench.stop(process, console)
        process, _, console, warm_nodsp = bench.start_model(cold_root, ["nodsp"])
        time.sleep(1.5)
        cpu, switches = idle(process.pid, args.idle_seconds)
        print(f"start-up to console ready: cold {cold:.3f} s, warm {warm:.3f} s, warm nodsp {warm_nodsp:.3f} s")
        print(f"idle nodsp: {cpu:.2f} % of one core, {switches:.0f} context switches/s")
        if "console" not in skip:
            console_figures(bench, process.pid, console_port(console), echo.pid, echo_port)
        bench.stop(process, console)

        process, port, console, _ = bench.start_model(cold_root)
        time.sleep(1.5)
        rss_start = resident_kb(process.pid)
        cpu, switches = idle(process.pid, args.idle_seconds)
        print(f"idle with the DSP: {cpu:.2f} % of one core, {switches:.0f} context switches/s; "
              f"resident after start-up {rss_start / 1024:.1f} MB", flush=True)
        if "console" not in skip:
            console_figures(bench, process.pid, port, echo.pid, echo_port)
        if "recall" not in skip:
            recall_figures(bench, console, process.pid, args.recalls)
        if "chain" not in skip:
            chain_load_figures(console, args.chain_loads)
        if "memory" not in skip:
            rss0 = resident_kb(process.pid)
            time.sleep(args.idle_memory_minutes * 60)
            rss = resident_kb(process.pid)
            print(f"idle {args.idle_memory_minutes:g} min: resident {rss0 / 1024:.1f} -> {rss / 1024:.1f} MB "
                  f"({(rss - rss0) / 1024:+.2f} MB); since start-up {(rss - rss_start) / 1024:+.2f} MB", flush=True)
        bench.stop(process, console)
        if "callgrind" not in skip:
            callgrind_figures(bench)
    finally:
        bench.cleanup()


def console_port(console):
    return console.sock.getpeername()[1]


if __name__ == "__main__":
    main()
