#!/usr/bin/env python3
"""tools/install-deps.sh installs what the scripts that call it ask for: a
script that runs it after it (tools/run-unit.sh, through tools/run-unit.py,
when it builds) finds
everything installed and runs no apt-get. Run on stand-ins for dpkg-query,
apt-get and sudo, which record what they are asked.

  install_deps_test.py SOURCE_FOLDER"""
import glob
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

TOP = None

# dpkg-query -W -f='${Status}' PACKAGE: "installed" unless the package is
# named in $MISSING; records each package asked about.
DPKG_QUERY = """#!/bin/sh
eval "p=\\${$#}"
echo "$p" >>"$RECORD/asked"
case " $MISSING " in *" $p "*) exit 1 ;; esac
printf 'install ok installed'
"""
APT_GET = """#!/bin/sh
echo "$*" >>"$RECORD/apt-get"
"""
SUDO = """#!/bin/sh
exec "$@"
"""


def callers():
    """Each call of tools/install-deps.sh in the tree's scripts: (script, its
    arguments), on a shell line or as a Python list ("bash",
    "tools/install-deps.sh", ...)."""
    calls = []
    paths = glob.glob(os.path.join(TOP, "tools", "*.sh")) + glob.glob(os.path.join(TOP, ".ci", "*"))
    for path in sorted(paths + glob.glob(os.path.join(TOP, "tools", "*.py"))):
        with open(path) as f:
            for line in f:
                if path.endswith(".py"):
                    m = re.search(r"\[\"bash\", \"tools/install-deps\.sh\"(.*?)\]", line)
                    arguments = re.findall(r'"([^"]*)"', m.group(1)) if m else []
                else:
                    m = re.search(r"\bbash tools/install-deps\.sh\b(.*)", line)
                    arguments = shlex.split(m.group(1).split("#")[0]) if m else []
                if m:
                    calls.append((os.path.relpath(path, TOP), arguments))
    return calls


class InstallDeps(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="install-deps-test-")
        self.bin = os.path.join(self.dir.name, "bin")
        self.record = os.path.join(self.dir.name, "record")
        os.mkdir(self.bin)
        os.mkdir(self.record)
        for name, text in (("dpkg-query", DPKG_QUERY), ("apt-get", APT_GET), ("sudo", SUDO)):
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)

    def tearDown(self):
        self.dir.cleanup()

    def run_script(self, args=(), missing=()):
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"], RECORD=self.record,
                   MISSING=" ".join(missing))
        run = subprocess.run(["bash", os.path.join(TOP, "tools", "install-deps.sh"), *args], env=env,
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(0, run.returncode, run.stderr)
        return run.stdout

    def recorded(self, name):
        path = os.path.join(self.record, name)
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return f.read().splitlines()

    def test_the_scripts_that_call_it_find_everything_installed_after_it(self):
        self.run_script()
        listed = set(self.recorded("asked"))
        self.assertIn("netcat-openbsd", listed, "nc, for the consoles the run scripts name")
        calls = callers()
        self.assertIn("tools/run-unit.py", [script for script, _ in calls])
        for script, args in calls:
            with self.subTest(script=script):
                self.assertEqual([], sorted(set(args) - listed), "asked for by the script, not installed by the set-up")

    def test_nothing_missing_runs_no_apt_get(self):
        self.assertIn("All packages are installed.", self.run_script())
        self.assertEqual([], self.recorded("apt-get"))

    def test_a_missing_package_is_installed_alone(self):
        self.run_script(missing=["netcat-openbsd"])
        self.assertEqual(["update", "install -y --no-install-recommends netcat-openbsd"], self.recorded("apt-get"))


def main():
    global TOP
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    TOP = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
