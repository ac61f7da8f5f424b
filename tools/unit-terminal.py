#!/usr/bin/env python3
"""The whole unit in one terminal (a host tool, started by tools/run-unit.sh):
draws the controller's LCD mirror (128 x 64, two pixel rows per character
cell) on every frame, shows the simulated panel's latest LED and meter
picture and the amplifier knobs beside it, and passes key lines ("press
Store", "turn 2", "amp HighL +6", a key name alone, a number alone, ...) to
the panel simulator, which takes the same words on every way in;
"quit" (once the panel has carried out the lines before it), SIGTERM or the
end of input ends, and so does the end of the controller (its mirror
closes: then with the status MIRROR_CLOSED). The run script starts it
ignoring Ctrl-C and Ctrl-\ (the run's end ends it with SIGTERM), and SIGTTIN
and SIGTTOU: in the background of a shell
it reads and draws nothing, and tries again every RETRY_SECONDS while input
waits, so that after fg it takes the keys typed. The run's own notices (a
program's end) come on the descriptor NOTICES, when given, and show on the
notice line.
An output that went away (a closed pipe, a hung-up terminal) is drawn to no
more; the keys still count.

unit-terminal.py MIRROR_PORT KEY_PORT PANEL_LOG CONTROLLER_LOG [NOTICES]"""
import errno
import os
import re
import select
import shutil
import signal
import socket
import sys
import threading
import time

WIDTH, HEIGHT, FRAME = 128, 64, 1024
PICTURE = ("LEDs:", "Dual LEDs:", "Meters:", "Amp knobs:")
# The LCD and its border, the panel's picture and knobs, a notice and the prompt.
COLUMNS, ROWS = WIDTH + 2, HEIGHT // 2 + 2 + len(PICTURE) + 2
# How long the panel may take to carry out the lines before "quit", and how
# soon a read that failed in the background is tried again (as the run has
# them).
LINES_SECONDS = 30.0
RETRY_SECONDS = 0.5
# The status the panel ends with once the controller's mirror has closed
# (the controller ended): the run then takes the controller's end.
MIRROR_CLOSED = 3

lock = threading.RLock()
state = {"frame": bytes(FRAME), "picture": {}, "notice": "", "ended": False, "output": True}


def pixel(frame, x, y):
    return (frame[(y // 8) * WIDTH + x] >> (y % 8)) & 1


def lcd_rows(frame):
    rows = []
    for y in range(0, HEIGHT, 2):
        cells = (" ▀▄█"[pixel(frame, x, y) + 2 * pixel(frame, x, y + 1)] for x in range(WIDTH))
        rows.append("|" + "".join(cells) + "|")
    border = "+" + "-" * WIDTH + "+"
    return [border] + rows + [border]


def in_background(fd):
    """Whether FD is a terminal whose foreground process group is not this
    process's (a write would draw over the shell)."""
    try:
        return os.tcgetpgrp(fd) != os.getpgrp()
    except OSError:
        return False


def put(text):
    """Writes TEXT whole to standard output; False once that has gone (a
    closed pipe, a hung-up terminal: drawn to no more, and a closed pipe is
    said once on standard error)."""
    data = text.encode()
    try:
        while data:
            data = data[os.write(1, data):]
        return True
    except OSError as e:
        with lock:
            was, state["output"] = state["output"], False
        if was and e.errno == errno.EPIPE:
            try:
                os.write(2, b"run-unit: the terminal panel's output was closed: it draws nothing more; "
                            b"quit, Ctrl-C or SIGTERM ends the unit\n")
            except OSError:
                pass
        return False


def draw():
    with lock:
        if not state["output"] or in_background(1):
            return
        columns, rows = shutil.get_terminal_size((COLUMNS, ROWS))
        if columns < COLUMNS or rows < ROWS:
            lines = ["The front panel needs a terminal of %d x %d characters; this one has %d x %d."
                     % (COLUMNS, ROWS, columns, rows), "Enlarge it (or make the font smaller)."]
        else:
            lines = lcd_rows(state["frame"])
            lines += [state["picture"].get(name, name) for name in PICTURE]
            lines.append(state["notice"])
        # Each line cut to the width, the rest of the screen cleared.
        put("\x1b[H" + "".join(line[:columns] + "\x1b[K\n" for line in lines) + "\x1b[Jkeys> ")


def redraw_on_resize():
    """Draws again on every resize of the terminal. SIGWINCH is blocked in
    every thread and taken here: a handler runs on the main thread, also
    while that thread is inside a write to the terminal (one that waited and
    was interrupted), and drawing there would re-enter that write."""
    while True:
        signal.sigwait({signal.SIGWINCH})
        draw()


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
        try:
            data = sock.recv(4096)
        except OSError:
            data = b""
        if not data:
            break
        pending += data
        while len(pending) >= FRAME:
            with lock:
                state["frame"] = pending[:FRAME]
            pending = pending[FRAME:]
            draw()
    with lock:
        state["ended"] = True
    leave()


def leave(*_):
    """Ends the panel, from any thread or a signal handler: the prompt's line
    ended (written directly: a frame may be half written), and the
    controller's end named (and the status MIRROR_CLOSED) when it ended.
    Nothing it meets stops it."""
    ended = state["ended"]
    put("\n" + ("The controller program has ended.\n" if ended else ""))
    os._exit(MIRROR_CLOSED if ended else 0)


def follow(path, position):
    """The complete lines added to the file since position, and the new position."""
    try:
        with open(path, "r", errors="replace") as f:
            f.seek(position)
            text = f.read()
    except OSError:
        return [], position
    complete = text[: text.rfind("\n") + 1]
    return complete.splitlines(), position + len(complete.encode(errors="replace"))


def watch_logs(panel_log, controller_log):
    """The panel simulator's latest LED picture and its complaints about key
    lines, and a refused login reported by the controller."""
    panel_at, controller_at = 0, 0
    while True:
        lines, panel_at = follow(panel_log, panel_at)
        more, controller_at = follow(controller_log, controller_at)
        changed = False
        with lock:
            for line in lines:
                name = next((p for p in PICTURE if line.startswith(p)), None)
                if name:
                    state["picture"][name] = line
                elif not re.match(r"(Front panel on|Key lines on|Keys:|Watching the LCD mirror|LCD mirror port)", line):
                    state["notice"] = "panel: " + line
                changed = True
            for line in more:
                if "login refused" in line:
                    state["notice"] = "controller: " + line.strip()
                    changed = True
        if changed:
            draw()
        time.sleep(0.1)


def watch_notices(fd):
    """The run's notices, each on the notice line as it comes."""
    with os.fdopen(fd, "rb") as notices:
        for line in notices:
            with lock:
                state["notice"] = line.decode(errors="replace").rstrip("\n")
            draw()


def carry_out(keys):
    """Quit: the panel runs this connection's lines in order and closes it
    once it has run the last one after this side closed its own; waited
    for, LINES_SECONDS at most."""
    try:
        keys.shutdown(socket.SHUT_WR)
        keys.settimeout(LINES_SECONDS)
        deadline = time.monotonic() + LINES_SECONDS
        while keys.recv(4096) and time.monotonic() < deadline:
            pass
    except OSError:
        pass  # the panel has gone, or the time is up


def read_keys(keys):
    """Key lines from standard input to the panel until quit (True), the end
    of the input or a failed send (False)."""
    pending = b""
    while True:
        select.select([0], [], [])
        try:
            data = os.read(0, 65536)
        except OSError as e:
            # In the background (it may be in the foreground again by now):
            # typed for the shell, or for after fg. A terminal that hung up
            # reads as ended.
            if e.errno == errno.EIO and os.isatty(0):
                time.sleep(RETRY_SECONDS)
                continue
            return False
        lines = (pending + data).split(b"\n")
        pending = lines.pop() if data else b""
        for line in lines:
            # Spaces only: bytes.strip() would also take control characters
            # off the ends, and the panel refuses a line holding one.
            line = line.strip(b" \t\r")
            if line == b"quit":
                return True
            if line:
                try:
                    keys.sendall(line + b"\n")
                except OSError:
                    return False
        draw()
        if not data:
            return False


def main():
    mirror_port, key_port, panel_log, controller_log = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    signal.signal(signal.SIGTERM, leave)
    # Before any thread starts: each thread takes this mask on.
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGWINCH})
    threading.Thread(target=redraw_on_resize, daemon=True).start()
    threading.Thread(target=mirror, args=(mirror_port,), daemon=True).start()
    threading.Thread(target=watch_logs, args=(panel_log, controller_log), daemon=True).start()
    if len(sys.argv) > 5:
        threading.Thread(target=watch_notices, args=(int(sys.argv[5]),), daemon=True).start()
    keys = connect(key_port)
    draw()
    # Bytes as typed, whatever the locale: a byte that is no UTF-8 (or none
    # of the locale's text) reaches the panel, which refuses the line and
    # says why on the notice line.
    if read_keys(keys):
        carry_out(keys)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        # Started by hand, not by the run: Ctrl-C ends as quietly.
        pass
    leave()
