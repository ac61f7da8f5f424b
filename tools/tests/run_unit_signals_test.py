#!/usr/bin/env python3
"""Ctrl-\\ and SIGKILL to a run of tools/run-unit.sh, as a user meets them:
the whole unit on a pseudo-terminal of its own, in the terminal mode and
headless.

- Ctrl-\\ typed (SIGQUIT to the terminal's foreground group) ends the run in
  order, as SIGTERM does, with status 131, and says so;
- SIGKILL to the run's own process ends every program of the run with it
  (their parent-death signal), the terminal panel too, so that nothing is
  left holding the run's locks or reading the terminal.

After either, nothing of the run is left (no process, no lock held), and a
unit started again on the same ports and flash root runs and ends by quit.
And each process of the run starts with the signals the run's table gives.

  run_unit_signals_test.py BUILD_FOLDER    (a build holding Pelko_Model,
                                            Pelko_Controller and panel_simulator)

Shares its rig with run_unit_test.py."""
import os
import signal
import unittest

import run_unit_ctrl_c_test as single
import run_unit_test as rig

# A bound for the end, generous for a sanitizer build on a loaded machine
# (the programs end in order in a second or two).
END_SECONDS = 60
# How long programs killed with the run may take to go.
GONE_SECONDS = 30
PROGRAMS = ("Pelko_Model", "panel_simulator", "Pelko_Controller")


class SignalsToTheRun(unittest.TestCase):
    # The Ctrl-C test's rig: a work folder, one set of ports, the runs'
    # terminals, the checks of what a run left.
    setUp = single.CtrlCAtStart.setUp
    tearDown = single.CtrlCAtStart.tearDown
    use_ports = single.CtrlCAtStart.use_ports
    refused_for_its_ports = single.CtrlCAtStart.refused_for_its_ports
    assertLeftNothing = single.CtrlCAtStart.assertLeftNothing

    def running(self, headless):
        """A run on the test's ports and flash root, once its unit runs (in
        the terminal mode, once its panel draws)."""
        flash = os.path.join(self.work, "flash")
        for attempt in range(5):
            terminal = single.Terminal(flash, self.base, headless)
            self.terminals.append(terminal)
            shown = "Headless: " if headless else "keys> "
            if rig.within(600, lambda: shown in terminal.text() or not terminal.read(0.05), 0) and (
                    terminal.wait(0) is None):
                return terminal, flash
            terminal.wait(END_SECONDS)
            if attempt < 4 and self.refused_for_its_ports(terminal):
                self.use_ports(rig.free_base())
                continue
            self.fail("the unit never ran\n" + terminal.text()[-3000:])

    def test_ctrl_backslash_and_sigkill_end_the_whole_run_and_a_new_start_runs(self):
        cases = [
            ("terminal", "Ctrl-\\"),
            ("headless", "Ctrl-\\"),
            ("terminal", "SIGKILL"),
            ("headless", "SIGKILL"),
        ]
        for mode, how in cases:
            case = "%s, %s" % (mode, how)
            with self.subTest(case=case):
                terminal, flash = self.running(mode == "headless")
                # Each program once it runs (the run has started them all,
                # the last may still be on its way to its program).
                self.assertTrue(rig.within(60, lambda: all(any(name in line for line in rig.unit_processes(flash))
                                                           for name in PROGRAMS)), rig.unit_processes(flash))
                programs = [int(line.split(" ", 1)[0]) for line in rig.unit_processes(flash)]
                if how == "SIGKILL":
                    os.kill(terminal.pid, signal.SIGKILL)
                    self.assertEqual(-signal.SIGKILL, terminal.wait(END_SECONDS))
                    self.assertTrue(rig.within(GONE_SECONDS, lambda: not any(os.path.exists("/proc/%d" % pid)
                                                                             for pid in programs)),
                                    "%s: left running: %s" % (case, rig.unit_processes(flash)))
                    self.assertLeftNothing(case, terminal, flash, shared_memory=False)
                else:
                    terminal.type(b"\x1c")
                    self.assertEqual(131, terminal.wait(END_SECONDS), case + "\n" + terminal.text()[-3000:])
                    self.assertIn("The unit was ended by Ctrl-\\ (SIGQUIT).\nLogs of this run: ", terminal.text())
                    self.assertNotIn("ended (status", terminal.text())
                    self.assertLeftNothing(case, terminal, flash)
                terminal.close()
                # The same ports and flash root: the unit runs again.
                again, _ = self.running(True)
                again.type(b"quit\r")
                self.assertEqual(0, again.wait(END_SECONDS), case + "\n" + again.text()[-3000:])
                self.assertLeftNothing(case + ", again", again, flash)
                again.close()

    def test_each_process_of_the_run_starts_with_the_signals_its_table_gives(self):
        # The run's table: the programs (and the login watch) start with
        # every signal at its default, as from a shell (what they ignore or
        # block is their own doing: the model and the controller ignore
        # SIGPIPE and take SIGINT and SIGTERM on a thread of their own); the
        # terminal panel ignores Ctrl-C, Ctrl-\ and the terminal's
        # background signals; the run catches its four ways of ending.
        terminal, flash = self.running(False)
        ending = {signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP}
        background = {signal.SIGTTIN, signal.SIGTTOU}
        processes = {}
        self.assertTrue(rig.within(60, lambda: all(any(name in line for line in rig.unit_processes(flash))
                                                   for name in PROGRAMS)), rig.unit_processes(flash))
        for line in rig.unit_processes(flash):
            pid, command = line.split(" ", 1)
            name = next((n for n in ("Pelko_Model", "panel_simulator", "Pelko_Controller", "unit-terminal.py")
                         if n in command), None)
            if name:
                processes[name] = int(pid)
        self.assertEqual(4, len(processes), rig.unit_processes(flash))
        for name in ("Pelko_Model", "panel_simulator", "Pelko_Controller"):
            self.assertEqual(set(), signals(processes[name], "SigIgn") & (ending | background), name)
        self.assertEqual(ending - {signal.SIGTERM, signal.SIGHUP} | background,
                         signals(processes["unit-terminal.py"], "SigIgn") & (ending | background))
        self.assertEqual(background, signals(terminal.pid, "SigIgn") & (ending | background))
        self.assertEqual(ending, signals(terminal.pid, "SigCgt") & ending)
        terminal.type(b"quit\r")
        self.assertEqual(0, terminal.wait(END_SECONDS), terminal.text()[-3000:])


def signals(pid, kind):
    """The signals of a process's mask KIND in /proc (SigIgn, SigCgt, SigBlk)."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(kind + ":"):
                mask = int(line.split()[1], 16)
                return {number for number in signal.valid_signals() if mask >> (number - 1) & 1}
    return set()


if __name__ == "__main__":
    rig.main(__doc__)
