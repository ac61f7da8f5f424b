#!/usr/bin/env python3
"""Ctrl-C in the first second of tools/run-unit.sh, as a user meets it: the
script on a pseudo-terminal of its own (its session, its process group in
the foreground), in the terminal mode and headless, and SIGINT to that group
as the terminal sends it. Each run ends at once with status 0, says no
refusal, and leaves no process, lock holder, shared-memory name or half-laid
flash root.

  run_unit_ctrl_c_test.py BUILD_FOLDER    (a build holding Pelko_Model,
                                           Pelko_Controller and panel_simulator)

Shares its rig with run_unit_test.py."""
import fcntl
import os
import pty
import random
import re
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time
import unittest

import run_unit_test as rig

RUNS = 20
PANEL_RUNS = 6
# The longest span of the locks, checks and laying that moments are spread
# over (on a machine so loaded that they take longer, the rest goes without).
CHECKS_SECONDS = 2.0
# A bound for the end, generous for a sanitizer build on a loaded machine.
END_SECONDS = 30
# What a run ended by Ctrl-C must not print: a refusal or a report of the
# script, a shell error (a trap's or a line's), a Python traceback, a flash
# root moved aside.
COMPLAINTS = re.compile(r"run-unit: |Traceback|Fatal Python|: line \d+: |The product data changed")


def session_members(session):
    """The processes of a session, as "pid state command"."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                name, fields = f.read().split(" (", 1)[1].rsplit(")", 1)
            fields = fields.split()
            if int(fields[3]) == session:
                with open("/proc/%s/cmdline" % pid, "rb") as c:
                    command = c.read().replace(b"\0", b" ").decode(errors="replace") or "(%s)" % name
                found.append("%s %s %s" % (pid, fields[0], command))
        except (OSError, IndexError, ValueError):
            pass
    return found


class Terminal:
    """tools/run-unit.sh (or SCRIPT) on a pseudo-terminal of 140 x 50
    characters, all it draws read (a terminal that is not read would stall
    it): on the build BUILD (the test's by default; "": none, the script
    builds its own) with OPTIONS and the host settings
    SETTINGS; the script's child process runs CHILD (if given) before the
    exec; WRAPPER, a bash command line in which "$@" stands for the
    script's, runs the script as a user's command line would (with its
    output redirected, say)."""

    def __init__(self, flash, base, headless, build=None, options=(), settings=None, child=None, wrapper=None,
                 script=None):
        self.flash = flash
        command = ["bash", script or rig.SCRIPT] + ([] if build == "" else ["--build", build or rig.BUILD])
        command += ["--flash", flash, "--ports", str(base)]
        command += ["--headless"] if headless else []
        command += list(options) + ["nodsp"]
        if wrapper:
            command = ["bash", "-c", wrapper, "bash"] + command
        environment = rig.clean_environment()
        environment.update(settings or {})
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # As a shell started from a terminal has it, whatever this
            # test's parent ignores.
            signal.signal(signal.SIGINT, signal.SIG_DFL)
            if child:
                child()
            os.execvpe("bash", command, environment)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 140, 0, 0))
        self.output = b""
        self.status = None

    def read(self, seconds):
        """Reads what comes for the time given; False once the terminal has
        closed (every process on it has ended, or it was hung up)."""
        if self.fd is None:
            time.sleep(seconds)
            return False
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], max(0.0, min(0.05, deadline - time.monotonic())))
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    data = b""
                if not data:
                    return False
                self.output += data
        return True

    def handlers_set(self):
        return rig.catches(self.pid, signal.SIGINT) and rig.catches(self.pid, signal.SIGTERM)

    def type(self, data):
        """Bytes typed at the terminal (b"\\x03" is Ctrl-C, b"\\x1c" Ctrl-\\)."""
        os.write(self.fd, data)

    def hang_up(self):
        """The terminal goes away (its window closed): the kernel hangs up
        its session."""
        os.close(self.fd)
        self.fd = None

    def ctrl_c(self):
        try:
            os.killpg(self.pid, signal.SIGINT)
        except ProcessLookupError:
            pass  # it has ended

    def wait(self, seconds):
        """The exit status, or None when the script runs after `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            if self.ended():
                return self.status
            if time.monotonic() >= deadline:
                return None
            if not self.read(0.05):
                time.sleep(0.05)

    def ended(self):
        """Whether the script has ended (its status and last words taken)."""
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                self.read(0.5)  # what it wrote last
        return self.status is not None

    def close(self):
        """Closes the terminal; a script still running is killed, with the
        programs it started. Closing again does nothing."""
        if self.status is None:
            os.killpg(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self.status = -signal.SIGKILL
            for line in rig.unit_processes(self.flash):
                try:
                    os.kill(int(line.split(" ", 1)[0]), signal.SIGKILL)
                except OSError:
                    pass
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None

    def text(self):
        return self.output.decode(errors="replace").replace("\r", "")


class CtrlCAtStart(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="pelko-ctrl-c-test.")
        self.seed = random.randrange(1 << 30)
        self.rng = random.Random(self.seed)
        self.terminals = []
        # One set of ports for every run: each run must have let them go.
        self.use_ports(rig.free_base())

    def use_ports(self, base):
        self.base = base
        self.locks = [os.path.join(rig.lock_folder(), "pelko-unit-port-%d.lock" % (self.base + k))
                      for k in range(0, 10, 2)]

    def refused_for_its_ports(self, terminal):
        """Whether the run ended at its start because another program took
        one of the ports in the meantime (the script's refusal, or a
        program's bind)."""
        return terminal.status == 1 and rig.refused_for_its_ports(terminal.text())

    def tearDown(self):
        # What a run left (the checks report it), on every way out of the test.
        for terminal in self.terminals:
            terminal.close()
        rig.end_processes_below(self.work)
        shutil.rmtree(self.work, ignore_errors=True)

    def ctrl_c(self, case, flash, headless, moment, after=None, again=None, poll=0.002, burst=(), repeat=None):
        """One run, Ctrl-C `moment` seconds after the script set its handlers
        (before them Ctrl-C is ignored; they are looked for every `poll`
        seconds), or after the text `after` showed, then one more after each
        of the gaps of `burst` (seconds), and once more `again` seconds
        later, as it ends, or (`repeat`) one every `repeat` seconds until it
        has ended, as a key held down repeats; then what it left. A run
        refused for a port another program took before the Ctrl-C is made
        again on other ports, which the later runs keep."""
        for attempt in range(5):
            terminal = Terminal(flash, self.base, headless)
            self.terminals.append(terminal)
            try:
                self.assertTrue(rig.within(60, terminal.handlers_set, poll),
                                case + ": the script never set its handlers")
                if after:
                    deadline = time.monotonic() + 600
                    while after.encode() not in terminal.output and time.monotonic() < deadline:
                        if not terminal.read(0.002):
                            break  # the terminal closed: the script has ended
                    if after not in terminal.text() and terminal.wait(END_SECONDS) is not None:
                        if attempt < 4 and self.refused_for_its_ports(terminal):
                            self.use_ports(rig.free_base())
                            continue
                    self.assertIn(after, terminal.text(), case)
                terminal.read(moment)
                terminal.ctrl_c()
                for gap in burst:
                    terminal.read(gap)
                    terminal.ctrl_c()
                if again is not None:
                    terminal.read(again)
                    terminal.ctrl_c()
                if repeat is not None:
                    deadline = time.monotonic() + END_SECONDS
                    while not terminal.ended() and time.monotonic() < deadline:
                        if not terminal.read(repeat):
                            time.sleep(repeat)
                        terminal.ctrl_c()
                status = terminal.wait(END_SECONDS)
                self.assertIsNotNone(status, "%s: still running %d s after Ctrl-C\n%s\n%s" % (
                    case, END_SECONDS, "\n".join(session_members(terminal.pid)), terminal.text()[-2000:]))
            finally:
                terminal.close()
            if attempt < 4 and self.refused_for_its_ports(terminal):
                self.use_ports(rig.free_base())
                continue
            break
        self.assertEqual(0, status, case + "\n" + terminal.text()[-2000:])
        self.assertIsNone(COMPLAINTS.search(terminal.text()), case + "\n" + terminal.text()[-2000:])
        self.assertLeftNothing(case, terminal, flash)

    def assertLeftNothing(self, case, terminal, flash, shared_memory=True):
        """Nothing of the run left: no process, lock holder, shared-memory
        name (unless SHARED_MEMORY is false: a run killed with SIGKILL
        cannot remove them), half-laid flash root, flash root moved aside or
        log folder named that is not there."""
        # Gone, or about to go (a process that has just ended waits to be
        # reaped by the system once the script has ended).
        self.assertTrue(rig.within(30, lambda: not session_members(terminal.pid)),
                        "%s: processes of the script left: %s" % (case, session_members(terminal.pid)))
        self.assertEqual([], rig.unit_processes(flash), case + ": programs left")
        self.assertEqual([], [lock for lock in self.locks + [flash + ".lock"] if rig.held(lock)], case + ": a lock held")
        prefix = "pelko-unit-%d-" % self.base
        if shared_memory:
            self.assertEqual([], [n for n in os.listdir("/dev/shm") if prefix in n], case + ": shared memory left")
        self.assertTrue(not os.path.exists(flash) or os.path.isfile(os.path.join(flash, ".product-data-stamp")),
                        case + ": a half-laid flash root")
        self.assertEqual([], [name for name in os.listdir(self.work) if re.match(r"flash.*\.\d{8}-", name)],
                         case + ": a flash root moved aside")
        for folder in re.findall(r"^Logs of this run: (.*)$", terminal.text(), re.M):
            self.assertTrue(os.path.isdir(folder), case + ": the log folder named is not there: " + folder)

    def flash_root(self, mode, run):
        """Every other run on a fresh flash root, so that its laying falls in
        the start-up too, the others on one laid before (read, and kept)."""
        if run % 2:
            return os.path.join(self.work, "flash-%s-%d" % (mode, run))
        laid = os.path.join(self.work, "flash")
        if not os.path.isdir(laid):
            subprocess.run(["bash", "-c", 'source tools/unit-flash.sh && lay_flash_root "$1"', "lay", laid],
                           cwd=rig.TOP, check=True, stdout=subprocess.DEVNULL)
        return laid

    def test_ctrl_c_in_the_first_second_ends_with_status_0_and_leaves_nothing(self):
        for mode in ("terminal", "headless"):
            for run in range(RUNS):
                # Closer together at the second's start, where the checks
                # and locks of some milliseconds each lie: one moment in
                # each twentieth of the second's cube root.
                moment = ((run + self.rng.random()) / RUNS) ** 3
                self.ctrl_c("%s, run %d at %.3f s (seed %d)" % (mode, run, moment, self.seed),
                            self.flash_root(mode, run), mode == "headless", moment)

    def test_ctrl_c_in_the_checks_and_locks_ends_with_status_0_and_leaves_nothing(self):
        # The port locks and checks, the flash root's lock and its laying:
        # commands of a few milliseconds each that the signal may kill, for
        # as long as they take here (reading the socket tables takes longer
        # on a machine with many sockets). A first run measures the time
        # until its flash root is laid.
        flash = os.path.join(self.work, "flash-timing")
        for attempt in range(5):
            timing = Terminal(flash, self.base, True)
            self.terminals.append(timing)
            try:
                self.assertTrue(rig.within(60, timing.handlers_set, 0.002), "the script never set its handlers")
                started = time.monotonic()
                rig.within(600, lambda: os.path.isdir(flash) or timing.ended(), 0.001)
                if not os.path.isdir(flash) and attempt < 4 and self.refused_for_its_ports(timing):
                    self.use_ports(rig.free_base())
                    continue
                self.assertTrue(os.path.isdir(flash), "the flash root was never laid\n" + timing.text()[-2000:])
                laid = min(time.monotonic() - started, CHECKS_SECONDS)
                timing.ctrl_c()
                self.assertEqual(0, timing.wait(END_SECONDS), timing.text()[-2000:])
                break
            finally:
                timing.close()
        for mode in ("terminal", "headless"):
            for run in range(RUNS):
                moment = (run + self.rng.random()) * 1.2 * laid / RUNS
                self.ctrl_c("%s, run %d at %.3f s of %.3f s (seed %d)" % (mode, run, moment, laid, self.seed),
                            self.flash_root(mode, run), mode == "headless", moment)

    def test_ctrl_c_as_the_terminal_panel_starts_ends_with_status_0(self):
        # The panel starts once the script has said that the unit runs.
        # Every other run gets a second Ctrl-C as the unit ends (while the
        # programs are asked to end), as an impatient hand gives it.
        flash = os.path.join(self.work, "flash")
        for run in range(PANEL_RUNS):
            moment = (run + self.rng.random()) * 0.3 / PANEL_RUNS
            again = 0.05 + 0.1 * self.rng.random() if run % 2 else None
            self.ctrl_c("run %d at %.3f s after the unit ran%s (seed %d)" % (
                run, moment, ", again %.3f s later" % again if again else "", self.seed), flash, False, moment,
                after="The unit runs", again=again)


if __name__ == "__main__":
    rig.main(__doc__)
