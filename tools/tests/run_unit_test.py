#!/usr/bin/env python3
"""tools/run-unit.sh as a script drives it: the whole unit, headless, on free
ports and a flash root of the test's own, worked through its key lines while
its LCD is watched on the mirror.

  run_unit_test.py BUILD_FOLDER    (a build holding Pelko_Model,
                                    Pelko_Controller and panel_simulator)

The screens the key presses lead to are golden frames in
tools/tests/data/run-unit/; a frame that never shows is written, beside the
golden one and their difference, as a PNG sheet to $PELKO_GOLDEN_SHEETS
(golden-sheets/ in the working folder by default). PELKO_UPDATE_GOLDEN=1
rewrites the golden frames and writes a PNG of each for review."""
import atexit
import fcntl
import os
import random
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(TOP, "tools", "run-unit.sh")
GOLDEN = os.path.join(TOP, "tools", "tests", "data", "run-unit")
BUILD = None
UPDATE = os.environ.get("PELKO_UPDATE_GOLDEN") == "1"
FRAME = 1024

# From Home (preset 1, "EDIT": without a settings file the power-up mutes
# every output, which the preset plays): SELECT steps through Home's four
# views, then each key opens its screen and BACK returns Home.
PRESSES = [
    ("Select", "home-view-1"),
    ("Select", "home-view-2"),
    ("Select", "home-view-3"),
    ("Select", "home"),
    ("Recall", "recall"),
    ("Back", "home"),
    ("Wizard", "wizard"),
    ("Back", "home"),
    ("Utility", "utility"),
    ("Back", "home"),
    ("GEQ", "geq"),
    ("Back", "home"),
    ("XOVER", "xover"),
    ("Back", "home"),
    ("PEQ", "peq"),
    ("Back", "home"),
    ("Delay", "delay"),
    ("Back", "home"),
    ("Limiter", "limiter"),
    ("Back", "home"),
]


# Pages (rows of 8 pixel lines) a screen leaves out of the comparison:
# Home's network view shows the host's own address on its IP line, SYSTEM
# INFO the host's addresses below its title.
IGNORED_PAGES = {"home-view-3": (5, 6), "system-info": (2, 3, 4, 5, 6, 7)}


def same_screen(name, a, b):
    pages = IGNORED_PAGES.get(name, ())
    return all(a[p * 128:(p + 1) * 128] == b[p * 128:(p + 1) * 128] for p in range(8) if p not in pages)


def within(seconds, condition, step=0.1):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()


def port_free(port, kind=socket.SOCK_STREAM):
    probe = socket.socket(socket.AF_INET, kind)
    try:
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        probe.bind(("0.0.0.0", port))
        return True
    except OSError:
        return False
    finally:
        probe.close()


def base_ranges():
    """Where a base may lie: outside the range from which the system hands out
    ports of its own choice (an outgoing connection's or datagram's local
    port, a program's that binds port 0, as the C++ tests' programs do), so
    that none of those lands on a unit's port between the check and the
    bind."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            low, high = (int(n) for n in f.read().split())
    except (OSError, ValueError):
        low, high = 32768, 60999
    ranges = [(start, end) for start, end in ((20000, low - 9), (high + 1, 65527 - 9)) if end - start >= 100]
    return ranges or [(20000, 60000)]


# The bases this process chose, each locked while it runs (a file lock per
# base, beside the script's own port locks): two test programs running at
# once, here or in another checkout, never choose the same base.
_chosen_bases = {}


def free_base():
    """A base whose nine ports (the unit's five and the gaps) are free, and
    which no other test program on this machine has chosen."""
    ranges = base_ranges()
    folder = os.environ.get("TMPDIR") or "/tmp"
    for _ in range(200):
        start, end = random.choice(ranges)
        base = random.randrange(start, end, 10)
        if base in _chosen_bases:
            continue
        lock = os.open(os.path.join(folder, "pelko-unit-test-base-%d.lock" % base), os.O_RDONLY | os.O_CREAT, 0o644)
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            os.close(lock)
            continue
        if all(port_free(base + k) for k in range(9)) and port_free(base, socket.SOCK_DGRAM):
            _chosen_bases[base] = lock
            return base
        os.close(lock)
    raise AssertionError("no free ports found")


def refused_for_its_ports(errors):
    """Whether a unit ended at its start because one of its ports was taken:
    refused by the script, or a program's bind refused."""
    return ("is in use" in errors or "another unit holds port" in errors or "cannot be opened" in errors
            or "Address already in use" in errors)


# The folder that the runs of this test program keep their port locks in
# (the script's $TMPDIR; a lock file stays after its run, see docs/FLASH.md's
# "The run locks"): one of the program's own, removed at its end,
# so that the tests leave no lock files in the machine's temporary folder.
# Two test programs never share ports (free_base), so they need not share
# these locks either.
_lock_folder = None


def lock_folder():
    global _lock_folder
    if _lock_folder is None:
        _lock_folder = tempfile.mkdtemp(prefix="pelko-unit-locks.")
        atexit.register(shutil.rmtree, _lock_folder, True)
    return _lock_folder


def clean_environment():
    """The test's environment without host settings (the script sets its
    own), with the test program's own folder for the runs' lock files."""
    environment = {k: v for k, v in os.environ.items() if not k.startswith("PELKO_")}
    environment["TMPDIR"] = lock_folder()
    return environment


def unit_processes(flash):
    """Processes that run with the flash root in their environment."""
    return processes_with("PELKO_FLASH_ROOT=" + flash)


def processes_with(setting):
    """Processes whose environment holds SETTING ("NAME=value"), as "pid command"."""
    found = []
    mark = setting.encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if mark in f.read().split(b"\0"):
                    with open("/proc/%s/cmdline" % pid, "rb") as c:
                        found.append("%s %s" % (pid, c.read().replace(b"\0", b" ").decode(errors="replace")))
        except OSError:
            pass
    return found


def held(path):
    """Whether a process holds the flock on the file."""
    try:
        fd = os.open(path, os.O_RDONLY)
    except FileNotFoundError:
        return False
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return False
    except BlockingIOError:
        return True
    finally:
        os.close(fd)


def end_processes_below(folder):
    """Kills every process whose flash root is the folder or lies below it:
    what a test's units started, which a unit that failed may have left
    running (the script starts each program in a session of its own)."""
    below = os.path.join(folder, "")
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                roots = [entry.split(b"=", 1)[1].decode(errors="replace") for entry in f.read().split(b"\0")
                         if entry.startswith(b"PELKO_FLASH_ROOT=")]
            if any(root == folder or root.startswith(below) for root in roots):
                os.kill(int(pid), signal.SIGKILL)
        except (OSError, IndexError):
            pass


def tree(folder):
    """Every file and folder below folder, with size and change time."""
    listing = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            status = os.lstat(path)
            listing[os.path.relpath(path, folder)] = (status.st_size, status.st_mtime_ns)
    return listing


# The programs a unit runs, as the script finds them in a build folder.
PROGRAMS = ("Firmware/Model/Pelko_Model", "Firmware/Controller/Pelko_Controller", "Platform/panel_simulator")


def private_build():
    """A build folder of the test's own whose programs are the build's: the
    script keeps each run's logs in the build folder (unit-logs/), where the
    units of other tests, which may run meanwhile, would change what a test
    looks at. Kept beside the build (run-unit-tests/), with the logs."""
    parent = os.path.join(BUILD, "run-unit-tests")
    os.makedirs(parent, exist_ok=True)
    build = tempfile.mkdtemp(prefix="build.", dir=parent)
    for program in PROGRAMS:
        os.makedirs(os.path.dirname(os.path.join(build, program)), exist_ok=True)
        os.symlink(os.path.join(BUILD, program), os.path.join(build, program))
    return build


def log_folders(build):
    folder = os.path.join(build, "unit-logs")
    return set(os.listdir(folder)) if os.path.isdir(folder) else set()


def catches(pid, number):
    """Whether the process has a handler of its own for the signal."""
    return in_signal_mask(pid, "SigCgt", number)


def ignores(pid, number):
    """Whether the process ignores the signal."""
    return in_signal_mask(pid, "SigIgn", number)


def in_signal_mask(pid, mask, number):
    """Whether the signal is in the process's mask MASK of /proc (SigCgt,
    SigIgn, ...); False once it is gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(mask + ":"):
                    return int(line.split()[1], 16) >> (number - 1) & 1 == 1
    except OSError:
        pass
    return False


def simulator_keys():
    """The keys the panel simulator prints as it starts (standard input at its
    end and no key-line port: it prints them and ends)."""
    run = subprocess.run([os.path.join(BUILD, "Platform", "panel_simulator")], stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, timeout=60, env=clean_environment())
    keys = re.search(r"^Keys: (.*)$", run.stdout, re.M)
    if keys is None:
        raise AssertionError("the panel simulator named no keys:\n" + run.stdout + run.stderr)
    return keys.group(1).split()


def png(path, frames, marked=()):
    """Frames side by side, 3 pixels a dot, as the golden sheets draw them:
    lit dots light, dark dots dark, marked dots red."""
    scale, gap = 3, 8
    width = len(frames) * 128 * scale + (len(frames) - 1) * gap
    rows = []
    for y in range(64 * scale):
        row = bytearray(b"\0")
        for index, frame in enumerate(frames):
            if index:
                row += b"\x80\x80\x80" * gap
            for x in range(128 * scale):
                X, Y = x // scale, y // scale
                lit = frame[(Y // 8) * 128 + X] >> (Y % 8) & 1
                if index in marked and lit:
                    row += b"\xe0\x20\x20"
                else:
                    row += b"\xd8\xe8\xc8" if lit else b"\x20\x30\x20"
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, 64 * scale, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows)))
                + chunk(b"IEND", b""))


def sheet_folder():
    folder = os.environ.get("PELKO_GOLDEN_SHEETS") or "golden-sheets"
    os.makedirs(folder, exist_ok=True)
    return folder


class Mirror:
    """Every frame the controller's LCD mirror sends, and when each came
    (time.monotonic())."""

    def __init__(self, port):
        self.frames = []
        self.times = []
        self.lock = threading.Condition()
        self.sock = None
        if not within(120, lambda: self._connect(port), 0.2):
            raise AssertionError("the LCD mirror on port %d never answered" % port)
        threading.Thread(target=self._read, daemon=True).start()

    def _connect(self, port):
        try:
            self.sock = socket.create_connection(("127.0.0.1", port), timeout=2)
            self.sock.settimeout(None)
            return True
        except OSError:
            return False

    def _read(self):
        pending = b""
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                return
            if not data:
                return
            pending += data
            with self.lock:
                while len(pending) >= FRAME:
                    self.frames.append(pending[:FRAME])
                    self.times.append(time.monotonic())
                    pending = pending[FRAME:]
                self.lock.notify_all()

    def count(self):
        with self.lock:
            return len(self.frames)

    def wait_for(self, name, frame, since, seconds=60):
        """Whether the screen shows after the first `since` frames."""
        with self.lock:
            return self.lock.wait_for(lambda: any(same_screen(name, frame, f) for f in self.frames[since:]), seconds)

    def first_showing(self, name, frame, since, seconds=60):
        """The index of the first frame after the first `since` that shows
        the screen; None when none has within the time."""
        def found():
            return next((i for i in range(since, len(self.frames)) if same_screen(name, frame, self.frames[i])), None)
        with self.lock:
            if self.lock.wait_for(lambda: found() is not None, seconds):
                return found()
        return None

    def settled(self, since, quiet=3.0, seconds=60):
        """The latest frame once it has not changed for `quiet` seconds (some
        screens are sent again on every display cycle)."""
        deadline = time.monotonic() + seconds
        with self.lock:
            while time.monotonic() < deadline:
                if len(self.frames) > since:
                    latest = self.frames[-1]
                    if not self.lock.wait_for(lambda: self.frames[-1] != latest, quiet):
                        return latest
                else:
                    self.lock.wait(quiet)
        raise AssertionError("the LCD never settled")

    def last(self):
        with self.lock:
            return self.frames[-1] if self.frames else bytes(FRAME)

    def close(self):
        self.sock.close()


class Unit:
    """One tools/run-unit.sh run, headless, its output in files. On a base the
    rig chose (chosen), a run that ends at its start because a port was taken
    in the meantime is made again on another base (see wait_running,
    end_by_itself and refused_for_its_ports). The bytes of feed, when given,
    are each run's whole standard input."""

    def __init__(self, work, build, name, flash, base, *options, stdin=subprocess.PIPE, chosen=False, feed=None):
        self.build, self.flash, self.base, self.chosen = build, flash, base, chosen
        self.options, self.stdin, self.feed = list(options), stdin, feed
        self.out_path = os.path.join(work, name + ".out")
        self.err_path = os.path.join(work, name + ".err")
        self.launch()

    def launch(self):
        command = ["bash", SCRIPT, "--headless", "--build", self.build, "--flash", self.flash,
                   "--ports", str(self.base)]
        command += self.options + ["nodsp"]
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.process = subprocess.Popen(command, stdin=self.stdin, stdout=out, stderr=err,
                                            env=clean_environment())
        if self.feed is not None:
            self.process.stdin.write(self.feed)
            self.process.stdin.close()
            self.process.stdin = None

    def refused_for_its_ports(self):
        """Whether the run has ended at its start because another program
        took one of the ports the rig chose for it."""
        return (self.chosen and self.process.poll() == 1 and refused_for_its_ports(self.errors()))

    def launch_elsewhere(self):
        """The same run again, on ports the rig chooses anew."""
        if self.process.stdin:
            self.process.stdin.close()
        self.base = free_base()
        self.launch()

    def end_by_itself(self, seconds=120):
        """The status of a run that ends without a signal (its input ends it);
        one refused for its ports is made again on other ports."""
        for attempt in range(5):
            status = self.end(seconds)
            if attempt == 4 or not self.refused_for_its_ports():
                return status
            self.launch_elsewhere()

    def output(self):
        with open(self.out_path, errors="replace") as f:
            return f.read()

    def errors(self):
        with open(self.err_path, errors="replace") as f:
            return f.read()

    def wait_running(self):
        for attempt in range(5):
            if not within(600, lambda: "The unit runs" in self.output() or self.process.poll() is not None, 0.2):
                raise AssertionError("the unit did not start:\n" + self.output() + self.errors())
            if self.process.poll() is None:
                return
            if not self.refused_for_its_ports():
                break
            if attempt == 4:
                break  # the last start's end is the one to report
            # Another program took one of the ports between the choice and
            # the bind: the same run on other ports.
            self.launch_elsewhere()
        raise AssertionError("the unit ended at start (%d):\n%s%s" % (self.process.returncode, self.output(),
                                                                       self.errors()))

    def keys(self, line):
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def end(self, seconds=120):
        try:
            status = self.process.wait(seconds)
            if self.process.stdin:
                self.process.stdin.close()
            return status
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("the unit did not end:\n" + self.output() + self.errors())


class RunUnit(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="pelko-run-unit-test.")
        self.build = private_build()
        self.flash = os.path.join(self.work, "flash")
        self.units = []

    def tearDown(self):
        for unit in self.units:
            if unit.process.poll() is None:
                unit.process.send_signal(signal.SIGTERM)
                try:
                    unit.process.wait(60)
                except subprocess.TimeoutExpired:
                    unit.process.kill()
                    unit.process.wait()
            if unit.process.stdin:
                unit.process.stdin.close()
        # Whatever a unit left, on every way out of the test.
        end_processes_below(self.work)
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, name, *options, stdin=subprocess.PIPE, flash=None, base=None, feed=None):
        unit = Unit(self.work, self.build, name, flash or self.flash, base or free_base(), *options, stdin=stdin,
                    chosen=base is None, feed=feed)
        self.units.append(unit)
        return unit

    def assertEndedClean(self, unit):
        self.assertEqual([], unit_processes(unit.flash), "processes left")
        self.assertTrue(within(30, lambda: port_free(unit.base) and port_free(unit.base + 4)), "ports still held")
        prefix = "pelko-unit-%d-" % unit.base
        self.assertEqual([], [n for n in os.listdir("/dev/shm") if prefix in n], "shared memory left")
        logs = re.search(r"^Logs of this run: (.*)$", unit.output(), re.M)
        self.assertIsNotNone(logs, unit.output())
        for log in ("model.log", "controller.log", "panel.log"):
            self.assertTrue(os.path.isfile(os.path.join(logs.group(1), log)), log)

    def test_usage_errors_and_a_port_in_use_start_nothing(self):
        cases = [
            (["--hold"], 2, "--hold needs a value"),
            (["--ports", "70000"], 2, "--ports takes a port"),
            # The highest base is 65527: its key-line port is 65535.
            (["--ports", "65528"], 2, "--ports takes a port from 1 to 65527: 65528"),
            (["--ports", "0"], 2, "--ports takes a port from 1 to 65527: 0"),
            (["--nonsense"], 2, "unknown argument: --nonsense"),
            (["--help"], 0, "Usage: bash tools/run-unit.sh"),
        ]
        for arguments, status, text in cases:
            with self.subTest(arguments=arguments):
                locks = set(os.listdir(lock_folder()))
                run = subprocess.run(["bash", SCRIPT, "--build", self.build, "--flash", self.flash] + arguments,
                                     stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60,
                                     env=clean_environment())
                self.assertEqual(status, run.returncode, run.stdout + run.stderr)
                self.assertIn(text, run.stdout + run.stderr)
                self.assertFalse(os.path.exists(self.flash), "the flash root was laid")
                self.assertEqual(locks, set(os.listdir(lock_folder())), "a lock file was made")
        # A stranger on the LCD mirror's port: refused, naming it, before
        # the flash root or its lock is touched.
        base = free_base()
        stranger = socket.socket()
        stranger.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        stranger.bind(("127.0.0.1", base + 4))
        stranger.listen()
        try:
            unit = self.start("stranger", stdin=subprocess.DEVNULL, base=base)
            self.assertEqual(1, unit.end(60), unit.output() + unit.errors())
            self.assertIn("port %d (LCD mirror) is in use" % (base + 4), unit.errors())
            self.assertEqual([], [n for n in os.listdir(self.work) if n.startswith("flash")])
        finally:
            stranger.close()

    def test_a_log_folder_that_cannot_be_made_ends_the_run_at_once(self):
        # unit-logs is there, but no folder can be made in it (for root too:
        # a process's folder in /proc), so trying the next name would never
        # end.
        logs = os.path.join(self.build, "unit-logs")
        os.symlink("/proc/1", logs)
        self.addCleanup(os.remove, logs)
        unit = self.start("no-logs", stdin=subprocess.DEVNULL)
        self.assertEqual(1, unit.end(60), unit.output() + unit.errors())
        self.assertRegex(unit.errors(), r"^run-unit: cannot make %s/unit-logs/\d{8}-\d{6}\n$" % re.escape(self.build))
        self.assertEqual([], unit_processes(self.flash))

    def test_twenty_presses_show_their_screens_a_second_copy_is_refused_and_quit_leaves_nothing(self):
        if not UPDATE:
            # Each press changes the screen, so a lost press cannot pass.
            screens = ["home"] + [screen for _, screen in PRESSES]
            for before, after in zip(screens, screens[1:]):
                self.assertFalse(same_screen(after, self.golden(before), self.golden(after)), (before, after))
        unit = self.start("unit")
        unit.wait_running()
        mirror = Mirror(unit.base + 4)
        key_port = socket.create_connection(("127.0.0.1", unit.base + 8), timeout=30)
        try:
            self.expect_screen(mirror, "home", 0)
            for step, (key, screen) in enumerate(PRESSES, 1):
                mark = mirror.count()
                unit.keys("press " + key)  # through the script's standard input
                self.expect_screen(mirror, screen, mark, "%02d-%s" % (step, key))
                key_port.sendall(("release %s\n" % key).encode())  # through the key-line port
                time.sleep(0.3)
                if step == 10:
                    self.second_copy_is_refused(unit)
            # Key lines sent all at once still count one by one: two taps of
            # SELECT in one write step Home two views on.
            mark = mirror.count()
            key_port.sendall(b"press Select\nrelease Select\npress Select\nrelease Select\n")
            self.expect_screen(mirror, "home-view-2", mark, "burst")
        finally:
            key_port.close()
        mirror.close()
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())
        self.assertEqual("", unit.errors())
        self.assertEndedClean(unit)

    def second_copy_is_refused(self, first):
        logs = os.path.join(self.build, "unit-logs")
        # Once the first unit has gone quiet (its settings written), nothing
        # may change while the second tries.
        before = {}

        def quiet():
            nonlocal before
            now = (tree(self.flash), tree(logs))
            same, before = now == before, now
            return same
        self.assertTrue(within(120, quiet, 8.0), "the first unit never went quiet")
        second = self.start("second", stdin=subprocess.DEVNULL, base=first.base)
        self.assertEqual(1, second.end(60), second.output() + second.errors())
        self.assertRegex(second.errors(), r"another unit (holds port %d|runs on the flash root)" % first.base)
        self.assertEqual("", second.output())
        self.assertEqual(before, (tree(self.flash), tree(logs)), "the refused copy wrote")
        self.assertIsNone(first.process.poll(), "the first unit ended")

    def test_a_refused_tcp_login_is_reported_and_ctrl_c_ends_quietly(self):
        # The flash root laid as the script lays it, with a login the model refuses.
        subprocess.run(["bash", "-c", 'source tools/unit-flash.sh && lay_flash_root "$1"', "lay", self.flash],
                       cwd=TOP, check=True, stdout=subprocess.DEVNULL)
        os.makedirs(os.path.join(self.flash, "controller"))
        login = os.path.join(self.flash, "controller", "ModelLogin")
        with open(login, "w") as f:
            f.write("nobody\n\n")
        os.chmod(login, 0o600)
        unit = self.start("tcp", "--tcp")
        unit.wait_running()
        self.assertIn(login, unit.output())
        self.assertTrue(within(120, lambda: "login refused" in unit.errors()), unit.errors())
        self.assertIn("user nobody", unit.errors())
        unit.process.send_signal(signal.SIGINT)
        self.assertEqual(0, unit.end(), unit.errors())
        self.assertEqual(1, unit.errors().count("\n"), "more than the login report: " + unit.errors())
        self.assertEndedClean(unit)

    def test_hold_keys_are_the_panel_simulators_and_an_unknown_one_starts_nothing(self):
        keys = simulator_keys()
        self.assertIn("RTA", keys)
        # A name the panel does not know, two names in one and a part of a
        # name: each refused before a port, lock, flash root or log folder
        # is touched, and before any program starts.
        for key in ("Bogus", "Back Wizard", "Bac"):
            with self.subTest(key=key):
                folders = log_folders(self.build)
                unit = self.start("hold", "--hold", "Store", "--hold", key, stdin=subprocess.DEVNULL)
                try:
                    status = unit.process.wait(120)
                except subprocess.TimeoutExpired:
                    unit.process.send_signal(signal.SIGTERM)
                    unit.end()
                    self.fail("--hold %s: the unit started\n%s%s" % (key, unit.output(), unit.errors()))
                self.assertEqual(2, status, unit.output() + unit.errors())
                listed = re.search(r"^run-unit: --hold %s: no such key \(the keys: (.*)\)$" % re.escape(key),
                                   unit.errors(), re.M)
                self.assertIsNotNone(listed, unit.errors())
                self.assertEqual(keys, listed.group(1).split(), "the script's keys are not the simulator's")
                self.assertEqual("", unit.output())
                self.assertFalse(os.path.exists(self.flash), "the flash root was laid")
                self.assertFalse(os.path.exists(self.flash + ".lock"), "the flash root's lock was made")
                self.assertEqual(folders, log_folders(self.build), "a log folder was made")
                self.assertEqual([], unit_processes(self.flash))

    def test_twenty_sigterms_at_random_moments_end_each_run_cleanly(self):
        # How long the unit takes to start here, so that half the signals
        # fall in its start-up and half once it runs.
        first = self.start("timing", stdin=subprocess.DEVNULL)
        started = time.monotonic()
        first.wait_running()
        startup = time.monotonic() - started
        first.process.send_signal(signal.SIGTERM)
        self.assertEqual(143, first.end(), first.errors())
        rng = random.Random()
        seed = rng.randrange(1 << 30)
        rng.seed(seed)
        named = 0
        for run in range(20):
            folders = log_folders(self.build)
            # Standard input stays open: the run waits for key lines.
            unit = self.start("sigterm-%d" % run)
            case = "run %d (seed %d)" % (run, seed)
            moment = rng.uniform(0, 2) if run % 2 else rng.uniform(0, startup)
            for attempt in range(5):
                # From the moment the shell has its handler (before that a
                # signal ends bash itself, before it has read a line of the
                # script).
                self.assertTrue(within(60, lambda: catches(unit.process.pid, signal.SIGTERM), 0.005), case)
                if run % 2:
                    unit.wait_running()
                time.sleep(moment)
                unit.process.send_signal(signal.SIGTERM)
                status = unit.end()
                # Refused before the signal came, for a port another
                # program took: the same run on other ports.
                if attempt == 4 or not unit.refused_for_its_ports():
                    break
                unit.launch_elsewhere()
            case += ", %.2f s %s" % (moment, "after it ran" if run % 2 else "into its start-up")
            self.assertEqual(143, status, case + "\n" + unit.output() + unit.errors())
            self.assertEqual([], unit_processes(unit.flash), case + ": processes left")
            prefix = "pelko-unit-%d-" % unit.base
            self.assertEqual([], [n for n in os.listdir("/dev/shm") if prefix in n], case + ": shared memory left")
            # The folder named must be one made during this run.
            made = {os.path.join(self.build, "unit-logs", f) for f in log_folders(self.build) - folders}
            logs = re.findall(r"^Logs of this run: (.*)$", unit.output(), re.M)
            self.assertLessEqual(len(logs), 1, case + "\n" + unit.output())
            self.assertTrue(set(logs) <= made,
                            case + ": the log folder named was not made by this run\n" + unit.output())
            if run % 2:
                self.assertEqual(1, len(logs), case)
            named += len(logs)
            self.assertNotIn("ended (status", unit.errors(), case)
        self.assertGreaterEqual(named, 10)

    def test_the_end_of_standard_input_keeps_the_unit_and_a_program_that_ends_is_reported(self):
        unit = self.start("programs")
        unit.wait_running()
        mirror = Mirror(unit.base + 4)
        self.expect_screen(mirror, "home", 0)
        unit.process.stdin.close()
        unit.process.stdin = None
        # The unit still runs and serves the key-line port.
        time.sleep(1)
        self.assertIsNone(unit.process.poll(), unit.errors())
        with socket.create_connection(("127.0.0.1", unit.base + 8), timeout=30) as keys:
            mark = mirror.count()
            keys.sendall(b"press Recall\n")
            self.expect_screen(mirror, "recall", mark)
            keys.sendall(b"release Recall\n")
        mirror.close()
        logs = re.search(r"its logs: (.*)$", unit.output(), re.M).group(1)
        programs = {}
        for line in unit_processes(unit.flash):
            pid, command = line.split(" ", 1)
            for name, program in (("model", "Pelko_Model"), ("panel", "panel_simulator"),
                                  ("controller", "Pelko_Controller")):
                if program in command.split(" ")[0]:
                    programs[name] = int(pid)
        self.assertEqual({"model", "panel", "controller"}, set(programs), unit_processes(unit.flash))
        # The panel simulator ends: reported with its log, the unit runs on.
        os.kill(programs["panel"], signal.SIGKILL)
        report = "run-unit: panel ended (status 137); its log: %s/panel.log" % logs
        self.assertTrue(within(30, lambda: report in unit.errors()), unit.errors())
        self.assertIsNone(unit.process.poll(), unit.errors())
        # The controller ends: reported, and so ends the run, whose status
        # is the first crash's, the panel's.
        os.kill(programs["controller"], signal.SIGKILL)
        self.assertEqual(137, unit.end(), unit.errors())
        self.assertIn("run-unit: controller ended (status 137); its log: %s/controller.log" % logs, unit.errors())
        self.assertEqual(1, unit.errors().count(report), unit.errors())
        self.assertEndedClean(unit)

    def test_quit_piped_in_with_the_input_ended_at_once_ends_the_run(self):
        # The input has ended long before the unit starts, so what reads it
        # ends too: its lines still reach the reader, and quit ends the run.
        unit = self.start("piped-quit", feed=b"quit\n")
        self.assertEqual(0, unit.end_by_itself(), unit.output() + unit.errors())
        self.assertIn("The unit runs", unit.output(), unit.errors())
        self.assertNotIn("unbound variable", unit.errors())
        logs = re.search(r"^Logs of this run: (.*)$", unit.output(), re.M).group(1)
        self.assertFalse(os.path.exists(os.path.join(logs, "key-lines")), "the named pipe was left")
        self.assertEndedClean(unit)

    def test_units_started_at_once_on_one_build_keep_their_logs_apart(self):
        units = []
        for index in range(3):
            flash = os.path.join(self.work, "apart-%d" % index)
            units.append(self.start("apart-%d" % index, flash=flash))
        folders = set()
        for unit in units:
            unit.wait_running()
            folders.add(re.search(r"its logs: (.*)$", unit.output(), re.M).group(1))
        self.assertEqual(3, len(folders), folders)
        for unit in units:
            unit.keys("quit")
            self.assertEqual(0, unit.end(), unit.errors())
            self.assertEndedClean(unit)

    def golden(self, name):
        path = os.path.join(GOLDEN, name + ".frame")
        with open(path, "rb") as f:
            frame = f.read()
        self.assertEqual(FRAME, len(frame), path)
        return frame

    def expect_screen(self, mirror, name, since, label=None):
        path = os.path.join(GOLDEN, name + ".frame")
        if UPDATE and not os.path.exists(path + ".written"):
            frame = mirror.settled(since)
            os.makedirs(GOLDEN, exist_ok=True)
            with open(path, "wb") as f:
                f.write(frame)
            png(os.path.join(sheet_folder(), name + ".png"), [frame])
            open(path + ".written", "w").close()
            return
        golden = self.golden(name)
        if not mirror.wait_for(name, golden, since):
            actual = mirror.last()
            sheet = os.path.join(sheet_folder(), "run-unit-%s.png" % (label or name))
            difference = bytes(a ^ b for a, b in zip(golden, actual))
            png(sheet, [golden, actual, difference], marked=(2,))
            self.fail("%s: the screen %s never showed; golden, last frame and difference: %s"
                      % (label or name, name, sheet))


def take_build(doc):
    """Takes the build folder, the first argument, whose programs the tests
    run; without it, says how the test program is used (DOC) and ends."""
    global BUILD
    if len(sys.argv) < 2:
        sys.exit(doc)
    BUILD = os.path.abspath(sys.argv.pop(1))


def main(doc=__doc__):
    """Runs the calling test program's tests on the build its first argument
    names; the screens written as new goldens are unmarked at the end."""
    take_build(doc)
    try:
        unittest.main(verbosity=2)
    finally:
        for marker in os.listdir(GOLDEN) if os.path.isdir(GOLDEN) else []:
            if marker.endswith(".written"):
                os.remove(os.path.join(GOLDEN, marker))


if __name__ == "__main__":
    main()
