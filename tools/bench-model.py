#!/usr/bin/env python3
"""Figures of the host build's model program (not a test).

Starts build/Firmware/Model/Pelko_Model (or the program given with --program)
on a temporary flash root laid from the repository's product files and prints:
time from start to the first accepted console connection, resident memory
after start-up, CPU use while idle over 10 s, and get/set lines per second
from one TCP client next to a plain TCP echo server on the same machine.
"""
import argparse
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINES = 20000


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def connect(port, deadline):
    while time.monotonic() < deadline:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=5)
        except OSError:
            time.sleep(0.01)
    raise SystemExit("the console did not open")


def read_line(stream):
    line = stream.readline()
    if not line:
        raise SystemExit("the console closed")
    return line


def rate(sock, lines):
    """Lines per second of a request/answer loop: one line out, one line back."""
    stream = sock.makefile("rb")
    start = time.monotonic()
    for i in range(lines):
        sock.sendall(lines_of(i))
        read_line(stream)
    return lines / (time.monotonic() - start)


def lines_of(i):
    if i % 2:
        return b"get \\\\Node\\SV\\DeviceName\r\n"
    return b"set \\\\Node\\SV\\DeviceName Bench\r\n"


def echo_server(port, ready):
    with socket.socket() as server:
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind(("127.0.0.1", port))
        server.listen(1)
        ready.set()
        conn, _ = server.accept()
        with conn:
            stream = conn.makefile("rb")
            for line in stream:
                conn.sendall(line)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(REPO, "build/Firmware/Model/Pelko_Model"))
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="model-bench-")
    shutil.copytree(os.path.join(REPO, "Firmware/Model/flash/usr"), os.path.join(root, "usr"))
    port = free_port()
    env = dict(os.environ, PELKO_FLASH_ROOT=root, PELKO_CONSOLE_PORT=str(port), PELKO_DSPCMD_PORT="0",
               PELKO_LCD_MIRROR_PORT="0")
    env.pop("PELKO_SHUTDOWN_COMMAND", None)
    start = time.monotonic()
    program = subprocess.Popen([args.program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        sock = connect(port, start + 30)
        stream = sock.makefile("rb")
        read_line(stream)  # the banner: the connection was accepted
        ready = time.monotonic() - start
        time.sleep(1.5)  # the start-up's own wait and the unmute
        rss = resident_mb(program.pid)
        cpu0 = cpu_seconds(program.pid)
        time.sleep(10)
        idle = (cpu_seconds(program.pid) - cpu0) / 10 * 100
        sock.sendall(b'connect admin ""\r\n')
        read_line(stream)
        model_rate = rate(sock, LINES)

        echo_port = free_port()
        up = threading.Event()
        threading.Thread(target=echo_server, args=(echo_port, up), daemon=True).start()
        up.wait()
        with socket.create_connection(("127.0.0.1", echo_port)) as echo:
            echo_rate = rate(echo, LINES)

        print(f"console ready after start: {ready:.3f} s (target 1.5 s)")
        print(f"resident memory after start-up: {rss:.1f} MB (target 32 MB)")
        print(f"idle CPU over 10 s: {idle:.2f} % of one core (target under 1 %)")
        print(f"get/set lines per second: {model_rate:.0f} (target 20000)")
        print(f"echo server lines per second: {echo_rate:.0f}; model/echo {model_rate / echo_rate:.2f} (target 0.5)")
        sock.sendall(b"set \\\\Node\\SV\\Shutdown Yes\r\n")
        program.wait(timeout=10)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
