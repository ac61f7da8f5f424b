#!/usr/bin/env python3
"""A whole-unit test that fails keeps its evidence when asked: the case
BrokenUnit.DISABLED_AWaitThatFails of controller_program_tests (a screen
waited for that never comes) run alone, with PELKO_KEEP_FAILED_UNITS=1 and
without. With the setting, the failed test names the flash root it kept,
which holds the controller's and the model's logs and, where gdb is
installed, both programs' thread stacks taken before the test ended them;
without it the root is gone. Either way the failure tells the unit's state.

  failed_unit_evidence_test.py CONTROLLER_PROGRAM_TESTS"""
import os
import re
import shutil
import subprocess
import sys
import unittest

PROGRAM = os.path.abspath(sys.argv.pop(1))
CASE = "BrokenUnit.DISABLED_AWaitThatFails"
KEPT = re.compile(r"^Kept the flash root with the programs' logs: (\S+)$", re.M)


def run_case(keep):
    env = {name: value for name, value in os.environ.items() if name != "PELKO_KEEP_FAILED_UNITS"}
    if keep:
        env["PELKO_KEEP_FAILED_UNITS"] = "1"
    done = subprocess.run([PROGRAM, "--gtest_also_run_disabled_tests", "--gtest_filter=" + CASE], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
                          timeout=600)
    return done.returncode, done.stdout


class FailedUnitEvidence(unittest.TestCase):
    def check_failed_and_told(self, status, output):
        self.assertNotEqual(0, status, output)
        self.assertIn("[  FAILED  ] " + CASE, output)
        # The failed wait's message and the report at the test's end.
        self.assertIn("controller: running", output)
        self.assertIn("model: running", output)
        self.assertIn("mirror viewer: connection open", output)
        self.assertIn("The unit as the failed test ends (its folder /tmp/controller-evidence-", output)

    def test_the_setting_keeps_the_root_the_logs_and_the_stacks(self):
        status, output = run_case(keep=True)
        self.check_failed_and_told(status, output)
        kept = KEPT.findall(output)
        self.assertEqual(1, len(kept), output)
        root = kept[0]
        try:
            self.assertTrue(root.startswith("/tmp/controller-evidence-"), root)
            for log in ("controller.log", "model.log"):
                with open(os.path.join(root, log), errors="replace") as f:
                    self.assertTrue(f.read().strip(), log)
            if shutil.which("gdb") is None:
                self.assertNotIn("Thread stacks: ", output)
                return
            for program in ("controller", "model"):
                path = os.path.join(root, program + ".stacks")
                self.assertIn("Thread stacks: " + path, output)
                with open(path, errors="replace") as f:
                    stacks = f.read()
                # gdb's header of each thread's stack, and its frames.
                self.assertRegex(stacks, r"(?m)^Thread \d+ ", program + ": " + stacks[-2000:])
                self.assertRegex(stacks, r"(?m)^#0 ", program + ": " + stacks[-2000:])
        finally:
            shutil.rmtree(root, ignore_errors=True)

    def test_without_the_setting_the_root_goes(self):
        status, output = run_case(keep=False)
        self.check_failed_and_told(status, output)
        self.assertEqual([], KEPT.findall(output))
        self.assertNotIn("Thread stacks: ", output)
        roots = re.findall(r"(/tmp/controller-evidence-\w+)", output)
        self.assertTrue(roots, output)
        for root in set(roots):
            self.assertFalse(os.path.exists(root), root)


if __name__ == "__main__":
    unittest.main()
