#!/usr/bin/env python3
"""Key lines on the whole unit, as tools/run-unit.sh runs it headless: lines
sent many at once each take effect once, in order (counted by the model's
console, which reports every change of the output mute a key toggles), a
second tap of a mute waits for the model's report of the first through a
stall of the model of 15 s, and the count of toggles through one of 45 s
(a slow model is no lost toggle), the lock-out screen of RTA held at power-up
stays until a key leaves it, lines sent the moment the key-line port answers
act on the controller's first screen that takes keys (Home, the lock-out
chooser, Home after the forced-mute notice, Home with the mutes locked out
and no notice), a reset question's answer among them, sent with the release
of the key held for it (yes resets; after no the lines act on the next
screen that takes keys), press lines among them, which hold no key from
power-up:
keys held at power-up come with the panel simulator's start (--hold, also
with the programs started by hand), and lines the panel refuses (control bytes,
numbers that are not plain decimal, a line of 100 kB, bytes that are no
UTF-8) are reported and turn no knob, on standard input, the key-line port
and the terminal panel alike (typed on a pseudo-terminal too, in each locale
the system has of C, C.UTF-8 and en_US.UTF-8), each of which goes on; and
the terminal panel, resized again and again while its writes wait for the
terminal, draws on and goes on.

  unit_keys_test.py BUILD_FOLDER    (a build holding Pelko_Model,
                                     Pelko_Controller and panel_simulator)

Shares its rig with run_unit_test.py; the screens are its golden frames
(tools/tests/data/run-unit/), written as that test writes them."""
import fcntl
import os
import pty
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

import run_unit_test as rig

MUTE = r"\\Preset\OutputGains\SV\HighRightOutputMute"
# How long the panel holds up a mute press for the LED of the key's previous
# one (PanelLinePacing): a model that stalls keeps the toggles from coming
# for that long and still loses none. A count that waits for less would take
# a slow model for a lost toggle; one that waits longer still ends on a toggle
# really lost, as the presses after it go on and the count stays short.
LED_WAIT = 60
QUIET = LED_WAIT + 30
LOCKOUT_FILE = "PelkoLockOut.xml"
# A speaker tuning of the unit's own, which only the factory reset removes.
STALE_TUNING = os.path.join("pelkoftp", "SpeakerTunings", "Stale.hdf")
# Lines that set the GEQ's 20 Hz band to +0.5 dB from Home, and the band.
GEQ_LINES = b"hold GEQ 0.2\nturn 2\nhold Select 0.2\nturn 5\n"
GEQ_BAND = r"\\Preset\StereoGEQ\SV\20 Hz"
# Lines that choose level 2 in the lock-out chooser of RTA held, and leave it
# for Home.
LOCK_OUT_LINES = b"turn 2\nhold Select 0.2\nrelease RTA\npress RTA\n"

# Lines the panel refuses, each with the start of its reason in the panel's
# log; none may turn the knob.
REFUSED = [
    (b"amp HighL 1\x005", "control byte in the key line: amp HighL 1\\x005"),
    (b"amp HighL 1\x00junk", "control byte in the key line: amp HighL 1\\x00junk"),
    (b"amp HighL \x00", "control byte in the key line: amp HighL \\x00"),
    (b"amp HighL 1\x1b[2J", "control byte in the key line: amp HighL 1\\x1b[2J"),
    (b"amp HighL 1\x0c", "control byte in the key line: amp HighL 1\\x0c"),
    (b"amp HighL 0x10", "amp takes an output and a change in dB"),
    (b"amp HighL 1e1", "amp takes an output and a change in dB"),
    (b"amp HighL 1\xff", "amp takes an output and a change in dB"),
    (b"amp HighL " + b"1" * 100000, "key line longer than 1024 bytes: amp HighL 111"),
]
# Typed at the terminal panel: a number alone in another script's digits is
# no encoder turn.
REFUSED_AT_THE_TERMINAL = REFUSED + [
    ("\u0663".encode(), "unknown command: \\xd9\\xa3"),
]


# Typed at the terminal panel on a terminal, one by one: bytes that are no
# UTF-8, each with the notice the panel shows for it.
NOT_UTF_8 = [
    (b"\xff", "panel: unknown command: \\xff (press"),
    (b"amp HighL +1\xff", "panel: amp takes an output and a change in dB"),
    (b"Store\xff", "panel: unknown command: Store\\xff (press"),
]


def locales():
    """C, C.UTF-8 and, where the system has it, en_US.UTF-8."""
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    known = {name.lower().replace("-", "") for name in listed}
    return ["C", "C.UTF-8"] + [name for name in ["en_US.UTF-8"] if name.lower().replace("-", "") in known]


class TerminalPanel:
    """tools/unit-terminal.py on a pseudo-terminal of its own (140 x 50) in
    a locale, as a user types at it; all it draws is kept."""

    def __init__(self, unit_logs, base, locale):
        environment = {k: v for k, v in rig.clean_environment().items()
                       if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
        environment["LC_ALL"] = locale
        command = [sys.executable, os.path.join(rig.TOP, "tools", "unit-terminal.py"), str(base + 4),
                   str(base + 8), os.path.join(unit_logs, "panel.log"), os.path.join(unit_logs, "controller.log")]
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 140, 0, 0))
            os.execve(sys.executable, command, environment)
        self.output = b""
        self.lock = threading.Condition()
        self.reading = threading.Event()
        self.reading.set()
        self.status = None
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            self.reading.wait()
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                data = b""
            with self.lock:
                self.output += data
                self.lock.notify_all()
            if not data:
                return

    def mark(self):
        with self.lock:
            return len(self.output)

    def shows(self, text, since, seconds=60):
        """Whether the text was drawn after `since` bytes."""
        with self.lock:
            return self.lock.wait_for(lambda: text.encode() in self.output[since:], seconds)

    def type(self, line):
        os.write(self.fd, line + b"\n")

    def stop_reading(self):
        """Nothing more is read until read_again(): the panel's writes block
        once the pseudo-terminal's buffer is full."""
        self.reading.clear()

    def read_again(self):
        self.reading.set()

    def resize(self, columns, rows):
        """As a user resizing the terminal: the panel gets SIGWINCH."""
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def end(self, seconds=60):
        """The exit status (None: it ran on, and was killed)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                return self.status
            time.sleep(0.05)
        self.kill()
        return None

    def kill(self):
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            self.status = os.waitstatus_to_exitcode(os.waitpid(self.pid, 0)[1])

    def close(self):
        """Ends the panel if it still runs, and closes its terminal once the
        reader has seen the end: a reader still going would read from the
        next terminal given this descriptor's number, another panel's."""
        self.kill()
        self.reading.set()
        self.reader.join(60)
        if self.reader.is_alive():
            raise AssertionError("the terminal's reader did not see the panel end")
        os.close(self.fd)

    def text(self):
        with self.lock:
            return self.output.decode(errors="replace")


class Console:
    """A logged-in console subscribed to the mute that MuteHighR toggles; it
    keeps every value the model reports."""

    def __init__(self, port):
        self.values = []
        self.lock = threading.Condition()
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.sock.settimeout(None)
        threading.Thread(target=self._read, daemon=True).start()
        self.sock.sendall(b'connect admin ""\n')
        self.sock.sendall(("sub %s\n" % MUTE).encode())
        with self.lock:
            if not self.lock.wait_for(lambda: self.values, 60):
                raise AssertionError("the console never answered the subscription")

    def _read(self):
        pending = b""
        pattern = re.compile(r'^(?:subr|set) "%s" "(\d)"$' % re.escape(MUTE))
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                return
            if not data:
                return
            pending += data
            *lines, pending = pending.split(b"\n")
            with self.lock:
                for line in lines:
                    found = pattern.match(line.decode(errors="replace").strip())
                    if found:
                        self.values.append(found.group(1))
                self.lock.notify_all()

    def toggles(self):
        """The changes reported since the subscription; each must differ
        from the value before it."""
        with self.lock:
            values = list(self.values)
        for before, after in zip(values, values[1:]):
            if before == after:
                raise AssertionError("a report that changed nothing: %s" % values)
        return len(values) - 1

    def wait_toggles(self, count, quiet=QUIET, seconds=600):
        """Waits until count toggles came, or none came for `quiet` seconds;
        then a little longer, so that one too many would show."""
        deadline = time.monotonic() + seconds
        with self.lock:
            while len(self.values) - 1 < count and time.monotonic() < deadline:
                seen = len(self.values)
                if not self.lock.wait_for(lambda: len(self.values) > seen, quiet):
                    break
        time.sleep(3)
        return self.toggles()

    def close(self):
        self.sock.close()


def console_value(port, path, password=""):
    """The value the model's console answers for the path ("" for none),
    logged in with the password."""
    with socket.create_connection(("127.0.0.1", port), timeout=60) as sock:
        sock.sendall(('connect admin "%s"\nget "%s"\n' % (password, path)).encode())
        pending = b""
        pattern = re.compile(r'^get "%s" "(.*)"$' % re.escape(path))
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            data = sock.recv(65536)
            if not data:
                break
            pending += data
            for line in pending.decode(errors="replace").splitlines():
                found = pattern.match(line.strip())
                if found:
                    return found.group(1)
                if line.strip().startswith("error"):
                    return ""
    return ""


def logs_in(port, password):
    """Whether the model's console takes the built-in user's login with the
    password."""
    with socket.create_connection(("127.0.0.1", port), timeout=60) as sock:
        reader = sock.makefile("rb")
        reader.readline()  # the greeting
        sock.sendall(('connect admin "%s"\n' % password).encode())
        return reader.readline().decode(errors="replace").strip() == "connect logged in as admin"


class HandStartedUnit:
    """The panel simulator (with its options, the lines on its standard
    input) and then the controller on its line, without a model, started by
    hand on a mirror port and a flash root of their own."""

    def __init__(self, work, options, lines):
        self.folder = tempfile.mkdtemp(prefix="by-hand.", dir=work)
        base = rig.free_base()
        self.mirror_port = base + 4
        environment = rig.clean_environment()
        environment.update(PELKO_FLASH_ROOT=os.path.join(self.folder, "flash"),
                           PELKO_LCD_MIRROR_PORT=str(self.mirror_port), PELKO_SHM_PREFIX="pelko-hand-%d-" % base)
        os.makedirs(environment["PELKO_FLASH_ROOT"])
        self.panel_log = os.path.join(self.folder, "panel.log")
        self.log = os.path.join(self.folder, "controller.log")
        self.controller = None
        with open(self.panel_log, "wb") as out:
            self.panel = subprocess.Popen([os.path.join(rig.BUILD, "Platform", "panel_simulator")] + options,
                                          stdin=subprocess.PIPE, stdout=out, stderr=subprocess.STDOUT,
                                          env=environment)
        self.panel.stdin.write(lines)
        self.panel.stdin.flush()
        if not rig.within(60, lambda: "Keys:" in self.panel_output()):
            raise AssertionError("the panel simulator did not start:\n" + self.panel_output())
        device = re.search(r"^Front panel on (.*)$", self.panel_output(), re.M).group(1)
        # Time for lines that could act at once to have acted, before the
        # controller first reads the keys.
        time.sleep(5 if lines else 0)
        with open(self.log, "wb") as out:
            self.controller = subprocess.Popen(
                [os.path.join(rig.BUILD, "Firmware", "Controller", "Pelko_Controller"), "127.0.0.1", "0",
                 "JunctraIPC", "0"], stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                env=dict(environment, PELKO_PANEL_SERIAL=device))

    def panel_output(self):
        with open(self.panel_log, errors="replace") as f:
            return f.read()

    def controller_log(self):
        with open(self.log, errors="replace") as f:
            return f.read()

    def close(self):
        for program in (self.controller, self.panel):
            if program is None:
                continue
            if program.poll() is None:
                program.terminate()
                try:
                    program.wait(60)
                except subprocess.TimeoutExpired:
                    program.kill()
                    program.wait()
        self.panel.stdin.close()


class UnitKeys(unittest.TestCase):
    # The rig's own: a work folder and flash root per test, units started
    # headless on free ports and ended at the end, screens against golden
    # frames.
    setUp = rig.RunUnit.setUp
    tearDown = rig.RunUnit.tearDown
    start = rig.RunUnit.start
    golden = rig.RunUnit.golden
    expect_screen = rig.RunUnit.expect_screen

    def logs(self, unit):
        found = re.search(r"its logs: (.*)$", unit.output(), re.M)
        self.assertIsNotNone(found, unit.output())
        return found.group(1)

    def controller_log(self, unit):
        with open(os.path.join(self.logs(unit), "controller.log"), errors="replace") as f:
            return f.read()

    def log_tails(self, unit, lines=40):
        """The ends of the panel's and the controller's logs, for a failure's
        message."""
        told = []
        for name in ("panel", "controller"):
            with open(os.path.join(self.logs(unit), name + ".log"), errors="replace") as f:
                told.append("--- %s.log:\n%s" % (name, "".join(f.readlines()[-lines:])))
        return "\n".join(told)

    def test_key_lines_sent_at_once_each_take_effect_once(self):
        unit = self.start("bursts")
        unit.wait_running()
        mirror = rig.Mirror(unit.base + 4)
        self.expect_screen(mirror, "home", 0)
        console = Console(unit.base)
        key_port = socket.create_connection(("127.0.0.1", unit.base + 8), timeout=60)
        try:
            # Each burst in one write on the key-line port.
            bursts = [
                ("40 holds", b"hold MuteHighR 0.2\n" * 40, 40),
                ("400 presses and releases", b"press MuteHighR\nrelease MuteHighR\n" * 400, 400),
            ]
            done = 0
            for name, lines, toggles in bursts:
                with self.subTest(burst=name):
                    key_port.sendall(lines)
                    done += toggles
                    self.assertEqual(done, console.wait_toggles(done), name)
            # 40 taps pasted into the terminal panel: a key name alone is a tap.
            terminal = subprocess.run(
                [sys.executable, os.path.join(rig.TOP, "tools", "unit-terminal.py"), str(unit.base + 4),
                 str(unit.base + 8), os.path.join(self.logs(unit), "panel.log"),
                 os.path.join(self.logs(unit), "controller.log")],
                input=b"MuteHighR\n" * 40, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
            self.assertEqual(0, terminal.returncode, terminal.stderr)
            done += 40
            self.assertEqual(done, console.wait_toggles(done), "40 taps in the terminal")
        finally:
            key_port.close()
            console.close()
            mirror.close()
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())

    def test_a_mute_press_waits_for_the_report_of_a_model_that_stalls(self):
        # A loaded machine may keep the model from answering for well over
        # ten seconds: a second tap of a mute that went on before the model
        # reported the first would toggle from the old state, setting the
        # same value again. Each stall: two taps sent while the model is
        # stopped, its end well short of the panel's wait for the LED.
        cases = [
            # Over ten seconds, ended before the count waits.
            (15, False),
            # Most of the panel's wait, with the count waiting through it:
            # a slow model is no lost toggle.
            (45, True),
        ]
        unit = self.start("stalled-model")
        unit.wait_running()
        # Counted from Home on: at the first start the controller mutes every
        # output as it starts, a change the count must not take for a tap's.
        mirror = rig.Mirror(unit.base + 4)
        try:
            self.expect_screen(mirror, "home", 0)
        finally:
            mirror.close()
        self.assertTrue(rig.within(60, lambda: console_value(unit.base, MUTE) == "1"), console_value(unit.base, MUTE))
        console = Console(unit.base)
        model = [int(entry.split()[0]) for entry in rig.unit_processes(unit.flash)
                 if "Pelko_Model" in entry.split()[1]]
        self.assertEqual(1, len(model), rig.unit_processes(unit.flash))
        key_port = socket.create_connection(("127.0.0.1", unit.base + 8), timeout=60)
        try:
            key_port.sendall(b"hold MuteHighR 0.2\n")
            done = 1
            self.assertEqual(done, console.wait_toggles(done))
            for stall, awaited in cases:
                with self.subTest(stall=stall, awaited=awaited):
                    os.kill(model[0], signal.SIGSTOP)
                    resume = threading.Timer(stall, os.kill, (model[0], signal.SIGCONT))
                    resume.start()
                    try:
                        key_port.sendall(b"hold MuteHighR 0.2\n" * 2)
                        done += 2
                        if not awaited:
                            resume.join(stall + 60)
                        self.assertEqual(done, console.wait_toggles(done))
                    finally:
                        resume.cancel()
                        os.kill(model[0], signal.SIGCONT)
                # The next stall counts on from what came, also after one
                # that failed.
                done = console.toggles()
        finally:
            key_port.close()
            console.close()
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())

    def test_lines_in_one_write_take_effect_one_by_one_and_every_way_in_takes_the_short_forms(self):
        unit = self.start("one-by-one")
        unit.wait_running()
        # The headless line comes a moment after the one that says the unit runs.
        self.assertTrue(rig.within(60, lambda: '"quit" on standard input' in unit.output(), 0.2), unit.output())
        mirror = rig.Mirror(unit.base + 4)
        self.expect_screen(mirror, "home", 0)
        key_port = socket.create_connection(("127.0.0.1", unit.base + 8), timeout=60)
        try:
            # Standard input, the short forms in one write: the utility
            # menu, Select on its highlighted first row and a turn, which
            # comes once Select is up again: SYSTEM INFO opens (a turn
            # while Select is down would open LCD CONTRAST).
            mark = mirror.count()
            unit.process.stdin.write(b"Utility\nSelect\n1\n")
            unit.process.stdin.flush()
            self.expect_screen(mirror, "system-info", mark)
            # The key-line port, the short forms: Home again.
            mark = mirror.count()
            key_port.sendall(b"Back\nBack\n")
            self.expect_screen(mirror, "home", mark)
            # The GEQ's first page, two steps to its 20 Hz band, Select to
            # edit it and five steps: +0.5 dB, each step 0.1 dB (a turn that
            # overtook the hold would join the steps before it and be sped
            # up).
            key_port.sendall(b"hold GEQ 0.2\nturn 2\nhold Select 0.2\nturn 5\n")
            band = r"\\Preset\StereoGEQ\SV\20 Hz"
            self.assertTrue(rig.within(120, lambda: console_value(unit.base, band) == "0.5dB", 1.0),
                            console_value(unit.base, band))
            # quit on the key-line port is refused with where it works, and
            # the unit runs on.
            since = os.path.getsize(os.path.join(self.logs(unit), "panel.log"))
            key_port.sendall(b"quit\n")
            self.assertTrue(rig.within(120, lambda: self.panel_answers(unit, since)), "no answer to quit")
            self.assertTrue(self.panel_answers(unit, since)[0].startswith(
                "quit is no key line: tools/run-unit.sh takes it on its standard input or its terminal panel"),
                self.panel_answers(unit, since))
            self.assertIsNone(unit.process.poll(), unit.errors())
        finally:
            key_port.close()
            mirror.close()
        unit.keys(" quit ")
        self.assertEqual(0, unit.end(), unit.errors())

    def test_the_readmes_password_and_device_name_examples_do_the_same_each_time(self):
        # The README's two examples ("The password and the device name"),
        # each in one write on standard input from Home, as pasted, and each
        # twice: the password B both times, the name of a fresh unit "Pelko"
        # made "Pello", then "Pelmo". Each leaves Home and ends on it again.
        examples = [
            ("password", b"Utility\n-10\n4\nSelect\nSelect\n2\nUtility\nUtility\nBack\n"),
            ("device name", b"Utility\n-10\n5\nSelect\n3\nSelect\n1\nUtility\nUtility\nBack\n"),
        ]
        device_name = r"\\Node\SV\DeviceName"
        unit = self.start("readme-examples")
        unit.wait_running()
        mirror = rig.Mirror(unit.base + 4)
        try:
            self.expect_screen(mirror, "home", 0)
            home = self.golden("home")
            self.assertEqual("Pelko", console_value(unit.base, device_name))
            for round, name in ((1, "Pello"), (2, "Pelmo")):
                for example, lines in examples:
                    with self.subTest(example=example, round=round):
                        mark = mirror.count()
                        unit.process.stdin.write(lines)
                        unit.process.stdin.flush()
                        if example == "password":
                            self.assertTrue(rig.within(120, lambda: logs_in(unit.base, "B"), 1.0),
                                            self.log_tails(unit))
                            self.assertFalse(logs_in(unit.base, ""), "the empty password still logs in")
                        else:
                            self.assertTrue(rig.within(120, lambda: console_value(unit.base, device_name, "B") == name,
                                                       1.0), (console_value(unit.base, device_name, "B"),
                                                              self.log_tails(unit)))
                        self.assertTrue(self.left_and_came_back(mirror, "home", home, mark),
                                        "the example did not end on Home\n" + self.log_tails(unit))
        finally:
            mirror.close()
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())

    @staticmethod
    def left_and_came_back(mirror, name, frame, since, seconds=120):
        """Whether, after the first `since` frames, a frame that is not the
        screen came, and the screen after it."""
        def came_back():
            frames = mirror.frames[since:]
            left = next((i for i, f in enumerate(frames) if not rig.same_screen(name, frame, f)), None)
            return left is not None and any(rig.same_screen(name, frame, f) for f in frames[left:])
        with mirror.lock:
            return mirror.lock.wait_for(came_back, seconds)

    def lay_lock_out_file(self, flash):
        """The flash root laid as the script lays it, with a lock-out file of
        level 0, so that the lock-out mode only reads it; the file's path."""
        subprocess.run(["bash", "-c", 'source tools/unit-flash.sh && lay_flash_root "$1"', "lay", flash],
                       cwd=rig.TOP, check=True, stdout=subprocess.DEVNULL)
        lockout = os.path.join(flash, LOCKOUT_FILE)
        with open(lockout, "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Pelko><FrontPanelLockout>0</FrontPanelLockout></Pelko>\n')
        return lockout

    def test_the_lock_out_screen_stays_until_rta_saves_the_level(self):
        lockout = self.lay_lock_out_file(self.flash)
        before = self.file_state(lockout)
        unit = self.start("lockout", "--hold", "RTA")
        unit.wait_running()
        mirror = rig.Mirror(unit.base + 4)
        self.assertTrue(rig.within(120, lambda: "Enter LockOut Mode" in self.controller_log(unit)),
                        self.controller_log(unit))
        self.expect_screen(mirror, "lockout", 0)

        # RTA held and nothing else: for 10 s every frame is the chooser's,
        # nothing left it or turned it, and the file stays as it was.
        time.sleep(10)
        chooser = self.golden("lockout")
        with mirror.lock:
            frames = list(mirror.frames)
        first = next(i for i, frame in enumerate(frames) if rig.same_screen("lockout", chooser, frame))
        self.assertEqual([], [i for i, frame in enumerate(frames[first:], first)
                              if not rig.same_screen("lockout", chooser, frame)], "the lock-out screen went")
        log = self.controller_log(unit)
        self.assertNotIn("Enter Main Mode", log)
        self.assertNotIn("LockOutMode OnMainEncoder", log)
        self.assertEqual(before, self.file_state(lockout), "the lock-out file was written")

        # Level 2, confirmed, then RTA released and pressed again: saved, and
        # Home follows; the lines in one write, taking effect in order.
        mark = mirror.count()
        key_port = socket.create_connection(("127.0.0.1", unit.base + 8), timeout=60)
        try:
            key_port.sendall(b"turn 2\nhold Select 0.2\nrelease RTA\npress RTA\n")
            self.assertTrue(rig.within(120, lambda: self.file_level(lockout) == "2"), self.file_level(lockout))
            self.assertTrue(rig.within(300, lambda: "Enter Main Mode" in self.controller_log(unit)),
                            self.controller_log(unit))
            self.expect_screen(mirror, "home", mark)
            key_port.sendall(b"release RTA\n")
        finally:
            key_port.close()
        mirror.close()
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())

    def test_key_lines_sent_the_moment_the_port_answers_act_on_the_first_screen(self):
        # Each case's lines in one write the moment the key-line port
        # answers, long before the controller draws anything: they wait for
        # its first screen that takes keys, and keys held at power-up still
        # choose the mode.
        cases = [
            # name, --hold keys, lines, the band's value after, the lock-out level after
            ("Home", [], GEQ_LINES, "0.5dB", None),
            ("the lock-out chooser of RTA held", ["RTA"], LOCK_OUT_LINES, None, "2"),
            # Home comes after the notice that the outputs will be muted.
            ("Home after the forced-mute notice", ["MuteHighR"], b"release MuteHighR\n" + GEQ_LINES, "0.5dB", None),
        ]
        for name, holds, lines, value, level in cases:
            with self.subTest(case=name):
                flash = os.path.join(self.work, "flash-%d" % len(self.units))
                lockout = self.lay_lock_out_file(flash)
                unit, key_port = self.start_sending_at_once("first-screen-%d" % len(self.units), holds, flash, lines)
                try:
                    self.expect_lines_acted(unit, key_port, lockout, value, level)
                finally:
                    key_port.close()
                log = self.controller_log(unit)
                self.assertEqual("RTA" in holds, "Enter LockOut Mode" in log, log)
                unit.keys("quit")
                self.assertEqual(0, unit.end(), unit.errors())

    def test_a_reset_questions_answer_sent_with_the_release_acts_and_the_lines_after_a_no_act_on_the_next_screen(self):
        # The release of the key held for a reset and the answer, in one
        # write the moment the key-line port answers. The question looks at
        # the keys' state every few milliseconds rather than taking each
        # change: the release and a tap of the same key to say no both reach
        # it all the same. Yes resets and ends the run; no keeps everything
        # and the start goes on, the lines after it acting on the next
        # screen that takes keys.
        settings_only = ("PelkoController.xml", LOCKOUT_FILE)
        everything = settings_only + (STALE_TUNING,)
        no = b"release Utility\nUtility\n"
        cases = [
            # name, --hold keys, lines, the files it removes, the band's value after, the lock-out level after
            ("soft reset, yes", ["Utility"], b"release Utility\nWizard\n", settings_only, None, None),
            ("factory reset, yes", ["Store"], b"release Store\nWizard\n", everything, None, None),
            ("soft reset, no, then Home", ["Utility"], no + GEQ_LINES, (), "0.5dB", None),
            ("factory reset, no, then Home", ["Store"], b"release Store\nStore\n" + GEQ_LINES, (), "0.5dB", None),
            ("soft reset, no, then the lock-out chooser", ["Utility", "RTA"], no + LOCK_OUT_LINES, (), None, "2"),
            ("soft reset, no, then Home after the forced-mute notice", ["Utility", "MuteHighR"],
             no + b"release MuteHighR\n" + GEQ_LINES, (), "0.5dB", None),
        ]
        for name, holds, lines, removed, value, level in cases:
            with self.subTest(case=name):
                flash = os.path.join(self.work, "flash-%d" % len(self.units))
                lockout = self.lay_lock_out_file(flash)
                with open(os.path.join(flash, "PelkoController.xml"), "w") as f:
                    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Pelko><HomeView>0</HomeView></Pelko>\n')
                with open(os.path.join(flash, STALE_TUNING), "w") as f:
                    f.write("a tuning the factory's copies do not hold\n")
                unit, key_port = self.start_sending_at_once("answer-%d" % len(self.units), holds, flash, lines)
                try:
                    if removed:
                        self.assertEqual(0, unit.end(), unit.output() + unit.errors())
                        self.assertIn("run-unit: controller ended (status 0)", unit.errors())
                        self.assertNotIn("Enter Main Mode", self.controller_log(unit))
                    else:
                        self.assertTrue(rig.within(120, lambda: "Enter Main Mode" in self.controller_log(unit)),
                                        "the main mode never started\n" + self.log_tails(unit))
                        self.expect_lines_acted(unit, key_port, lockout, value, level)
                finally:
                    key_port.close()
                for path in everything:
                    self.assertEqual(path not in removed, os.path.exists(os.path.join(flash, path)), path)
                if not removed:
                    unit.keys("quit")
                    self.assertEqual(0, unit.end(), unit.errors())

    def test_the_lines_after_the_one_that_leaves_the_lock_out_chooser_act_on_the_main_modes_first_screen(self):
        # The chooser stays on the LCD while the main mode starts, which
        # takes no keys: the lines after RTA's press wait for Home, and
        # Recall opens RECALL PRESET there. Level 0 is chosen, where Recall
        # works (at 1 to 3 it is locked).
        leave_and_recall = b"turn -2\nhold Select 0.2\nrelease RTA\nRTA\nRecall\n"
        cases = [
            ("the chooser first", ["RTA"], leave_and_recall),
            ("after a soft reset's no", ["Utility", "RTA"], b"release Utility\nUtility\n" + leave_and_recall),
        ]
        for name, holds, lines in cases:
            with self.subTest(case=name):
                flash = os.path.join(self.work, "flash-%d" % len(self.units))
                lockout = self.lay_lock_out_file(flash)
                with open(lockout, "w") as f:
                    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                            '<Pelko><FrontPanelLockout>2</FrontPanelLockout></Pelko>\n')
                unit, key_port = self.start_sending_at_once("leave-%d" % len(self.units), holds, flash, lines)
                try:
                    self.assertTrue(rig.within(120, lambda: self.file_level(lockout) == "0"), self.file_level(lockout))
                    mirror = rig.Mirror(unit.base + 4)
                    try:
                        self.expect_screen(mirror, "recall", 0, "recall after the lock-out chooser")
                    finally:
                        mirror.close()
                finally:
                    key_port.close()
                self.assertNotIn("LockOutMode OnRecallKey", self.controller_log(unit))
                unit.keys("quit")
                self.assertEqual(0, unit.end(), unit.errors())

    def start_sending_at_once(self, name, holds, flash, lines):
        """A unit started with the keys held (--hold) on the flash root, the
        lines sent in one write the moment its key-line port answers: the
        unit, once it runs, and the port."""
        options = [option for key in holds for option in ("--hold", key)]
        unit = self.start(name, *options, flash=flash)
        key_port = self.connect_at_once(unit)
        try:
            key_port.sendall(lines)
            unit.wait_running()
        except BaseException:
            key_port.close()
            raise
        return unit, key_port

    def expect_lines_acted(self, unit, key_port, lockout, value, level):
        """What GEQ_LINES and LOCK_OUT_LINES did: the band's value on the
        model's console, the lock-out level in its file and Home after the
        chooser, whose RTA is then released (None: not asked)."""
        if value is not None:
            self.assertTrue(rig.within(120, lambda: console_value(unit.base, GEQ_BAND) == value, 1.0),
                            console_value(unit.base, GEQ_BAND))
        if level is not None:
            self.assertTrue(rig.within(120, lambda: self.file_level(lockout) == level), self.file_level(lockout))
            mirror = rig.Mirror(unit.base + 4)
            try:
                self.expect_screen(mirror, "home", 0)
            finally:
                mirror.close()
            key_port.sendall(b"release RTA\n")

    def test_press_lines_sent_the_moment_the_port_answers_are_no_keys_held_at_power_up(self):
        # A script's press and release lines, the way to hold keys together,
        # come long before the controller first reads the keys: they act on
        # Home as any key line does. Held at power-up, Store and Wizard
        # would reset the unit, deleting the settings; on Home, Store opens
        # the preset's name and Wizard the wizard menu.
        flash = self.flash
        lockout = self.lay_lock_out_file(flash)
        settings = os.path.join(flash, "PelkoController.xml")
        with open(settings, "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Pelko><HomeView>0</HomeView></Pelko>\n')
        unit = self.start("press-at-start", flash=flash)
        key_port = self.connect_at_once(unit)
        try:
            key_port.sendall(b"press Store\nrelease Store\npress Wizard\nrelease Wizard\n")
            unit.wait_running()
            mirror = rig.Mirror(unit.base + 4)
            try:
                self.expect_screen(mirror, "wizard", 0)
            finally:
                mirror.close()
        finally:
            key_port.close()
        self.assertIsNone(unit.process.poll(), unit.errors())
        for path in (settings, lockout, os.path.join(flash, "pelkoftp", "presets")):
            self.assertTrue(os.path.exists(path), "%s was deleted" % path)
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())

    def test_a_mute_key_held_at_power_up_lets_the_key_lines_act_on_home_whether_or_not_the_mutes_are_locked(self):
        # Unlocked, the controller draws the forced-mute notice before Home;
        # with the mutes locked out (level 2: LOCKED WITH FENRIX CLEAR) it
        # draws none. Either way the lines, sent the moment the key-line
        # port answers, act once Home shows, none lost to the notice: Fenrix
        # opens its menu. (Locked, the release of the mute key shows LOCKED
        # over the menu for a second: the menu's title tells it opened.)
        # They act within 0.05 s of Home in runs here; the bound allows for
        # a loaded machine, where a panel waiting for a notice that never
        # comes holds them for its whole bound (120 s).
        bound = 5
        fenrix = self.golden("fenrix")
        title = fenrix[:128]  # the menu's title row (the first 8 pixel lines)
        for level in ("0", "2"):
            with self.subTest(lock_out_level=level):
                flash = os.path.join(self.work, "flash-mute-%s" % level)
                lockout = self.lay_lock_out_file(flash)
                with open(lockout, "w") as f:
                    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                            "<Pelko><FrontPanelLockout>%s</FrontPanelLockout></Pelko>\n" % level)
                unit = self.start("mute-held-%s" % level, "--hold", "MuteHighR", flash=flash)
                key_port = self.connect_at_once(unit)
                mirror = None
                try:
                    key_port.sendall(b"release MuteHighR\nFenrix\n")
                    mirror = rig.Mirror(unit.base + 4)
                    home = mirror.first_showing("home", self.golden("home"), 0, 300)
                    self.assertIsNotNone(home, "Home never showed")
                    with mirror.lock:
                        opened = mirror.lock.wait_for(
                            lambda: next((i for i in range(home, len(mirror.frames))
                                          if mirror.frames[i][:128] == title), None), bound + 120)
                        after = mirror.times[opened] - mirror.times[home] if opened is not None else None
                    self.assertIsNotNone(opened, "the Fenrix menu never opened (%d frames since Home)\n%s"
                                         % (len(mirror.frames) - home, self.log_tails(unit)))
                    self.assertLess(after, bound, "the lines acted %.2f s after Home" % after)
                    self.assertIsNotNone(mirror.first_showing("fenrix", fenrix, opened), "the Fenrix menu went")
                finally:
                    key_port.close()
                    if mirror:
                        mirror.close()
                unit.keys("quit")
                self.assertEqual(0, unit.end(), unit.errors())

    def test_keys_held_at_power_up_come_with_the_panel_simulators_start(self):
        # The programs started by hand, as docs/ARCHITECTURE.md tells: the
        # panel simulator, then the controller on its line and without a
        # model. Select and Back held from the panel's start choose the
        # technician mode (its first step ends the model: the controller
        # says it has none to end); the same keys pressed by lines on the
        # panel's standard input before the controller starts are key lines
        # like any other: they wait for Home, and the controller starts its
        # main mode.
        cases = [
            ("--hold twice", ["--hold", "Select", "--hold", "Back"], b"", True),
            ("press lines on standard input", [], b"press Select\npress Back\n", False),
        ]
        for name, options, lines, technician in cases:
            with self.subTest(case=name):
                run = HandStartedUnit(self.work, options, lines)
                try:
                    self.assertTrue(rig.within(120, lambda: "Enter Main Mode" in run.controller_log()
                                               or "slay Pelko_Model" in run.controller_log()),
                                    run.controller_log())
                    log = run.controller_log()
                    self.assertEqual(technician, "slay Pelko_Model" in log, log)
                    self.assertEqual(not technician, "Enter Main Mode" in log, log)
                    self.assertIn("Watching the LCD mirror on 127.0.0.1:%d (PELKO_LCD_MIRROR_PORT)" % run.mirror_port,
                                  run.panel_output())
                finally:
                    run.close()

    def test_the_panel_simulators_start_names_its_mirror_and_refuses_a_wrong_hold(self):
        cases = [
            # name, options, the mirror port, the status, what it prints
            ("the default mirror", [], None, 0, "Watching the LCD mirror on 127.0.0.1:19276 (PELKO_LCD_MIRROR_PORT)"),
            ("a mirror chosen by the controller", [], "0", 0, "LCD mirror port 0 (PELKO_LCD_MIRROR_PORT): no screen"),
            ("held keys", ["--hold", "RTA", "--hold", "mutehighr"], "19300", 0,
             "Watching the LCD mirror on 127.0.0.1:19300"),
            ("no such key", ["--hold", "Shift"], None, 2, "panel simulator: --hold Shift: no such key"),
            ("no key", ["--hold"], None, 2, "panel simulator: --hold needs a key"),
            ("another option", ["--keys"], None, 2, "panel simulator: unknown option: --keys"),
        ]
        for name, options, port, status, printed in cases:
            with self.subTest(case=name):
                environment = rig.clean_environment()
                if port is not None:
                    environment["PELKO_LCD_MIRROR_PORT"] = port
                run = subprocess.run([os.path.join(rig.BUILD, "Platform", "panel_simulator")] + options,
                                     stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60,
                                     env=environment)
                self.assertEqual(status, run.returncode, run.stdout + run.stderr)
                self.assertIn(printed, run.stdout + run.stderr)
                self.assertEqual(1, (run.stdout + run.stderr).count("LCD mirror") if status == 0 else 1)

    def connect_at_once(self, unit):
        """The unit's key-line port, connected the moment it answers."""
        deadline = time.monotonic() + 600
        while time.monotonic() < deadline:
            try:
                return socket.create_connection(("127.0.0.1", unit.base + 8), timeout=60)
            except OSError:
                if unit.process.poll() is not None:
                    unit.wait_running()  # made again on other ports, or reported
                time.sleep(0.002)
        raise AssertionError("the key-line port never answered:\n" + unit.output() + unit.errors())

    def panel_answers(self, unit, since):
        """The panel's answers to key lines (reasons, and the knobs after an
        amp line), in its log's complete lines after `since` bytes."""
        with open(os.path.join(self.logs(unit), "panel.log"), "rb") as f:
            f.seek(since)
            text = f.read().decode(errors="replace")
        return [line for line in text[:text.rfind("\n") + 1].splitlines()
                if not line.startswith(("LEDs:", "Dual LEDs:", "Meters:"))]

    @staticmethod
    def knob(path):
        """The HighL knob as the knob file holds it (0 before any was turned)."""
        if not os.path.exists(path):
            return 0
        with open(path) as f:
            found = re.search(r"^HighL (\S+)$", f.read(), re.M)
        return float(found.group(1)) if found else 0

    def test_refused_key_lines_leave_the_knobs_and_every_way_in_goes_on(self):
        unit = self.start("refused")
        unit.wait_running()
        panel_log = os.path.join(self.logs(unit), "panel.log")
        knobs = self.flash + ".amp-knobs"
        key_port = socket.create_connection(("127.0.0.1", unit.base + 8), timeout=60)
        terminal = [sys.executable, os.path.join(rig.TOP, "tools", "unit-terminal.py"), str(unit.base + 4),
                    str(unit.base + 8), panel_log, os.path.join(self.logs(unit), "controller.log")]
        try:
            # Each way in: the refused lines, then a good one, all in one write.
            for way, refused in [("standard input", REFUSED), ("the key-line port", REFUSED),
                                 ("the terminal panel", REFUSED_AT_THE_TERMINAL)]:
                with self.subTest(way=way):
                    level = self.knob(knobs) + 1
                    since = os.path.getsize(panel_log)
                    lines = b"".join(line + b"\n" for line, _ in refused) + b"amp HighL +1\n"
                    if way == "standard input":
                        unit.process.stdin.write(lines)
                        unit.process.stdin.flush()
                    elif way == "the key-line port":
                        key_port.sendall(lines)
                    else:
                        run = subprocess.run(terminal, input=lines + b"quit\n", stdout=subprocess.DEVNULL,
                                             stderr=subprocess.PIPE, timeout=120)
                        self.assertEqual(0, run.returncode, run.stderr)
                    self.assertTrue(rig.within(120, lambda: len(self.panel_answers(unit, since)) > len(refused)),
                                    self.panel_answers(unit, since))
                    answers = self.panel_answers(unit, since)
                    self.assertEqual(len(refused) + 1, len(answers), answers)
                    for (line, reason), answer in zip(refused, answers):
                        self.assertTrue(answer.startswith(reason), (line[:40], answer[:120]))
                    self.assertIn("HighL %+d dB" % level, answers[-1])
                    self.assertEqual(level, self.knob(knobs), "the knob turned by the good line only")
            # The key-line port's connection is still the panel's.
            level = self.knob(knobs) + 1
            since = os.path.getsize(panel_log)
            key_port.sendall(b"amp HighL +1\n")
            self.assertTrue(rig.within(120, lambda: self.panel_answers(unit, since)), "the connection went")
            self.assertIn("HighL %+d dB" % level, self.panel_answers(unit, since)[0])
        finally:
            key_port.close()
        for locale in locales():
            with self.subTest(way="the terminal panel on a terminal", locale=locale):
                self.not_utf_8_is_refused_at_the_terminal(unit, knobs, locale)
        with self.subTest(way="the terminal panel resized while it draws"):
            self.resized_while_it_draws(unit, knobs)
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())

    def not_utf_8_is_refused_at_the_terminal(self, unit, knobs, locale):
        """Bytes that are no UTF-8, typed at the terminal panel: each line
        refused with a notice, the knob kept, and the panel goes on to take
        a good line and quit."""
        level = self.knob(knobs) + 1
        panel = TerminalPanel(self.logs(unit), unit.base, locale)
        try:
            self.assertTrue(panel.shows("keys> ", 0), panel.text()[-2000:])
            for line, notice in NOT_UTF_8:
                since = panel.mark()
                panel.type(line)
                self.assertTrue(panel.shows(notice, since), (line, panel.text()[-3000:]))
            since = panel.mark()
            panel.type(b"amp HighL +1")
            self.assertTrue(panel.shows("HighL %+d dB" % level, since), panel.text()[-3000:])
            self.assertEqual(level, self.knob(knobs), "the knob turned by the good line only")
            panel.type(b"quit")
            self.assertEqual(0, panel.end(), panel.text()[-3000:])
        finally:
            panel.close()
        self.assertNotIn("Traceback", panel.text())

    def resized_while_it_draws(self, unit, knobs):
        """The terminal resized again and again while nobody reads it, so
        that the panel's writes wait, and lines typed meanwhile (each
        draws): read again, the panel takes a good line, draws again in each
        new size and quits."""
        level = self.knob(knobs) + 1
        panel = TerminalPanel(self.logs(unit), unit.base, "C.UTF-8")
        try:
            self.assertTrue(panel.shows("keys> ", 0), panel.text()[-2000:])
            panel.stop_reading()
            # A frame is several kB: the buffer is full within a few draws,
            # and most of the resizes come while a write waits. An empty
            # line draws and sends the panel nothing.
            started = time.monotonic()
            resizes = 0
            while time.monotonic() - started < 3:
                panel.resize(140 + resizes % 2, 50 + resizes % 2)
                resizes += 1
                if resizes % 10 == 0:
                    panel.type(b"")
                time.sleep(0.005)
            panel.read_again()
            since = panel.mark()
            panel.type(b"amp HighL +1")
            self.assertTrue(panel.shows("HighL %+d dB" % level, since), panel.text()[-3000:])
            self.assertEqual(level, self.knob(knobs), "the knob turned by the good line only")
            # Drawn again in each new size.
            for columns, rows, shown in [(120, 40, "this one has 120 x 40"), (140, 50, "+" + "-" * 128 + "+")]:
                since = panel.mark()
                panel.resize(columns, rows)
                self.assertTrue(panel.shows(shown, since), (columns, rows, panel.text()[-3000:]))
            panel.type(b"quit")
            self.assertEqual(0, panel.end(), panel.text()[-3000:])
        finally:
            panel.read_again()
            panel.close()
        self.assertNotIn("Traceback", panel.text())

    def test_quit_on_standard_input_ends_the_unit_after_the_key_line_port_closed(self):
        unit = self.start("port-closed")
        unit.wait_running()
        panel = [line.split(" ", 1)[0] for line in rig.unit_processes(unit.flash)
                 if "panel_simulator" in line.split(" ")[1]]
        self.assertEqual(1, len(panel), rig.unit_processes(unit.flash))
        os.kill(int(panel[0]), signal.SIGKILL)
        self.assertTrue(rig.within(60, lambda: "run-unit: panel ended" in unit.errors()), unit.errors())
        # Lines that find the port closed, then quit.
        report = "the key-line port %d takes no more lines" % (unit.base + 8)
        self.assertTrue(rig.within(60, lambda: unit.keys("press Store") or report in unit.errors(), 1.0),
                        unit.errors())
        unit.keys("quit")
        # The panel's crash is the run's status.
        self.assertEqual(137, unit.end(60), unit.errors())
        self.assertEqual(1, unit.errors().count(report), unit.errors())
        self.assertEqual([], rig.unit_processes(unit.flash), "processes left")

    @staticmethod
    def file_state(path):
        with open(path, "rb") as f:
            return f.read(), os.stat(path).st_mtime_ns

    @staticmethod
    def file_level(path):
        with open(path, errors="replace") as f:
            found = re.search(r"<FrontPanelLockout>([^<]*)</FrontPanelLockout>", f.read())
        return found.group(1) if found else None


if __name__ == "__main__":
    rig.main(__doc__)
