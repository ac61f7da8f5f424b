#!/usr/bin/env python3
"""Idle CPU and wake-ups of the whole unit on the host (a benchmark, not a test).

Starts Pelko_Model (with the simulated DSP unless --nodsp), the panel
simulator on a pseudo-terminal and Pelko_Controller on it, from a build folder
(default build-model, as tools/run-unit.sh builds it), each on a temporary
flash root, free ports and a shared-memory prefix of their own. Once the
controller has entered its main mode and settled on Home (on its processing
view, or on its analyser view with --view rta, reached by two presses of
Select), it samples over a window, for each program and each of its named
threads, the CPU time (percent of one core) and the wake-ups (voluntary
context switches: each is one sleep that something ended).

With --script, tools/run-unit.sh --headless starts the unit instead (from
the same build folder, on a temporary flash root and free ports, standard
input open and nothing typed), and its own CPU is measured beside the
programs': the script's process with the children it has waited for (the
processes it ran and reaped in the window) and its helpers still running
(every process below it but the three programs and theirs).

Every figure is printed with the priority setting the programs ran with (and
how many threads really ran round-robin) and the machine's load. A figure
outside what the machine can do (negative, more than the cores it may use, a
window much longer than asked) is printed as suspect and measured again.
Ends exactly the processes it started and removes what it laid.

    python3 tools/bench-unit-idle.py [--build build-model] [--seconds 20]
        [--settle 3] [--runs 3] [--cpus 4,5] [--view processing|rta]
        [--nodsp] [--realtime] [--script [tools/run-unit.sh]]
"""
import argparse
import os
import re
import shutil
import signal
import socket
import random
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")
SCHED_RR = 2
PROGRAMS = ("model", "controller", "panel")
# The programs by the names the kernel gives them (15 characters at most).
COMMANDS = {"Pelko_Model": "model", "Pelko_Controlle": "controller", "panel_simulator": "panel"}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def stat_fields(base):
    """The fields of a process's or thread's stat after its name, and its
    voluntary switches; None once gone."""
    try:
        with open(f"{base}/stat") as f:
            text = f.read()
        with open(f"{base}/status") as f:
            status = f.read()
    except OSError:
        return None
    voluntary = sum(int(line.split()[1]) for line in status.splitlines()
                    if line.startswith("voluntary_ctxt_switches"))
    return text[text.rindex(")") + 2:].split(), voluntary


def task_sample(pid, tid):
    """(name, cpu seconds, voluntary switches, policy) of a thread; None once gone."""
    base = f"/proc/{pid}/task/{tid}"
    try:
        with open(f"{base}/comm") as f:
            name = f.read().strip()
    except OSError:
        return None
    stat = stat_fields(base)
    if stat is None:
        return None
    fields, voluntary = stat
    # The scheduler's own count of the time on a core, in nanoseconds, where
    # the kernel keeps it; else user and system time in clock ticks.
    try:
        with open(f"{base}/schedstat") as f:
            cpu = int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        cpu = (int(fields[11]) + int(fields[12])) / TICKS
    return name, cpu, voluntary, int(fields[38])


def process_sample(pid):
    threads = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    for tid in tids:
        sample = task_sample(pid, tid)
        if sample is not None:
            threads[int(tid)] = sample
    return threads


def wait_for(path, text, limit):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        try:
            with open(path, errors="replace") as f:
                if text in f.read():
                    return True
        except OSError:
            pass
        time.sleep(0.05)
    return False


def line_after(path, prefix):
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith(prefix):
                return line[len(prefix):].strip()
    return None


def cores(args):
    if not args.cpus:
        return os.cpu_count()
    count = 0
    for part in args.cpus.split(","):
        low, _, high = part.partition("-")
        count += int(high or low) - int(low) + 1
    return count


def process_stat(pid):
    """(ppid, process group, cpu ticks of the process, of its reaped children,
    voluntary switches); None once gone."""
    stat = stat_fields(f"/proc/{pid}")
    if stat is None:
        return None
    fields, voluntary = stat
    return int(fields[1]), int(fields[2]), int(fields[11]) + int(fields[12]), int(fields[13]) + int(fields[14]), \
        voluntary


def script_sample(script, programs):
    """The script's processes: {pid: (cpu ticks with reaped children, voluntary
    switches)} for the script and every process below it but the programs
    and the processes below them."""
    stats = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = process_stat(int(entry))
            if stat is not None:
                stats[int(entry)] = stat
    children = {}
    for pid, stat in stats.items():
        children.setdefault(stat[0], []).append(pid)
    found = {}
    todo = [script]
    while todo:
        pid = todo.pop()
        if pid not in stats or pid in programs:
            continue
        _, _, ticks, reaped, voluntary = stats[pid]
        found[pid] = (ticks + reaped, voluntary)
        todo.extend(children.get(pid, []))
    return found


def script_figures(before, after, wall):
    """CPU % and wake-ups/s of the script's processes over the window; a
    helper that began in the window counts from nothing, one that ended is
    in its parent's reaped children."""
    ticks = voluntary = 0
    for pid, (ticks1, voluntary1) in after.items():
        ticks0, voluntary0 = before.get(pid, (0, 0))
        ticks += ticks1 - ticks0
        voluntary += voluntary1 - voluntary0
    return 100.0 * ticks / TICKS / wall, voluntary / wall, len(after)


def window(pids, seconds, script=None):
    """Per program: (cpu %, wake-ups/s, {thread name: [cpu %, wake-ups/s, threads]},
    round-robin threads), and the window's wall time; with SCRIPT (its pid),
    also "script": (cpu %, wake-ups/s, processes)."""
    programs = set(pids.values())
    before = {name: process_sample(pid) for name, pid in pids.items()}
    script_before = script_sample(script, programs) if script else None
    wall0 = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - wall0
    after = {name: process_sample(pid) for name, pid in pids.items()}
    script_after = script_sample(script, programs) if script else None
    figures = {}
    for name in pids:
        if before[name] is None or after[name] is None:
            sys.exit(f"bench-unit-idle: the {name} program ended during the run")
        cpu = wakeups = 0
        threads = {}
        round_robin = 0
        for tid, (thread, seconds, voluntary, policy) in after[name].items():
            round_robin += policy == SCHED_RR
            if tid not in before[name]:
                continue  # a thread that began in the window: its start is not idle work
            _, seconds0, voluntary0, _ = before[name][tid]
            thread_cpu = 100.0 * (seconds - seconds0) / wall
            thread_wakeups = (voluntary - voluntary0) / wall
            cpu += thread_cpu
            wakeups += thread_wakeups
            entry = threads.setdefault(thread, [0.0, 0.0, 0])
            entry[0] += thread_cpu
            entry[1] += thread_wakeups
            entry[2] += 1
        figures[name] = (cpu, wakeups, threads, round_robin)
    if script:
        if script not in script_after:
            sys.exit("bench-unit-idle: the run-unit script ended during the run")
        figures["script"] = script_figures(script_before, script_after, wall)
    return figures, wall


def suspect(figures, wall, args):
    """Why these figures cannot be right, or None."""
    if wall > args.seconds * 1.5 + 1:
        return f"the {args.seconds:g} s window took {wall:.1f} s"
    limit = 100.0 * cores(args) + 5
    for name, (cpu, wakeups, *_) in figures.items():
        if cpu < 0 or wakeups < 0:
            return f"{name}: a negative figure"
        if cpu > limit:
            return f"{name}: {cpu:.1f} % is more than the {cores(args)} cores it may use"
    return None


def press(port, key):
    with socket.create_connection(("127.0.0.1", port), timeout=10) as keys:
        keys.sendall(f"press {key}\n".encode())
        time.sleep(0.3)
        keys.sendall(f"release {key}\n".encode())
        time.sleep(0.3)


def one_run(args, run):
    build = os.path.join(ROOT, args.build)
    model = os.path.join(build, "Firmware/Model/Pelko_Model")
    controller = os.path.join(build, "Firmware/Controller/Pelko_Controller")
    panel = os.path.join(build, "Platform/panel_simulator")
    for program in (model, controller, panel):
        if not os.access(program, os.X_OK):
            sys.exit(f"bench-unit-idle: {program} is missing; build it first")

    folder = tempfile.mkdtemp(prefix="pelko-idle-")
    shutil.copytree(os.path.join(ROOT, "Firmware/Model/flash"), os.path.join(folder, "flash"))
    env = dict(os.environ)
    env.pop("PELKO_SHUTDOWN_COMMAND", None)
    env.pop("PELKO_REALTIME_PRIORITIES", None)
    env.update({
        "PELKO_FLASH_ROOT": os.path.join(folder, "flash"),
        "PELKO_CONSOLE_PORT": str(free_port()),
        "PELKO_DSPCMD_PORT": "0",
        "PELKO_LCD_MIRROR_PORT": "0",
        "PELKO_SHM_PREFIX": f"idle{os.getpid()}_{run}_",
    })
    if args.realtime:
        env["PELKO_REALTIME_PRIORITIES"] = "1"
    pinned = ["taskset", "-c", args.cpus] if args.cpus else []
    started = []

    def start(command, log, extra=None):
        process = subprocess.Popen(pinned + command, stdin=subprocess.DEVNULL, stdout=open(log, "w"),
                                   stderr=subprocess.STDOUT, env=dict(env, **(extra or {})))
        started.append(process)
        return process

    try:
        model_process = start([model] + (["nodsp"] if args.nodsp else []), os.path.join(folder, "model.log"))
        panel_log = os.path.join(folder, "panel.log")
        # With a key port the simulator outlives its closed standard input.
        panel_process = start([panel], panel_log, {"PELKO_PANEL_SIM_PORT": "0"})
        if not wait_for(panel_log, "Key lines on ", 10):
            sys.exit("bench-unit-idle: the panel simulator did not start")
        pty = line_after(panel_log, "Front panel on ")
        key_port = int(line_after(panel_log, "Key lines on 127.0.0.1:"))
        controller_log = os.path.join(folder, "controller.log")
        controller_process = start([controller, "127.0.0.1", "0", "JunctraIPC", env["PELKO_CONSOLE_PORT"]],
                                   controller_log,
                                   {"PELKO_PANEL_SERIAL": pty, "PELKO_MODEL_PID": str(model_process.pid)})
        if not wait_for(controller_log, "Enter Main Mode", 120):
            sys.exit("bench-unit-idle: the controller did not reach its main mode")
        time.sleep(args.settle)
        with open(controller_log, errors="replace") as f:
            if "no serial Port found" in f.read():
                sys.exit("bench-unit-idle: the controller did not open the panel's line")
        if args.view == "rta":
            # Home's views in order: processing, dynamics, analyser.
            press(key_port, "Select")
            press(key_port, "Select")
            time.sleep(args.settle)

        pids = {"model": model_process.pid, "controller": controller_process.pid, "panel": panel_process.pid}
        for attempt in range(3):
            load = os.getloadavg()[0]
            figures, wall = window(pids, args.seconds)
            load = max(load, os.getloadavg()[0])
            why = suspect(figures, wall, args)
            if why is None:
                return figures, load
            print(f"  run {run + 1}: SUSPECT ({why}; load {load:.1f}), measuring again", flush=True)
        sys.exit("bench-unit-idle: no believable figures after three windows")
    finally:
        for process in started:
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
        for process in started:
            process.wait()
        prefix = env["PELKO_SHM_PREFIX"]
        for name in os.listdir("/dev/shm"):
            if name.startswith(prefix) or name.startswith("sem." + prefix):
                os.remove(os.path.join("/dev/shm", name))
        shutil.rmtree(folder, ignore_errors=True)


def port_free(port, kind=socket.SOCK_STREAM):
    with socket.socket(socket.AF_INET, kind) as probe:
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            probe.bind(("0.0.0.0", port))
            return True
        except OSError:
            return False


def free_base():
    """A base whose nine ports (the unit's five and the gaps) are free."""
    for _ in range(200):
        base = random.randrange(20000, 60000, 10)
        if all(port_free(base + k) for k in range(9)) and port_free(base, socket.SOCK_DGRAM):
            return base
    sys.exit("bench-unit-idle: no free ports found")


def read_text(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def script_run(args, run):
    """One run of tools/run-unit.sh --headless at Home: the figures of the
    script and of the three programs."""
    build = os.path.join(ROOT, args.build)
    script = os.path.join(ROOT, args.script)
    folder = tempfile.mkdtemp(prefix="pelko-idle-")
    env = dict(os.environ)
    env.pop("PELKO_SHUTDOWN_COMMAND", None)
    env.pop("PELKO_REALTIME_PRIORITIES", None)
    if args.realtime:
        env["PELKO_REALTIME_PRIORITIES"] = "1"
    pinned = ["taskset", "-c", args.cpus] if args.cpus else []
    out_path, err_path = os.path.join(folder, "out"), os.path.join(folder, "err")
    command = pinned + ["bash", script, "--headless", "--build", build, "--flash", os.path.join(folder, "flash"),
                        "--ports", str(free_base())] + (["nodsp"] if args.nodsp else [])
    with open(out_path, "w") as out, open(err_path, "w") as err:
        # Standard input stays open and silent: the script waits for key lines.
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=out, stderr=err, env=env)
    logs = None
    try:
        end = time.monotonic() + 120
        while logs is None and time.monotonic() < end and process.poll() is None:
            found = re.search(r"its logs: (.*)$", read_text(out_path), re.M)
            logs = found.group(1) if found else None
            time.sleep(0.05)
        if logs is None:
            sys.exit("bench-unit-idle: the unit did not start:\n" + read_text(out_path) + read_text(err_path))
        if not wait_for(os.path.join(logs, "controller.log"), "Enter Main Mode", 120):
            sys.exit("bench-unit-idle: the controller did not reach its main mode")
        time.sleep(args.settle)
        if args.view == "rta":
            key_port = int(re.search(r"key lines\s+nc 127.0.0.1 (\d+)", read_text(out_path)).group(1))
            press(key_port, "Select")
            press(key_port, "Select")
            time.sleep(args.settle)
        pids = {}
        for entry in filter(str.isdigit, os.listdir("/proc")):
            stat = process_stat(int(entry))
            name = COMMANDS.get(read_text(f"/proc/{entry}/comm").strip())
            if stat is not None and stat[0] == process.pid and name:
                pids[name] = int(entry)
        if set(pids) != set(PROGRAMS):
            sys.exit(f"bench-unit-idle: the script runs {sorted(pids)}, not the three programs")
        for attempt in range(3):
            load = os.getloadavg()[0]
            figures, wall = window(pids, args.seconds, process.pid)
            load = max(load, os.getloadavg()[0])
            why = suspect(figures, wall, args)
            if why is None:
                return figures, load
            print(f"  run {run + 1}: SUSPECT ({why}; load {load:.1f}), measuring again", flush=True)
        sys.exit("bench-unit-idle: no believable figures after three windows")
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
        try:
            process.wait(60)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        if logs and os.path.dirname(logs) == os.path.join(build, "unit-logs"):
            shutil.rmtree(logs, ignore_errors=True)
        shutil.rmtree(folder, ignore_errors=True)


def spread(values):
    ordered = sorted(values)
    return f"{ordered[0]:.2f} / {statistics.median(ordered):.2f} / {ordered[-1]:.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-model")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=3)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cpus", default="", help="pin the three programs to these cores (taskset list)")
    parser.add_argument("--view", choices=("processing", "rta"), default="processing", help="Home's view")
    parser.add_argument("--nodsp", action="store_true", help="the model without the simulated DSP")
    parser.add_argument("--realtime", action="store_true", help="PELKO_REALTIME_PRIORITIES=1")
    parser.add_argument("--script", nargs="?", const="tools/run-unit.sh", default=None,
                        help="start the unit with this run-unit script, headless, and measure it too")
    args = parser.parse_args()
    names = PROGRAMS + (("script",) if args.script else ())
    setting = "priorities on (PELKO_REALTIME_PRIORITIES=1)" if args.realtime else "priorities off"
    where = f"cores {args.cpus}" if args.cpus else "any core"
    print(f"bench-unit-idle: {args.build}, Home {args.view} view, {'no DSP' if args.nodsp else 'simulated DSP'}, "
          f"{setting}, {where}, {args.runs} runs of {args.seconds:g} s"
          + (f", started by {args.script} --headless" if args.script else ""), flush=True)
    results = []
    loads = []
    for run in range(args.runs):
        figures, load = script_run(args, run) if args.script else one_run(args, run)
        results.append(figures)
        loads.append(load)
        print(f"run {run + 1} ({setting}, load {load:.1f}): " + ", ".join(
            f"{name} {figures[name][0]:.2f} % {figures[name][1]:.0f} wake-ups/s"
            f" ({figures[name][3]} threads round-robin)" for name in PROGRAMS), flush=True)
        if args.script:
            cpu, wakeups, processes = figures["script"]
            print(f"  script: {cpu:.2f} % {wakeups:.1f} wake-ups/s ({processes} processes, with the children it "
                  f"waited for)", flush=True)
        for name in PROGRAMS:
            busy = sorted(figures[name][2].items(), key=lambda item: -item[1][0])
            print(f"  {name}: " + ", ".join(
                f"{thread}{'x' + str(count) if count > 1 else ''} {cpu:.2f} % {wakeups:.0f}/s"
                for thread, (cpu, wakeups, count) in busy if cpu >= 0.01 or wakeups >= 1))
    print(f"min / median / max over {args.runs} runs ({setting}, load {min(loads):.1f} to {max(loads):.1f}):")
    for name in names:
        print(f"  {name:10} CPU % of a core {spread([r[name][0] for r in results])}, "
              f"wake-ups/s {spread([r[name][1] for r in results])}")


if __name__ == "__main__":
    main()
