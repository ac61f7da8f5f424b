#!/usr/bin/env python3
"""How a tools/run-unit.sh run ends, on stand-ins for the unit's programs (a
build folder of the test's own whose Pelko_Model greets on its console,
whose panel_simulator serves key lines and says so in its log, and whose
Pelko_Controller only runs), run headless:

- no process id is signalled after the run has reaped its process (the run's
  own process traced with strace while SIGTERM goes to its whole process
  group, as a terminal's hang-up or a service manager sends it);
- programs and a helper that ignore SIGTERM: the run asks each in its order,
  waits its bound, then kills them and says so, and ends with SIGTERM's
  status, nothing left running;
- a program that ends as it starts (the model before its console greets,
  the panel simulator before it serves key lines): the run says which, with
  its log's last lines, and ends with status 1, nothing left running.

  run_unit_end_test.py BUILD_FOLDER    (the build whose run-unit-tests/ folder
                                        holds the test's files)

Shares its rig with run_unit_test.py."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import run_unit_test as rig

# The bound of each step of the end (the README's "Each program has 30 s"): the
# controller's, then the rest's.
END_SECONDS = 30
# How long a run that ignores SIGTERM may take to end: both steps and a
# generous margin for a loaded machine; an unbounded step never ends.
IGNORED_END_SECONDS = 2 * END_SECONDS + 60
# How long a run whose program ends as it starts may take to say so: its
# stand-ins start in well under a second, the panel's tries run for 30 s.
ENDED_AT_START_SECONDS = 25
# The runs traced: the run that reaps a process and then signals its id
# does so in most runs, not in every one.
TRACED_RUNS = 6

STAND_IN = r'''#!/usr/bin/env python3
# A stand-in for a program of the unit, by its name: the model greets on its
# console port, the panel simulator names its pseudo-terminal and its
# key-line port in its output and takes lines there, the controller runs.
# With STAND_IN_IGNORE_TERM=1 it ignores SIGTERM; the program that
# STAND_IN_EXIT names says so and ends at once, with status 3.
import os, selectors, signal, socket, sys, time
if os.environ.get("STAND_IN_IGNORE_TERM") == "1":
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
name = os.path.basename(sys.argv[0])
if os.environ.get("STAND_IN_EXIT") == name:
    print("stand-in %s: ending as it starts" % name, flush=True)
    sys.exit(3)
selector = selectors.DefaultSelector()
def listen(port):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", int(port)))
    server.listen(16)
    selector.register(server, selectors.EVENT_READ, "accept")
if name == "Pelko_Model":
    listen(os.environ["PELKO_CONSOLE_PORT"])
elif name == "panel_simulator":
    listen(os.environ["PELKO_PANEL_SIM_PORT"])
    print("Front panel on /dev/stand-in", flush=True)
    print("Key lines on 127.0.0.1:" + os.environ["PELKO_PANEL_SIM_PORT"], flush=True)
while True:
    for key, _ in selector.select(60):
        if key.data == "accept":
            connection, _ = key.fileobj.accept()
            if name == "Pelko_Model":
                connection.sendall(b"Rodevi Console\r\n")
            selector.register(connection, selectors.EVENT_READ, "read")
        elif not key.fileobj.recv(4096):
            selector.unregister(key.fileobj)
            key.fileobj.close()
'''

# A tail for the login watch that ignores SIGTERM: a helper of the run that
# only SIGKILL ends.
STUBBORN_TAIL = """#!/bin/sh
trap '' TERM
exec sleep 100000
"""


class RunEnd(unittest.TestCase):
    def setUp(self):
        parent = os.path.join(rig.BUILD, "run-unit-tests")
        os.makedirs(parent, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix="end.", dir=parent)
        self.build = os.path.join(self.work, "build")
        for program in rig.PROGRAMS:
            path = os.path.join(self.build, program)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(STAND_IN)
            os.chmod(path, 0o755)
        self.bin = os.path.join(self.work, "bin")
        os.makedirs(self.bin)
        tail = os.path.join(self.bin, "tail")
        with open(tail, "w") as f:
            f.write(STUBBORN_TAIL)
        os.chmod(tail, 0o755)
        self.runs = []

    def tearDown(self):
        for process in self.runs:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            if process.stdin:
                process.stdin.close()
        rig.end_processes_below(self.work)
        shutil.rmtree(self.work, ignore_errors=True)

    def launch(self, name, stubborn=False, ending=None):
        """A headless run in a process group of its own, on free ports;
        STUBBORN: its programs and the login watch's tail ignore SIGTERM;
        ENDING: the program that ends as it starts."""
        environment = rig.clean_environment()
        if stubborn:
            environment.update(STAND_IN_IGNORE_TERM="1", PATH=self.bin + os.pathsep + environment["PATH"])
        if ending:
            environment.update(STAND_IN_EXIT=ending)
        self.out = os.path.join(self.work, name + ".out")
        self.err = os.path.join(self.work, name + ".err")
        self.flash = os.path.join(self.work, name + ".flash")
        with open(self.out, "wb") as out, open(self.err, "wb") as err:
            process = subprocess.Popen(["bash", rig.SCRIPT, "--headless", "--build", self.build, "--flash",
                                        self.flash, "--ports", str(rig.free_base()), "nodsp"],
                                       stdin=subprocess.PIPE, stdout=out, stderr=err, env=environment,
                                       start_new_session=True)
        self.runs.append(process)
        return process

    def start(self, name, stubborn):
        """A run (launch) once it has said it runs headless."""
        process = self.launch(name, stubborn)
        self.assertTrue(rig.within(300, lambda: "Headless: " in self.text() or process.poll() is not None),
                        "the run never ran headless\n" + self.text())
        self.assertIsNone(process.poll(), self.text())
        return process

    def text(self):
        with open(self.out, errors="replace") as out, open(self.err, errors="replace") as err:
            return out.read() + err.read()

    def wait(self, process, seconds, after="SIGTERM"):
        try:
            return process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.fail("the run did not end %d s after %s\n%s" % (seconds, after, self.text()))

    def test_programs_and_a_helper_that_ignore_sigterm_are_killed_after_the_bound_and_named(self):
        process = self.start("stubborn", stubborn=True)
        # Each stand-in, and the tail, once it ignores SIGTERM.
        names = [os.path.basename(program) for program in rig.PROGRAMS] + ["sleep 100000"]
        self.assertTrue(rig.within(60, lambda: all(any(name in line and ignores_sigterm(line) for line in
                                                       rig.unit_processes(self.flash)) for name in names)),
                        "not all of %s ignore SIGTERM: %s" % (names, rig.unit_processes(self.flash)))
        asked = time.monotonic()
        os.killpg(process.pid, signal.SIGTERM)
        status = self.wait(process, IGNORED_END_SECONDS)
        took = time.monotonic() - asked
        self.assertEqual(143, status, self.text())
        # The controller's step, then the rest's, each waited out.
        self.assertGreaterEqual(took, 2 * END_SECONDS - 1, self.text())
        errors = self.text()
        for name in ("controller", "model", "panel"):
            self.assertIn("run-unit: %s did not end within %d s of SIGTERM: killed (SIGKILL)" % (name, END_SECONDS),
                          errors)
        self.assertRegex(errors, r"Logs of this run: ")
        self.assertTrue(rig.within(30, lambda: not rig.unit_processes(self.flash)),
                        "left running: %s" % rig.unit_processes(self.flash))

    def test_a_program_that_ends_as_it_starts_is_named_with_its_log(self):
        for program, told in (("Pelko_Model", "the model program did not start"),
                              ("panel_simulator", "the panel simulator did not start")):
            with self.subTest(program=program):
                started = time.monotonic()
                process = self.launch(program, ending=program)
                status = self.wait(process, 120, "its start")
                took = time.monotonic() - started
                errors = self.text()
                self.assertEqual(1, status, errors)
                # Its end ends the wait for it at once: its tries would run
                # for 30 s (the panel's) or far longer (the model's).
                self.assertLess(took, ENDED_AT_START_SECONDS, errors)
                self.assertRegex(errors, r"run-unit: %s; the last lines of \S+\.log:\n"
                                 r"stand-in %s: ending as it starts\n" % (re.escape(told), program))
                self.assertNotIn("Headless: ", errors)
                self.assertTrue(rig.within(30, lambda: not rig.unit_processes(self.flash)),
                                "left running: %s" % rig.unit_processes(self.flash))

    def test_no_id_is_signalled_after_the_run_has_reaped_its_process(self):
        if shutil.which("strace") is None:
            self.skipTest("no strace (tools/install-deps.sh installs it)")
        probe = subprocess.run(["strace", "-o", os.devnull, "true"], capture_output=True, timeout=60)
        if probe.returncode != 0:
            self.skipTest("strace cannot trace here: %s" % probe.stderr.decode(errors="replace").strip())
        for run in range(TRACED_RUNS):
            with self.subTest(run=run):
                process = self.start("traced-%d" % run, stubborn=False)
                trace = os.path.join(self.work, "traced-%d.trace" % run)
                # The run's own process: its reaps and the signals it sends.
                tracer = subprocess.Popen(["strace", "-qq", "-e", "signal=none", "-e",
                                           "trace=kill,tkill,tgkill,wait4,waitid,pidfd_send_signal",
                                           "-o", trace, "-p", str(process.pid)],
                                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL, start_new_session=True)
                try:
                    self.assertTrue(rig.within(60, lambda: self.traced(process.pid)), "strace never attached")
                    os.killpg(process.pid, signal.SIGTERM)
                    self.assertEqual(143, self.wait(process, 120), self.text())
                    tracer.wait(60)
                finally:
                    if tracer.poll() is None:
                        tracer.kill()
                        tracer.wait()
                with open(trace, errors="replace") as f:
                    calls = f.read()
                self.assertRegex(calls, r"\b(wait4|waitid)\(", "no reap traced:\n" + calls)
                self.assertEqual([], signalled_after_reap(calls), calls)
                # Killed, or about to go.
                self.assertTrue(rig.within(30, lambda: not rig.unit_processes(self.flash)),
                                "left running: %s" % rig.unit_processes(self.flash))

    @staticmethod
    def traced(pid):
        with open("/proc/%d/status" % pid) as f:
            return any(line.startswith("TracerPid:") and line.split()[1] != "0" for line in f)


def ignores_sigterm(line):
    """Whether the process of a line of rig.unit_processes ignores SIGTERM."""
    try:
        with open("/proc/%s/status" % line.split(" ", 1)[0]) as f:
            for entry in f:
                if entry.startswith("SigIgn:"):
                    return int(entry.split()[1], 16) >> (signal.SIGTERM - 1) & 1 == 1
    except OSError:
        pass
    return False


def signalled_after_reap(calls):
    """The signal calls of a trace (strace's lines of one process) that name
    an id (a process's, or a group's by its leader's) whose process the same
    process had reaped before (wait4 returning it, waitid without WNOWAIT)."""
    reaped = set()
    found = []
    for line in calls.splitlines():
        reap = re.match(r"wait4\(.*\)\s+= (\d+)", line)
        if reap and int(reap.group(1)) > 0:
            reaped.add(int(reap.group(1)))
        reap = re.match(r"waitid\(.*si_pid=(\d+).*\)\s+= 0", line)
        if reap and "WNOWAIT" not in line:
            reaped.add(int(reap.group(1)))
        kill = re.match(r"(?:kill|tkill|tgkill)\((-?\d+), ", line)
        if kill and abs(int(kill.group(1))) in reaped:
            found.append(line)
    return found


if __name__ == "__main__":
    rig.main(__doc__)
