#!/usr/bin/env python3
"""tools/run-unit.sh as it builds the programs (without --build), in a
checkout of the test's own: the run's own scripts, a flash tree, a
tools/install-deps.sh that finds everything installed and a cmake on the
PATH that stands in for the build:

- a build whose child ignores Ctrl-C and SIGTERM (the terminal mode, where
  the build runs in the run's process group, and Ctrl-C typed; headless,
  where it runs in a group of its own, and SIGTERM): once the bound of the
  end has passed, the build's processes are killed, nothing of the build is
  left, and the run ends with the status of the first signal;
- a failed build: the run ends with the build's status and names no log
  folder (it made an empty one, removed).

  run_unit_build_test.py BUILD_FOLDER    (the build whose run-unit-tests/
                                          folder holds the test's files)

Shares its rig with run_unit_test.py."""
import os
import signal
import subprocess
import time

import run_unit_ctrl_c_test as single
import run_unit_stand_ins as stand_ins
import run_unit_test as rig

# The bound of each step of the end, the build's included.
END_SECONDS = 30
# The run's own scripts, as the checkout has them.
SCRIPTS = ("run-unit.sh", "run-unit.py", "unit-terminal.py", "unit-flash.sh", "unit-interface.sh")

INSTALL_DEPS = """#!/usr/bin/env bash
echo "All packages are installed."
"""

# cmake: the configure step does nothing; the build, as STAND_IN_BUILD
# says, runs a child that ignores SIGINT and SIGTERM (and waits for it), or
# fails.
CMAKE = """#!/usr/bin/env bash
[ "$1" = --build ] || exit 0
case "$STAND_IN_BUILD" in
  stubborn) bash -c 'trap "" TERM INT; exec sleep 301' ;;
  fail) echo "stand-in build: failed" >&2; exit 1 ;;
esac
"""


def marked(mark):
    """The processes whose environment holds STAND_IN_MARK=MARK, as "pid command"."""
    return rig.processes_with("STAND_IN_MARK=" + mark)


class RunUnitBuilds(stand_ins.StandInRun):
    def setUp(self):
        super().setUp()
        self.checkout = os.path.join(self.work, "checkout")
        for name in SCRIPTS:
            os.makedirs(os.path.join(self.checkout, "tools"), exist_ok=True)
            os.symlink(os.path.join(rig.TOP, "tools", name), os.path.join(self.checkout, "tools", name))
        stand_ins.write_program(os.path.join(self.checkout, "tools", "install-deps.sh"), INSTALL_DEPS)
        os.makedirs(os.path.join(self.checkout, "Firmware", "Model"))
        os.symlink(os.path.join(rig.TOP, "Firmware", "Model", "flash"),
                   os.path.join(self.checkout, "Firmware", "Model", "flash"))
        self.bin = os.path.join(self.work, "bin")
        stand_ins.write_program(os.path.join(self.bin, "cmake"), CMAKE)
        self.script = os.path.join(self.checkout, "tools", "run-unit.sh")
        self.logs = os.path.join(self.checkout, "build-model", "unit-logs")

    def settings(self, build, mark):
        return {"STAND_IN_BUILD": build, "STAND_IN_MARK": mark, "PATH": self.bin + os.pathsep + os.environ["PATH"]}

    def test_a_build_that_ignores_the_end_is_killed_after_its_bound(self):
        # Side by side: the terminal mode with Ctrl-C typed, and headless
        # from a script's process group with SIGTERM.
        terminal = single.Terminal(os.path.join(self.work, "terminal.flash"), rig.free_base(), False, build="",
                                   settings=self.settings("stubborn", "terminal-" + self.work), script=self.script)
        try:
            headless = self.launch("headless", settings=self.settings("stubborn", "headless-" + self.work),
                                   build="", script=self.script, own_session=False)
            for mark in ("terminal-", "headless-"):
                self.assertTrue(rig.within(120, lambda: any("sleep 301" in line for line in marked(mark + self.work))
                                           or not terminal.read(0.05), 0),
                                "%sthe build never ran: %s" % (mark, terminal.text()[-3000:]))
            asked = time.monotonic()
            terminal.type(b"\x03")
            headless.send_signal(signal.SIGTERM)
            for name, status, ended in (("terminal", 0, lambda: terminal.wait(END_SECONDS + 90)),
                                        ("headless", 143, lambda: self.wait(headless, END_SECONDS + 90))):
                with self.subTest(mode=name):
                    self.assertEqual(status, ended(), terminal.text()[-3000:] + self.text())
                    took = time.monotonic() - asked
                    # Killed at the bound, not after another one.
                    self.assertGreaterEqual(took, END_SECONDS - 1)
                    self.assertLess(took, 2 * END_SECONDS - 5)
                    text = terminal.text() if name == "terminal" else self.text()
                    self.assertIn("run-unit: cmake did not end within %d s: killed" % END_SECONDS, text)
                    self.assertTrue(rig.within(30, lambda: not marked(name + "-" + self.work)),
                                    "left running: %s" % marked(name + "-" + self.work))
        finally:
            terminal.close()

    def test_a_failed_build_names_no_log_folder(self):
        process = self.launch("failed", settings=self.settings("fail", "failed-" + self.work), build="",
                              script=self.script, stdin=subprocess.DEVNULL)
        self.assertEqual(1, self.wait(process, 120, "its start"), self.text())
        self.assertIn("stand-in build: failed\n", self.text())
        self.assertNotIn("Logs of this run", self.text())
        self.assertEqual([], os.listdir(self.logs))
        self.assertEqual([], marked("failed-" + self.work))


if __name__ == "__main__":
    rig.main(__doc__)
