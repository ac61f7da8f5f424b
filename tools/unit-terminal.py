#!/usr/bin/env python3
"""The whole unit in one terminal (a host tool): draws the controller's LCD
mirror (128 x 64, two pixel rows per character cell) on every frame, shows the
simulated panel's latest LED and meter picture, and passes key lines ("press
Store", "turn 2", ...) to the panel simulator. "quit" ends.

unit-terminal.py MIRROR_PORT KEY_PORT PANEL_LOG"""
import socket
import sys
import threading
import time

WIDTH, HEIGHT, FRAME = 128, 64, 1024
lock = threading.Lock()
state = {"frame": bytes(FRAME), "leds": ""}


def pixel(frame, x, y):
    return (frame[(y // 8) * WIDTH + x] >> (y % 8)) & 1


def draw():
    with lock:
        frame, leds = state["frame"], state["leds"]
    rows = []
    for y in range(0, HEIGHT, 2):
        line = []
        for x in range(WIDTH):
            top, bottom = pixel(frame, x, y), pixel(frame, x, y + 1)
            line.append(" ▀▄█"[top + 2 * bottom])
        rows.append("|" + "".join(line) + "|")
    out = "\x1b[H\x1b[2J+" + "-" * WIDTH + "+\n" + "\n".join(rows) + "\n+" + "-" * WIDTH + "+\n"
    out += leds + "\nkeys> "
    sys.stdout.write(out)
    sys.stdout.flush()


def connect(port):
    for _ in range(600):
        try:
            return socket.create_connection(("127.0.0.1", port))
        except OSError:
            time.sleep(0.1)
    raise SystemExit("unit terminal: nothing listens on port %d" % port)


def mirror(port):
    sock = connect(port)
    pending = b""
    while True:
        data = sock.recv(4096)
        if not data:
            return
        pending += data
        while len(pending) >= FRAME:
            with lock:
                state["frame"] = pending[:FRAME]
            pending = pending[FRAME:]
            draw()


def panel_leds(log):
    """Follows the panel simulator's output; its last LED picture is shown."""
    position = 0
    while True:
        try:
            with open(log, "r", errors="replace") as f:
                f.seek(position)
                text = f.read()
                position = f.tell()
        except OSError:
            text = ""
        if text:
            lines = [l for l in text.splitlines() if l.strip()]
            if lines:
                with lock:
                    state["leds"] = "\n".join(lines[-4:])
                draw()
        time.sleep(0.1)


def main():
    mirror_port, key_port, panel_log = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    threading.Thread(target=mirror, args=(mirror_port,), daemon=True).start()
    threading.Thread(target=panel_leds, args=(panel_log,), daemon=True).start()
    keys = connect(key_port)
    for line in sys.stdin:
        line = line.strip()
        if line == "quit":
            break
        keys.sendall((line + "\n").encode())
        draw()


if __name__ == "__main__":
    main()
