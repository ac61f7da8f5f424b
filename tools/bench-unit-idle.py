#!/usr/bin/env python3
"""Idle CPU of the whole unit on the host (a benchmark, not a test).

Starts Pelko_Model nodsp, the panel simulator on a pseudo-terminal and
Pelko_Controller on it, from a build folder (default build-model, as
tools/run-unit.sh builds it), each on a temporary flash root, free ports and
a shared-memory prefix of their own. Once the controller has entered its main
mode and settled, it samples the CPU time of each process, and of each of the
controller's threads, over a window, and prints them as percent of one core.
Ends exactly the processes it started and removes what it laid.

    python3 tools/bench-unit-idle.py [--build build-model] [--seconds 20]
                                     [--settle 3] [--runs 3]
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def cpu_ticks(stat_path):
    """utime + stime of a process or thread, in clock ticks; None once gone."""
    try:
        with open(stat_path) as f:
            text = f.read()
    except OSError:
        return None
    fields = text[text.rindex(")") + 2:].split()
    return int(fields[11]) + int(fields[12])


def thread_ticks(pid):
    threads = {}
    task = f"/proc/{pid}/task"
    for tid in os.listdir(task):
        try:
            with open(f"{task}/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        ticks = cpu_ticks(f"{task}/{tid}/stat")
        if ticks is not None:
            threads[int(tid)] = (name, ticks)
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
    env.update({
        "PELKO_FLASH_ROOT": os.path.join(folder, "flash"),
        "PELKO_CONSOLE_PORT": str(free_port()),
        "PELKO_DSPCMD_PORT": str(free_port()),
        "PELKO_LCD_MIRROR_PORT": "0",
        "PELKO_SHM_PREFIX": f"idle{os.getpid()}_{run}_",
    })
    started = []

    def start(command, log, extra=None):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=open(log, "w"),
                                   stderr=subprocess.STDOUT, env=dict(env, **(extra or {})))
        started.append(process)
        return process

    try:
        model_process = start([model, "nodsp"], os.path.join(folder, "model.log"))
        panel_log = os.path.join(folder, "panel.log")
        # With a key port the simulator outlives its closed standard input.
        panel_process = start([panel], panel_log, {"PELKO_PANEL_SIM_PORT": "0"})
        if not wait_for(panel_log, "Front panel on ", 10):
            sys.exit("bench-unit-idle: the panel simulator did not start")
        with open(panel_log) as f:
            pty = next(line.split("Front panel on ", 1)[1].strip() for line in f if "Front panel on " in line)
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

        processes = {"model": model_process, "panel": panel_process, "controller": controller_process}
        before = {name: cpu_ticks(f"/proc/{p.pid}/stat") for name, p in processes.items()}
        threads_before = thread_ticks(controller_process.pid)
        wall_before = time.monotonic()
        time.sleep(args.seconds)
        wall = time.monotonic() - wall_before
        after = {name: cpu_ticks(f"/proc/{p.pid}/stat") for name, p in processes.items()}
        threads_after = thread_ticks(controller_process.pid)

        result = {}
        for name in processes:
            if before[name] is None or after[name] is None:
                sys.exit(f"bench-unit-idle: the {name} program ended during the run")
            result[name] = 100.0 * (after[name] - before[name]) / TICKS / wall
        per_thread = []
        for tid, (name, ticks) in threads_after.items():
            if tid in threads_before:
                per_thread.append((100.0 * (ticks - threads_before[tid][1]) / TICKS / wall, name, tid))
        per_thread.sort(reverse=True)
        return result, per_thread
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-model")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=3)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    totals = {}
    for run in range(args.runs):
        result, per_thread = one_run(args, run)
        print(f"run {run + 1}: " + ", ".join(f"{name} {value:.2f} %" for name, value in result.items()))
        busy = [f"{name}[{tid}] {value:.2f} %" for value, name, tid in per_thread if value >= 0.05]
        print("  controller threads: " + (", ".join(busy) if busy else "all below 0.05 %"))
        for name, value in result.items():
            totals.setdefault(name, []).append(value)
    print("median over runs: " + ", ".join(
        f"{name} {sorted(values)[len(values) // 2]:.2f} % of a core" for name, values in totals.items()))


if __name__ == "__main__":
    main()
