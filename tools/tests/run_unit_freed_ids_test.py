#!/usr/bin/env python3
"""The end of a tools/run-unit.sh run whose programs ended long before it:
once the run has reaped one, its process id is free, and the end of the run
must leave alone the process that has it by then.

The test runs in a PID namespace of its own (unshare), where it can choose
the id of the next process (/proc/sys/kernel/ns_last_pid): each id that a
process of the run had before it ended goes to a sleep of the test's, which
must outlive the run's end.

  run_unit_freed_ids_test.py BUILD_FOLDER    (a build holding Pelko_Model,
                                              Pelko_Controller and panel_simulator)

It needs root and unshare(1); without them it is skipped (status 77).
Shares its rig with run_unit_test.py."""
import os
import re
import shutil
import signal
import subprocess
import sys
import unittest

import run_unit_test as rig

INSIDE = "PELKO_TEST_PID_NAMESPACE"
SKIPPED = 77


def gone(pid):
    """Whether no process has the id, not even one that has ended and waits
    to be reaped: the id is free."""
    return not os.path.exists("/proc/%d" % pid)


class Stranger:
    """A sleep given the id `pid`, which must be free: it leads a process
    group of its own (as the run's programs do) or stays in the test's."""

    def __init__(self, pid, own_group):
        self.process = None
        for _ in range(500):
            # The programs' threads take ids from the same count: another
            # try when one of them came first.
            with open("/proc/sys/kernel/ns_last_pid", "w") as f:
                f.write(str(pid - 1))
            process = subprocess.Popen(["sleep", "1000"], start_new_session=own_group)
            if process.pid == pid:
                self.process = process
                return
            process.kill()
            process.wait()
        raise AssertionError("the id %d never went to the sleep: it is still taken" % pid)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class FreedIds(unittest.TestCase):
    # The rig's own: a work folder and flash root, units ended at the end.
    start = rig.RunUnit.start

    def setUp(self):
        rig.RunUnit.setUp(self)
        self.strangers = []

    def tearDown(self):
        for stranger in self.strangers:
            stranger.end()
        rig.RunUnit.tearDown(self)

    def model_ended(self, unit):
        """The technician mode ends the model: its id, once the script has
        reported (and so reaped) it."""
        report = re.compile(r"^run-unit: model ended \(status 0\), as the technician mode ends it", re.M)
        self.assertTrue(rig.within(120, lambda: report.search(unit.errors())), unit.errors())
        for line in rig.unit_processes(unit.flash):
            pid, command = line.split(" ", 1)
            if command.split(" ")[0].endswith("Pelko_Controller"):
                with open("/proc/%s/environ" % pid, "rb") as f:
                    for entry in f.read().split(b"\0"):
                        if entry.startswith(b"PELKO_MODEL_PID="):
                            return [int(entry.split(b"=", 1)[1])]
        raise AssertionError("no controller naming its model: %s" % rig.unit_processes(unit.flash))

    def panel_killed(self, unit):
        """The panel simulator, killed: its id, once the script has reported
        (and so reaped) it; the unit runs on."""
        panel = [int(line.split(" ", 1)[0]) for line in rig.unit_processes(unit.flash)
                 if line.split(" ", 2)[1].endswith("panel_simulator")]
        self.assertEqual(1, len(panel), rig.unit_processes(unit.flash))
        os.kill(panel[0], signal.SIGKILL)
        self.assertTrue(rig.within(120, lambda: "run-unit: panel ended (status 137)" in unit.errors()), unit.errors())
        return panel

    def test_an_id_that_a_process_of_the_run_had_is_left_alone_at_the_end(self):
        cases = [
            # name, options, what ends the processes (their ids), whether the
            # sleeps lead groups, how the run ends, its status
            ("the model, ended by the technician mode", ["--hold", "Select", "--hold", "Back"],
             self.model_ended, True, "quit", 0),
            # (the panel's crash, not SIGTERM, is the run's status)
            ("the panel simulator, killed", [], self.panel_killed, True, signal.SIGTERM, 137),
        ]
        for name, options, ended, own_group, end, status in cases:
            with self.subTest(case=name):
                unit = self.start(re.sub(r"\W", "", name)[:20], *options)
                unit.wait_running()
                ids = ended(unit)
                self.assertTrue(rig.within(60, lambda: all(gone(pid) for pid in ids)),
                                "%s: still there: %s" % (ids, [pid for pid in ids if not gone(pid)]))
                strangers = [Stranger(pid, own_group) for pid in ids]
                self.strangers += strangers
                if end == "quit":
                    unit.keys("quit")
                else:
                    unit.process.send_signal(end)
                self.assertEqual(status, unit.end(), unit.errors())
                self.assertEqual([], rig.unit_processes(unit.flash), "processes left")
                for stranger in strangers:
                    self.assertIsNone(stranger.process.poll(), "%s: the sleep given the id %d was ended (%s)" % (
                        name, stranger.process.pid, stranger.process.returncode))


def namespace_missing():
    """Why the test cannot run in a PID namespace of its own here, or None."""
    if os.geteuid() != 0:
        return "it needs root"
    if shutil.which("unshare") is None:
        return "there is no unshare"
    probe = subprocess.run(["unshare", "--pid", "--fork", "--mount-proc", "true"], capture_output=True, text=True,
                           timeout=60)
    if probe.returncode != 0:
        return "unshare cannot make a PID namespace: " + probe.stderr.strip()
    return None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if os.environ.get(INSIDE) != "1":
        missing = namespace_missing()
        if missing:
            print("skipped: %s" % missing)
            sys.exit(SKIPPED)
        # The test's process is the namespace's first: when it ends, the
        # kernel ends whatever is left in it.
        os.environ[INSIDE] = "1"
        os.execvp("unshare", ["unshare", "--pid", "--fork", "--mount-proc", sys.executable] + sys.argv)
    rig.take_build(__doc__)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
