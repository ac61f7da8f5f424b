#!/usr/bin/env python3
"""Figures of the host build's model program, side by side with a plain echo
server (not a test).

Uses the Release build that tools/run-model.sh makes (build-model/): the model
program and the benchmark's own programs from tools/bench/ (a compiled line
client used against every server, a separate echo server program, a server
that answers each line after two condition-variable hand-offs between three
threads, the least a DSP-bound set needs, and a bare TinyXML parse). Every model runs on the benchmark's own flash root, console
port and shared-memory names (PELKO_SHM_PREFIX), so it can run next to other
models; everything it made is removed at the end.

Prints:
  - start-up to console ready: cold (new flash root, first boot) and warm;
  - console lines per second, round trip and server CPU per line, one request
    at a time and pipelined, with 1, 4 and 16 clients, for a node SV and an SV
    of the chain bound to the DSP, each next to the echo server, the chain's
    also next to the hand-off server;
  - idle CPU and context switches with and without the DSP;
  - preset recall time and resident memory after N recalls and after idling;
  - chain load time (the loaded chain written again);
  - with callgrind: instructions per 50 ms tick while idle (with and without
    the DSP) and start-up instructions against the bare parse.

The machine is shared, so ratios measured side by side count; --cpus pins
every benchmark process to the given cores (taskset). Every figure is printed
with the priority setting the model ran with (--realtime sets
PELKO_REALTIME_PRIORITIES=1) and the machine's load, and checks itself: a
figure the machine cannot give (the model answering more lines per second
than an echo server, or for less CPU per line, a time that is not positive,
lines missing) is printed as SUSPECT and measured again. Pipelined, the
console sends the replies of the lines it has at hand together, so there the
ceiling is an echo server that does the same (bench-echo-server gather); the
ratios stay against the plain echo. Each console figure is the median of
--runs runs, with their minimum and maximum.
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
HANDOFF = os.path.join(BUILD, "tools/bench/bench-handoff")
PARSE = os.path.join(BUILD, "tools/bench/bench-xml-parse")

NODE_LINES = ["set \\\\Node\\SV\\DeviceName Bench", "get \\\\Node\\SV\\DeviceName"]
CHAIN_LINES = ["set \\\\Preset\\OutputGains\\SV\\HighLeftOutputGain -3",
               "set \\\\Preset\\OutputGains\\SV\\HighLeftOutputGain -2"]
RECALL_LINE = "set \\\\Storage\\Presets\\SV\\Recall {}"
TICK_SECONDS = 0.05
# The wait a chain load makes before it unmutes: part of every recall.
RECALL_WAIT_MS = 100.0


def setting(args):
    return "priorities on" if args.realtime else "priorities off"


def tag(args):
    """What every figure is printed with: the priority setting and the load."""
    return f"[{setting(args)}, load {os.getloadavg()[0]:.1f}]"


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
        env.pop("PELKO_REALTIME_PRIORITIES", None)
        if self.args.realtime:
            env["PELKO_REALTIME_PRIORITIES"] = "1"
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

    def start_server(self, command):
        process = subprocess.Popen(self.pinned(command), stdout=subprocess.PIPE)
        self.processes.append(process)
        return process, int(process.stdout.readline())

    def client(self, port, pid, lines, mode, clients, count):
        command = [CLIENT, "--port", str(port), "--pid", str(pid), "--mode", mode, "--clients", str(clients),
                   "--lines", str(count), "--login"]
        for line in lines:
            command += ["--line", line]
        out = subprocess.run(self.pinned(command), capture_output=True, text=True, timeout=600).stdout
        return {k: float(v) for k, v in re.findall(r"(\w+)=(-?[\d.]+)", out)}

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


def runs_of(run, times):
    """Several runs, ordered by rate: the machine is shared, so one run can
    land on a busy moment; the median counts, the others show the spread."""
    return sorted((run() for _ in range(times)), key=lambda r: r.get("lines_per_s", 0))


def doubt(model, ceiling, count):
    """Why a model figure cannot be right beside the ceiling's (an echo
    server's figure of the same run), or None."""
    if model.get("seconds", 0) <= 0 or model.get("rtt_us", 0) < 0 or model.get("server_cpu_us_per_line", 0) <= 0:
        return "a time that is not positive"
    if model.get("lines", 0) < count or model.get("cut", 0) > 0:
        return "lines missing"
    if model.get("lines_per_s", 0) > ceiling.get("lines_per_s", 0):
        return "more lines per second than an echo server"
    if model.get("server_cpu_us_per_line", 0) < ceiling.get("server_cpu_us_per_line", 0):
        return "less CPU per line than an echo server"
    return None


def console_figures(bench, pid, port, servers):
    """servers: (pid, port) of the echo server, the gathering echo server and
    the hand-off server."""
    args = bench.args
    print(f"console (model vs echo server; same client; rr = one request at a time; l/s median [min-max]) "
          f"{tag(args)}")
    for mode in ("rr", "pipe"):
        for clients in (1, 4, 16):
            count = args.rr_lines if mode == "rr" else args.pipe_lines
            count = max(1000, count // clients)
            # A suspect figure is measured again, the servers beside it too.
            for attempt in range(3):
                floors = {name: runs_of(lambda: bench.client(p, server_pid, NODE_LINES, mode, clients, count),
                                        args.runs)
                          for name, (server_pid, p) in servers.items()}
                echo = floors["echo"][len(floors["echo"]) // 2]
                handoff = floors["handoff"][len(floors["handoff"]) // 2]
                ceiling = echo if mode == "rr" else floors["gather"][-1]
                models = {name: runs_of(lambda: bench.client(port, pid, lines, mode, clients, count), args.runs)
                          for name, lines in (("node", NODE_LINES), ("chain", CHAIN_LINES))}
                whys = {name: doubt(runs[len(runs) // 2], ceiling, count * clients) for name, runs in models.items()}
                if all(why is None for why in whys.values()) or attempt == 2:
                    break
                print(f"    SUSPECT ({'; '.join(f'{n}: {w}' for n, w in whys.items() if w)}), measuring again "
                      f"{tag(args)}", flush=True)
            for name, runs in models.items():
                model = runs[len(runs) // 2]
                rate = model.get("lines_per_s", 0)
                cpu = model.get("server_cpu_us_per_line", 0)
                echo_cpu = echo.get("server_cpu_us_per_line", 0)
                text = (f"  {name:5} {mode:4} {clients:2d} cl: {rate:8.0f} l/s [{runs[0].get('lines_per_s', 0):.0f}-"
                        f"{runs[-1].get('lines_per_s', 0):.0f}], echo {echo.get('lines_per_s', 0):.0f} "
                        f"x{rate / max(echo.get('lines_per_s', 1), 1):.2f}")
                if name == "chain":
                    text += (f", hand-off {handoff.get('lines_per_s', 0):.0f} "
                             f"x{rate / max(handoff.get('lines_per_s', 1), 1):.2f}")
                text += (f"; rtt {model.get('rtt_us', 0):.1f} us; cpu {cpu:.1f} us/l, echo {echo_cpu:.1f}, "
                         f"x{cpu / max(echo_cpu, 0.01):.1f}; cut {int(model.get('cut', 0))}")
                if whys[name] is not None:
                    text += f" SUSPECT ({whys[name]})"
                print(text + " " + tag(args), flush=True)


def recall_figures(bench, console, pid, count):
    rss0 = resident_kb(pid)
    for attempt in range(3):
        times = []
        for i in range(count):
            start = time.monotonic()
            reply = console.ask(RECALL_LINE.format(i % 5 + 1))
            times.append((time.monotonic() - start) * 1000)
            if not reply.startswith("setr"):
                raise SystemExit(f"recall failed: {reply}")
        times.sort()
        # A recall waits 100 ms before it unmutes: one that took less was not a recall.
        if times[0] >= RECALL_WAIT_MS:
            break
        print(f"  SUSPECT (a recall of {times[0]:.1f} ms, less than its {RECALL_WAIT_MS:.0f} ms wait), "
              f"measuring again {tag(bench.args)}", flush=True)
    rss = resident_kb(pid)
    median = times[len(times) // 2]
    print(f"preset recall ({count}): min {times[0]:.1f} / median {median:.1f} / max {times[-1]:.1f} ms; "
          f"minus the {RECALL_WAIT_MS:.0f} ms wait: {times[0] - RECALL_WAIT_MS:.1f} / {median - RECALL_WAIT_MS:.1f} / "
          f"{times[-1] - RECALL_WAIT_MS:.1f} ms; resident {rss0 / 1024:.1f} -> {rss / 1024:.1f} MB "
          f"({(rss - rss0) / 1024:+.2f} MB) {tag(bench.args)}", flush=True)


def chain_load_figures(bench, console, count):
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
    print(f"chain load ({count}): median {times[len(times) // 2] * 1000:.1f} ms, max {times[-1] * 1000:.1f} ms "
          f"{tag(bench.args)}",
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
        print(" " + tag(bench.args), flush=True)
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
    parser.add_argument("--runs", type=int, default=3, help="runs of each console figure (min/median/max)")
    parser.add_argument("--realtime", action="store_true", help="the model with PELKO_REALTIME_PRIORITIES=1")
    args = parser.parse_args()
    skip = set(filter(None, args.skip.split(",")))

    MODEL = args.program
    missing = [p for p in (MODEL, CLIENT, ECHO, HANDOFF, PARSE) if not os.path.exists(p)]
    if missing:
        sys.exit("missing " + ", ".join(missing) + ": run tools/run-model.sh once, then cmake --build build-model "
                 "--target bench-line-client bench-echo-server bench-handoff bench-xml-parse")

    bench = Bench(args)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        print(f"bench-model: {MODEL}, {setting(args)}, "
              f"{'cores ' + args.cpus if args.cpus else 'any core'} {tag(args)}", flush=True)
        servers = {}
        for name, command in (("echo", [ECHO, "0"]), ("gather", [ECHO, "0", "gather"]), ("handoff", [HANDOFF, "0"])):
            process, port = bench.start_server(command)
            servers[name] = (process.pid, port)
        cold_root = bench.flash_root("cold")
        process, _, console, cold = bench.start_model(cold_root)
        bench.stop(process, console)
        process, _, console, warm = bench.start_model(cold_root)
        bench.stop(process, console)
        process, _, console, warm_nodsp = bench.start_model(cold_root, ["nodsp"])
        time.sleep(1.5)
        cpu, switches = idle(process.pid, args.idle_seconds)
        print(f"start-up to console ready: cold {cold:.3f} s, warm {warm:.3f} s, warm nodsp {warm_nodsp:.3f} s "
              f"{tag(args)}")
        print(f"idle nodsp: {cpu:.2f} % of one core, {switches:.0f} context switches/s {tag(args)}")
        if "console" not in skip:
            console_figures(bench, process.pid, console_port(console), servers)
        bench.stop(process, console)

        process, port, console, _ = bench.start_model(cold_root)
        time.sleep(1.5)
        rss_start = resident_kb(process.pid)
        cpu, switches = idle(process.pid, args.idle_seconds)
        print(f"idle with the DSP: {cpu:.2f} % of one core, {switches:.0f} context switches/s; "
              f"resident after start-up {rss_start / 1024:.1f} MB {tag(args)}", flush=True)
        if "console" not in skip:
            console_figures(bench, process.pid, port, servers)
        if "recall" not in skip:
            recall_figures(bench, console, process.pid, args.recalls)
        if "chain" not in skip:
            chain_load_figures(bench, console, args.chain_loads)
        if "memory" not in skip:
            rss0 = resident_kb(process.pid)
            time.sleep(args.idle_memory_minutes * 60)
            rss = resident_kb(process.pid)
            print(f"idle {args.idle_memory_minutes:g} min: resident {rss0 / 1024:.1f} -> {rss / 1024:.1f} MB "
                  f"({(rss - rss0) / 1024:+.2f} MB); since start-up {(rss - rss_start) / 1024:+.2f} MB {tag(args)}",
                  flush=True)
        bench.stop(process, console)
        if "callgrind" not in skip:
            callgrind_figures(bench)
    finally:
        bench.cleanup()


def console_port(console):
    return console.sock.getpeername()[1]


if __name__ == "__main__":
    main()
