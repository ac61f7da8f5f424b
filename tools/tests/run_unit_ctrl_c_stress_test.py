#!/usr/bin/env python3
"""Bursts of Ctrl-Cs in the first milliseconds of tools/run-unit.sh after it
has set its handlers, while the machine's other cores are kept busy: each
run gets from one to six Ctrl-Cs a few milliseconds apart, as a hurried hand
or a terminal multiplexer sends them, and ends within its bound with status
0 and leaves nothing, as run_unit_ctrl_c_test.py checks a run (whose rig
this shares). And so in the first milliseconds of the headless loop, where
the run waits for its programs and standard input, and there every other
run has Ctrl-C held down: one every few milliseconds until the run has
ended, its end and its last moments included.

  run_unit_ctrl_c_stress_test.py BUILD_FOLDER [RUNS [LOAD]]
      BUILD_FOLDER  a build holding Pelko_Model, Pelko_Controller and panel_simulator
      RUNS          the runs at the start (120 by default; a quarter as many
                    more at the headless loop's start)
      LOAD          the busy processes (by default one a core but one, 4 at most)"""
import os
import signal
import subprocess
import sys
import time
import unittest

import run_unit_ctrl_c_test as single
import run_unit_test as rig

RUNS = 120
LOAD = max(1, min(4, (os.cpu_count() or 2) - 1))
# The span the moments lie in, after the handlers: the port checks and
# locks, the log folder and the laying of the flash root (a fresh one every
# other run), closer together at its start.
SPAN_SECONDS = 0.1
# The span at the headless loop's start, after the script has said it runs
# headless: the checks of the programs before its first wait, and that wait.
LOOP_SPAN_SECONDS = 0.01
# The Ctrl-Cs of a burst: one to BURST, each the gap after the one before
# (up to BURST_GAP_SECONDS).
BURST = 6
BURST_GAP_SECONDS = 0.005
# The longest the test may keep the cores busy: each busy process ends by
# itself then, whatever becomes of the test.
LOAD_SECONDS = 600
# Runs with Ctrl-C from the script's first moment: at moments spread over
# its first FIRST_SECONDS, and as its supervisor starts.
FIRST_RUNS = 24
FIRST_SECONDS = 0.4
BUSY = "import sys, time\nend = time.monotonic() + float(sys.argv[1])\nwhile time.monotonic() < end:\n    pass\n"


class CtrlCStress(unittest.TestCase):
    # The single Ctrl-C test's rig: a work folder, one set of ports, a run
    # and the checks of what it left.
    setUp = single.CtrlCAtStart.setUp
    tearDown = single.CtrlCAtStart.tearDown
    use_ports = single.CtrlCAtStart.use_ports
    refused_for_its_ports = single.CtrlCAtStart.refused_for_its_ports
    ctrl_c = single.CtrlCAtStart.ctrl_c
    assertLeftNothing = single.CtrlCAtStart.assertLeftNothing
    flash_root = single.CtrlCAtStart.flash_root

    def busy_cores(self):
        busy = [subprocess.Popen([sys.executable, "-c", BUSY, str(LOAD_SECONDS)]) for _ in range(LOAD)]

        def stop():
            for process in busy:
                process.kill()
                process.wait()
        self.addCleanup(stop)

    def burst(self):
        """The gaps after a first Ctrl-C: none to BURST - 1 of them."""
        return [BURST_GAP_SECONDS * self.rng.random() for _ in range(self.rng.randrange(BURST))]

    def test_bursts_of_ctrl_cs_in_the_first_milliseconds_beside_busy_cores_each_end_the_run(self):
        self.busy_cores()
        started = time.monotonic()
        signals = 0
        for run in range(RUNS):
            mode = ("terminal", "headless")[run % 2]
            moment = SPAN_SECONDS * self.rng.random() ** 2
            burst = self.burst()
            signals += 1 + len(burst)
            self.ctrl_c("%s, run %d at %.4f s, %d more Ctrl-Cs (seed %d)" % (mode, run, moment, len(burst), self.seed),
                        self.flash_root(mode, run // 2), mode == "headless", moment, poll=0.0002, burst=burst)
        for run in range(RUNS // 4):
            moment = LOOP_SPAN_SECONDS * self.rng.random()
            burst = self.burst()
            signals += 1 + len(burst)
            held = BURST_GAP_SECONDS * (0.2 + self.rng.random()) if run % 2 else None
            self.ctrl_c("headless loop, run %d at %.4f s, %s (seed %d)" % (
                run, moment, "held, every %.4f s" % held if held else "%d more Ctrl-Cs" % len(burst), self.seed),
                self.flash_root("loop", 0), True, moment, after="Headless: ", burst=() if held else burst,
                repeat=held)
        print("%d runs, %d Ctrl-Cs in bursts (more where Ctrl-C was held), beside %d busy processes, in %.0f s" % (
            RUNS + RUNS // 4, signals, LOAD, time.monotonic() - started))


    def test_ctrl_c_from_the_scripts_first_moment_beside_busy_cores_ends_the_run(self):
        # From the moment the script's process has its session (a terminal's
        # Ctrl-C reaches its group from then), before any handler: at
        # moments spread over its first FIRST_SECONDS, and, in every other
        # run, as soon as the supervisor's Python runs, before its handler
        # is in place. Each run ends within the bound: with status 0, or,
        # before the supervisor has started anything, as Ctrl-C ends any
        # command; and says no word of a unit that runs once Ctrl-C came.
        # The supervisor's moment before its handler lasts some tens of
        # milliseconds, which a loaded machine may keep this test from
        # seeing: a run that missed it has its Ctrl-C at once all the same,
        # and at least one of those runs must have caught it.
        self.busy_cores()
        outcomes = {}
        caught = missed = 0
        for run in range(FIRST_RUNS):
            mode = ("terminal", "headless")[run % 2]
            early = run % 4 >= 2
            moment = FIRST_SECONDS * (run + self.rng.random()) / FIRST_RUNS
            case = "%s, run %d, %s (seed %d)" % (mode, run, "before the handler" if early else "at %.3f s" % moment,
                                                 self.seed)
            flash = self.flash_root(mode, run // 2)
            terminal = single.Terminal(flash, self.base, mode == "headless")
            self.terminals.append(terminal)
            try:
                # Its session made and SIGINT at its default again (the
                # test may run with it ignored, as a background job does),
                # as a shell's command has them when a user types Ctrl-C.
                self.assertTrue(rig.within(60, lambda: session_of(terminal.pid) == terminal.pid and
                                           not rig.ignores(terminal.pid, signal.SIGINT), 0.0002), case)
                if early:
                    self.assertTrue(rig.within(60, lambda: supervisor_starting(terminal.pid) or
                                               supervisor_handles(terminal.pid), 0.0002),
                                    case + ": the supervisor never ran")
                    if supervisor_starting(terminal.pid):
                        caught += 1
                    else:
                        missed += 1
                else:
                    started = time.monotonic()
                    rig.within(moment, lambda: time.monotonic() - started >= moment, 0.001)
                mark = len(terminal.output)
                terminal.ctrl_c()
                status = terminal.wait(single.END_SECONDS)
                self.assertIsNotNone(status, "%s: still running %d s after Ctrl-C\n%s" % (
                    case, single.END_SECONDS, terminal.text()[-2000:]))
            finally:
                terminal.close()
            self.assertIn(status, (0,) if early else (0, -signal.SIGINT), case + "\n" + terminal.text()[-2000:])
            self.assertNotIn(b"The unit runs", terminal.output[mark:], case + ": the unit ran after Ctrl-C")
            self.assertLeftNothing(case, terminal, flash)
            outcomes[status] = outcomes.get(status, 0) + 1
        print("%d runs: %d ended with status 0, %d by SIGINT before the supervisor ran; "
              "the supervisor before its handler caught in %d runs, missed in %d" % (
                  FIRST_RUNS, outcomes.get(0, 0), outcomes.get(-signal.SIGINT, 0), caught, missed))
        self.assertGreater(caught, 0, "no run caught the supervisor before its handler")


def session_of(pid):
    try:
        return os.getsid(pid)
    except OSError:
        return None


def is_supervisor(pid):
    """Whether the process is the supervisor's Python (tools/run-unit.py)."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            named = b"run-unit.py" in f.read()
        return named and os.path.basename(os.readlink("/proc/%d/exe" % pid)).startswith("python")
    except OSError:
        return False


def supervisor_starting(pid):
    """Whether the process is the supervisor and has no handler for SIGINT
    yet."""
    return is_supervisor(pid) and not rig.catches(pid, signal.SIGINT)


def supervisor_handles(pid):
    """Whether the process is the supervisor with its handler in place."""
    return is_supervisor(pid) and rig.catches(pid, signal.SIGINT)


def main():
    global RUNS, LOAD
    rig.take_build(__doc__)
    if len(sys.argv) > 1 and sys.argv[1].isdigit():
        RUNS = int(sys.argv.pop(1))
    if len(sys.argv) > 1 and sys.argv[1].isdigit():
        LOAD = int(sys.argv.pop(1))
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
