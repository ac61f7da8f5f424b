#!/usr/bin/env python3
"""Every CTest test of the build has a time-out, so that a hang fails and
names its test: the default of cmake/PelkoTargets.cmake, or the one its
table names the test (or the program a shard runs) with; every name in that
table is a test."""
import json
import os
import re
import subprocess
import sys
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build-ci")


def table():
    """The default and the per-test time-outs the build's settings give."""
    with open(os.path.join(TOP, "cmake", "PelkoTargets.cmake"), encoding="utf-8") as settings:
        text = settings.read()
    default = int(re.search(r"^set\(PELKO_TEST_TIMEOUT (\d+)\)$", text, re.M).group(1))
    listed = re.search(r"^set\(PELKO_TEST_TIMEOUTS\n(.*?)\)$", text, re.M | re.S).group(1)
    named = {name: int(seconds) for name, seconds in re.findall(r"(\w+)=(\d+)", listed)}
    return default, named


def scale():
    """The build's multiplier of every time-out (PELKO_TEST_TIMEOUT_SCALE)."""
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as cache:
        found = re.search(r"^PELKO_TEST_TIMEOUT_SCALE:\w+=(\d+)$", cache.read(), re.M)
    return int(found.group(1)) if found else 1


def timeouts():
    """Each test of the build with its time-out (None: none set)."""
    shown = subprocess.run(["ctest", "--test-dir", BUILD, "--show-only=json-v1"], capture_output=True, text=True,
                           timeout=120, check=True)
    tests = {}
    for test in json.loads(shown.stdout)["tests"]:
        given = [p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
        tests[test["name"]] = given[0] if given else None
    return tests


class TestTimeouts(unittest.TestCase):
    def test_every_test_has_the_time_out_of_the_table_or_the_default(self):
        default, named = table()
        times = scale()
        tests = timeouts()
        self.assertIn("test_timeouts", tests)
        for name, given in sorted(tests.items()):
            with self.subTest(test=name):
                # A shard of a program has the program's time-out.
                program = re.sub(r"_shard\d+$", "", name)
                self.assertEqual(named.get(program, default) * times, given)

    def test_every_name_in_the_table_is_a_test(self):
        _, named = table()
        tests = timeouts()
        for name in sorted(named):
            with self.subTest(test=name):
                self.assertIn(name, tests)


def main():
    unittest.main(argv=[sys.argv[0]], verbosity=2)


if __name__ == "__main__":
    main()
