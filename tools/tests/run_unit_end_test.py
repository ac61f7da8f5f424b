#!/usr/bin/env python3
"""How a tools/run-unit.sh run ends, on stand-ins for the unit's programs
(run_unit_stand_ins.py), run headless:

- no process id is signalled after the run has reaped its process (the run's
  own process traced with strace while SIGTERM goes to its whole process
  group, as a terminal's hang-up or a service manager sends it);
- programs and a helper that ignore SIGTERM: the run asks each in its order,
  waits its bound, then kills them and says so, and ends with SIGTERM's
  status, nothing left running; Ctrl-C and Ctrl-\ meanwhile change nothing;
- a program that ends as it starts (the model before its console greets,
  the panel simulator before it serves key lines), or a model that never
  greets: the run says which, with its log's last lines, and ends with
  status 1 within its bound, nothing left running;
- a program's own end while the unit runs: told at once; the controller's
  ends the run; an end by a signal or with a status other than 0 is the
  run's status, an orderly one (status 0: a factory reset's end of the
  controller, the shutdown line's or the technician mode's end of the
  model) leaves it 0;
- a stopped program is continued as it is asked to end;
- the key lines before quit are carried out before the run ends, within
  their bound; quit as a script on another system writes it;
- the run's locks in its TMPDIR, held by its programs, also by a program's
  child that outlives a run killed with SIGKILL, whose programs end with
  it;
- relative --build and --flash folders taken from where the user stands.

  run_unit_end_test.py BUILD_FOLDER    (the build whose run-unit-tests/ folder
                                        holds the test's files)

Shares its rig with run_unit_test.py."""
import os
import re
import shutil
import signal
import subprocess
import time

import run_unit_stand_ins as stand_ins
import run_unit_test as rig

# The bound of each step of the end (the README's "Each program has 30 s"):
# the controller's, then the rest's; and of the key lines before quit.
END_SECONDS = 30
LINES_SECONDS = 30
# How long the model may take to greet, and the panel to serve key lines
# (the README's bounds).
MODEL_START_SECONDS = 60
PANEL_START_SECONDS = 30
# How long a run that ignores SIGTERM may take to end: both steps and a
# generous margin for a loaded machine; an unbounded step never ends.
IGNORED_END_SECONDS = 2 * END_SECONDS + 60
# How long a run whose program ends as it starts may take to say so: its
# stand-ins start in well under a second, the panel's tries run for 30 s.
ENDED_AT_START_SECONDS = 25
# How long a run of stand-ins may take for what takes them a moment (to tell
# a program's end, to end when asked): far below any of the run's bounds.
MOMENT_SECONDS = 15
# The runs traced: the run that reaps a process and then signals its id
# does so in most runs, not in every one.
TRACED_RUNS = 6

# A tail for the login watch that ignores SIGTERM: a helper of the run that
# only SIGKILL ends.
STUBBORN_TAIL = """#!/bin/sh
trap '' TERM
exec sleep 100000
"""


class RunEnd(stand_ins.StandInRun):
    def setUp(self):
        super().setUp()
        self.bin = os.path.join(self.work, "bin")
        stand_ins.write_program(os.path.join(self.bin, "tail"), STUBBORN_TAIL)

    def stubborn(self):
        """Settings under which the programs and the login watch's tail ignore SIGTERM."""
        return {"STAND_IN_IGNORE_TERM": "1", "PATH": self.bin + os.pathsep + os.environ["PATH"]}

    def keys(self, process, data):
        process.stdin.write(data)
        process.stdin.flush()

    def test_programs_and_a_helper_that_ignore_sigterm_are_killed_after_the_bound_and_named(self):
        process = self.start("stubborn", settings=self.stubborn())
        # Each stand-in, and the tail, once it ignores SIGTERM.
        names = [os.path.basename(program) for program in rig.PROGRAMS] + ["sleep 100000"]
        self.assertTrue(rig.within(60, lambda: all(any(name in line and ignores_sigterm(line) for line in
                                                       rig.unit_processes(self.flash)) for name in names)),
                        "not all of %s ignore SIGTERM: %s" % (names, rig.unit_processes(self.flash)))
        asked = time.monotonic()
        os.killpg(process.pid, signal.SIGTERM)
        # Ctrl-C and Ctrl-\ while the run waits for its programs: nothing
        # changes, the run goes on ending in order.
        time.sleep(2)
        for number in (signal.SIGQUIT, signal.SIGINT, signal.SIGQUIT):
            process.send_signal(number)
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
        self.assertNothingLeft()

    def test_a_program_that_ends_as_it_starts_is_named_with_its_log(self):
        for program, told in (("Pelko_Model", "the model program did not start"),
                              ("panel_simulator", "the panel simulator did not start")):
            with self.subTest(program=program):
                started = time.monotonic()
                process = self.launch(program, settings={"STAND_IN_EXIT": program})
                status = self.wait(process, 120, "its start")
                took = time.monotonic() - started
                errors = self.text()
                self.assertEqual(1, status, errors)
                # Its end ends the wait for it at once: its tries would run
                # for 30 s (the panel's) or 60 s (the model's).
                self.assertLess(took, ENDED_AT_START_SECONDS, errors)
                self.assertRegex(errors, r"run-unit: %s; the last lines of \S+\.log:\n"
                                 r"stand-in %s runs\nstand-in %s: ending as it starts\n"
                                 % (re.escape(told), program, program))
                self.assertNotIn("Headless: ", errors)
                self.assertNothingLeft()

    def test_a_model_that_never_greets_is_given_up_on_within_its_bound(self):
        # One that takes connections and never greets, one that never opens
        # its console, and a panel simulator that never serves key lines:
        # side by side, each ended at its bound with its log's last lines.
        cases = [
            ("model-silent", {"STAND_IN_MODEL": "silent"}, MODEL_START_SECONDS,
             r"the model's console did not greet on port \d+ within %d s; the last lines of \S+/model\.log:\n"
             r"stand-in Pelko_Model runs\n" % MODEL_START_SECONDS),
            ("model-closed", {"STAND_IN_MODEL": "closed"}, MODEL_START_SECONDS,
             r"the model's console did not greet on port \d+ within %d s; the last lines of \S+/model\.log:\n"
             r"stand-in Pelko_Model runs\n" % MODEL_START_SECONDS),
            ("panel-silent", {"STAND_IN_PANEL": "silent"}, PANEL_START_SECONDS,
             r"the panel simulator did not serve key lines within %d s; the last lines of \S+/panel\.log:\n"
             r"stand-in panel_simulator runs\nFront panel on /dev/stand-in\n" % PANEL_START_SECONDS),
        ]
        processes, flashes = {}, {}
        started = time.monotonic()
        for name, settings, _, _ in cases:
            processes[name] = self.launch(name, settings=settings)
            flashes[name] = self.flash
        for name, _, bound, told in cases:
            with self.subTest(case=name):
                status = self.wait(processes[name], MODEL_START_SECONDS + 90, "its start")
                took = time.monotonic() - started
                text = self.text(name)
                self.assertEqual(1, status, text)
                self.assertGreaterEqual(took, bound - 1, text)
                self.assertRegex(text, "run-unit: " + told)
                self.assertNotIn("Headless: ", text)
                self.assertNothingLeft(flashes[name])

    def test_a_programs_own_end_is_told_at_once_and_a_crash_is_the_runs_status(self):
        technician = ("--hold", "Select", "--hold", "Back")
        cases = [
            # name, options, the program, how it ends (a signal to it, and the
            # status SIGUSR1 ends it with), how the run ends then, its status,
            # what is told
            ("the controller's orderly end, as a factory reset's", (), "Pelko_Controller", signal.SIGUSR1, 0,
             None, 0, r"controller ended \(status 0\); its log: \S+/controller\.log"),
            ("the controller killed", (), "Pelko_Controller", signal.SIGKILL, 0, None, 137,
             r"controller ended \(status 137\)"),
            ("the controller ending with status 3", (), "Pelko_Controller", signal.SIGUSR1, 3, None, 3,
             r"controller ended \(status 3\)"),
            ("the model's orderly end, as the shutdown line's", (), "Pelko_Model", signal.SIGUSR1, 0, "quit", 0,
             r"model ended \(status 0\); its log: \S+/model\.log"),
            ("the model ended by a signal", (), "Pelko_Model", signal.SIGUSR2, 0, "quit", 140,
             r"model ended \(status 140\)"),
            ("the technician mode's end of the model", technician, "Pelko_Model", signal.SIGUSR1, 0, "quit", 0,
             r"model ended \(status 0\), as the technician mode ends it by design; its log: \S+/model\.log"),
            ("a crash of the model in the technician mode", technician, "Pelko_Model", signal.SIGKILL, 0, "quit",
             137, r"model ended \(status 137\); its log"),
            ("Select alone, no technician mode", ("--hold", "Select"), "Pelko_Model", signal.SIGUSR1, 0, "quit",
             0, r"model ended \(status 0\); its log"),
            ("the panel killed, then SIGTERM", (), "panel_simulator", signal.SIGKILL, 0, signal.SIGTERM, 137,
             r"panel ended \(status 137\); its log: \S+/panel\.log"),
            ("the panel killed, then Ctrl-C", (), "panel_simulator", signal.SIGKILL, 0, signal.SIGINT, 137,
             r"panel ended \(status 137\)"),
        ]
        for name, options, program, how, usr1_status, then, status, told in cases:
            with self.subTest(case=name):
                process = self.start(re.sub(r"\W", "", name)[:24], *options,
                                     settings={"STAND_IN_USR1_STATUS": str(usr1_status)})
                pid = stand_ins.program_pid(self.flash, program)
                if how == signal.SIGUSR1:
                    self.assertTrue(rig.within(MOMENT_SECONDS, lambda: rig.catches(pid, how)), "no handler")
                os.kill(pid, how)
                line = re.compile("^run-unit: " + told, re.M)
                self.assertTrue(rig.within(MOMENT_SECONDS, lambda: line.search(self.errors())), self.text())
                if then is None:
                    # The controller's end is the unit's: the run ends by itself.
                    self.assertEqual(status, self.wait(process, MOMENT_SECONDS, "the controller's end"),
                                     self.text())
                else:
                    time.sleep(0.5)
                    self.assertIsNone(process.poll(), "the run ended with the %s\n%s" % (program, self.text()))
                    if then == "quit":
                        self.keys(process, b"quit\n")
                    else:
                        process.send_signal(then)
                    self.assertEqual(status, self.wait(process, MOMENT_SECONDS, str(then)), self.text())
                self.assertEqual(1, len(line.findall(self.errors())), self.text())
                self.assertNothingLeft()

    def test_a_panel_that_ends_as_the_unit_comes_to_run_is_told_and_the_unit_runs_on(self):
        # The panel simulator has said it serves key lines, then its port
        # refuses the run: one that ends meanwhile is told as any program's
        # end, the unit runs on and quit ends it with the panel's status;
        # one that runs on refusing is given up on, status 1.
        cases = [
            ("ends", {"STAND_IN_PANEL": "deaf", "STAND_IN_PANEL_ENDS_SECONDS": "2"}),
            ("stays", {"STAND_IN_PANEL": "deaf"}),
        ]
        for name, settings in cases:
            with self.subTest(case=name):
                if name == "ends":
                    process = self.start("panel-" + name, settings=settings)
                    told = "run-unit: panel ended (status 3); its log: "
                    closed = "run-unit: the key-line port %d takes no more lines" % (self.base + 8)
                    self.assertTrue(rig.within(MOMENT_SECONDS, lambda: closed in self.errors()), self.text())
                    self.assertIn(told, self.errors())
                    self.assertIsNone(process.poll(), self.text())
                    self.keys(process, b"quit\n")
                    self.assertEqual(3, self.wait(process, MOMENT_SECONDS, "quit"), self.text())
                    self.assertEqual(1, self.errors().count(told), self.text())
                    self.assertEqual(1, self.errors().count(closed), self.text())
                else:
                    process = self.launch("panel-" + name, settings=settings)
                    self.assertEqual(1, self.wait(process, MOMENT_SECONDS * 4, "its start"), self.text())
                    self.assertIn("run-unit: the key-line port %d cannot be reached" % (self.base + 8),
                                  self.errors())
                self.assertNothingLeft()

    def test_a_stopped_program_is_continued_as_it_is_asked_to_end(self):
        process = self.start("stopped")
        for program in ("Pelko_Controller", "panel_simulator"):
            pid = stand_ins.program_pid(self.flash, program)
            os.kill(pid, signal.SIGSTOP)
            self.assertTrue(rig.within(MOMENT_SECONDS, lambda: stand_ins.process_state(pid) == "T"), program)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(143, self.wait(process, MOMENT_SECONDS), self.text())
        self.assertNotIn("did not end", self.text())
        self.assertNothingLeft()

    def test_the_lines_before_quit_are_carried_out_before_the_end_within_its_bound(self):
        # Each line takes the stand-in panel half a second; the three come
        # with quit in one write, as a script writes them.
        process = self.start("lines", settings={"STAND_IN_LINE_SECONDS": "0.5"})
        self.keys(process, b"Store\nturn 2\nRecall\nquit\nBack\n")
        self.assertEqual(0, self.wait(process, LINES_SECONDS + 60, "quit"), self.text())
        self.assertEqual(["Store", "turn 2", "Recall"], re.findall(r"^carried out: (.*)$", self.log("panel"), re.M))
        self.assertEqual("", self.errors())
        # A panel that never says it is done: the run ends at the bound, and
        # says so; a signal ends that wait at once.
        for end in ("the bound", signal.SIGINT):
            with self.subTest(end=end):
                process = self.start("lines-kept", settings={"STAND_IN_KEEP_CLIENTS": "1"})
                self.keys(process, b"Store\nquit\n")
                asked = time.monotonic()
                if end == "the bound":
                    self.assertEqual(0, self.wait(process, LINES_SECONDS + 60, "quit"), self.text())
                    self.assertGreaterEqual(time.monotonic() - asked, LINES_SECONDS - 1, self.text())
                    self.assertIn("run-unit: the panel had not carried out every key line before quit %d s after "
                                  "it; the unit ends without the rest\n" % LINES_SECONDS, self.errors())
                else:
                    self.assertTrue(rig.within(MOMENT_SECONDS, lambda: "carried out: Store" in self.log("panel")))
                    process.send_signal(end)
                    self.assertEqual(0, self.wait(process, MOMENT_SECONDS, "Ctrl-C"), self.text())
                    self.assertNotIn("carried out every key line", self.errors())
                self.assertNothingLeft()

    def test_quit_as_scripts_write_it_ends_the_run(self):
        # Standard input stays open: only quit ends the run.
        for line in (b"quit\n", b"quit\r\n", b" \tquit \t\r\n"):
            with self.subTest(line=line):
                process = self.start("quit")
                self.keys(process, b"Store\n" + line)
                self.assertEqual(0, self.wait(process, LINES_SECONDS + 60, "quit"), self.text())
                self.assertEqual(["Store"], re.findall(r"^carried out: (.*)$", self.log("panel"), re.M))
                self.assertNothingLeft()

    def test_the_runs_locks_are_in_its_tmpdir_and_a_killed_runs_programs_end_with_it(self):
        # The model starts a child of its own that outlives it.
        process = self.start("killed", settings={"STAND_IN_CHILD": "Pelko_Model"})
        locks = [os.path.join(rig.lock_folder(), "pelko-unit-port-%d.lock" % (self.base + k)) for k in range(0, 10, 2)]
        locks.append(self.flash + ".lock")
        self.assertEqual([], [lock for lock in locks if not rig.held(lock)], "locks not held")
        self.assertFalse(rig.held("/tmp/pelko-unit-port-%d.lock" % self.base), "a lock taken outside $TMPDIR")
        child = [int(line.split(" ", 1)[0]) for line in rig.unit_processes(self.flash) if " sleep 1000" in line]
        self.assertEqual(1, len(child), rig.unit_processes(self.flash))
        process.send_signal(signal.SIGKILL)
        process.wait()
        # Every program (and the login watch) goes with the run; the
        # model's own child stays, holding the locks: a unit on the same
        # flash root and ports is refused, naming one.
        self.assertTrue(rig.within(MOMENT_SECONDS, lambda: rig.unit_processes(self.flash) ==
                                   [line for line in rig.unit_processes(self.flash) if " sleep 1000" in line]),
                        rig.unit_processes(self.flash))
        second = self.launch("second", flash=self.flash, base=self.base, stdin=subprocess.DEVNULL)
        self.assertEqual(1, self.wait(second, 60, "its start"), self.text())
        self.assertRegex(self.errors(), r"another unit (holds port %d|runs on the flash root)" % self.base)
        # Once that child has gone, the locks are free and a unit runs.
        os.kill(child[0], signal.SIGKILL)
        self.assertTrue(rig.within(MOMENT_SECONDS, lambda: not [lock for lock in locks if rig.held(lock)]))
        third = self.start("third", flash=self.flash, base=self.base)
        third.send_signal(signal.SIGTERM)
        self.assertEqual(143, self.wait(third, MOMENT_SECONDS), self.text())
        self.assertNothingLeft()

    def test_the_highest_base_runs_with_its_key_lines_on_port_65535(self):
        # Above the ports the rig chooses (and the system hands out).
        process = self.launch("highest", base=65527)
        self.assertTrue(rig.within(120, lambda: "Headless: " in self.text() or process.poll() is not None))
        if process.poll() is not None and rig.refused_for_its_ports(self.text()):
            self.skipTest("the ports from 65527 are taken here: " + self.text())
        self.assertIn("key lines       nc 127.0.0.1 65535\n", self.text())
        process.send_signal(signal.SIGTERM)
        self.assertEqual(143, self.wait(process, MOMENT_SECONDS), self.text())
        self.assertNothingLeft()

    def test_relative_build_and_flash_folders_are_taken_from_where_the_user_stands(self):
        # The user stands in the work folder, which holds the build; the
        # run's own helpers are still found from the repository's top.
        process = self.start("relative", build="build", flash="relative.flash", cwd=self.work)
        self.assertIn("flash root      %s\n" % os.path.join(self.work, "relative.flash"), self.text())
        self.assertTrue(os.path.isfile(os.path.join(self.work, "relative.flash", ".product-data-stamp")))
        self.assertRegex(self.text(), r"its logs: %s/unit-logs/" % re.escape(self.build))
        self.keys(process, b"quit\n")
        self.assertEqual(0, self.wait(process, MOMENT_SECONDS, "quit"), self.text())
        self.assertNothingLeft(os.path.join(self.work, "relative.flash"))

    def test_no_id_is_signalled_after_the_run_has_reaped_its_process(self):
        if shutil.which("strace") is None:
            self.skipTest("no strace (tools/install-deps.sh installs it)")
        probe = subprocess.run(["strace", "-o", os.devnull, "true"], capture_output=True, timeout=60)
        if probe.returncode != 0:
            self.skipTest("strace cannot trace here: %s" % probe.stderr.decode(errors="replace").strip())
        for run in range(TRACED_RUNS):
            with self.subTest(run=run):
                process = self.start("traced-%d" % run)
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
                self.assertNothingLeft()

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
