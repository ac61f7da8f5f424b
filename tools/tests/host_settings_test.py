#!/usr/bin/env python3
"""Every host setting the tree reads is in the README's table of host
settings, and the table names no other.

  host_settings_test.py [SOURCE_FOLDER]

Read means: named in the host-settings helper (Platform/settings/), passed
to getenv in C++, read from os.environ in Python, or expanded as
${PELKO_...} in a shell script."""
import os
import re
import sys
import unittest

TOP = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else \
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

NAME = r"PELKO_[A-Z0-9_]+"
READS = {
    # The helper names each variable once, as a string, where it reads it.
    "helper": (lambda path: path.startswith(os.path.join("Platform", "settings") + os.sep)
               and path.endswith(".cpp"), re.compile(r'"(%s)"' % NAME)),
    "getenv": (lambda path: path.endswith((".cpp", ".h")), re.compile(r'getenv\(\s*"(%s)"' % NAME)),
    "python": (lambda path: path.endswith(".py"),
               re.compile(r'environ(?:\.get\(\s*|\[\s*)"(%s)"' % NAME)),
    "shell": (lambda path: path.endswith(".sh"), re.compile(r"\$\{(%s)" % NAME)),
}


def source_files():
    for root, dirs, files in os.walk(TOP):
        # Build folders and hidden folders hold no sources of ours.
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        for name in files:
            path = os.path.relpath(os.path.join(root, name), TOP)
            yield path


def settings_read():
    found = {}
    for path in source_files():
        kinds = [kind for kind, (applies, _) in READS.items() if applies(path)]
        if not kinds:
            continue
        with open(os.path.join(TOP, path), errors="replace") as f:
            text = f.read()
        for kind in kinds:
            for name in READS[kind][1].findall(text):
                found.setdefault(name, set()).add(path)
    return found


def settings_in_readme():
    """The first column of the table under the README's "Host settings" heading."""
    with open(os.path.join(TOP, "README.md")) as f:
        text = f.read()
    section = re.search(r"^## Host settings\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if section is None:
        return None
    return re.findall(r"^\| `(%s)` \|" % NAME, section.group(1), re.M)


class HostSettingsTable(unittest.TestCase):
    def test_the_readme_table_lists_every_setting_the_tree_reads_once(self):
        read = settings_read()
        table = settings_in_readme()
        self.assertIsNotNone(table, 'README.md has no "## Host settings" section')
        self.assertEqual(len(table), len(set(table)), "a setting listed twice")
        missing = {name: sorted(paths) for name, paths in read.items() if name not in table}
        self.assertEqual({}, missing, "read by the tree but not in the README's table")
        self.assertEqual([], sorted(set(table) - set(read)), "in the README's table but read nowhere")

    def test_the_scan_finds_each_way_of_reading(self):
        # One setting of each kind, so a scan that misses a kind fails here.
        read = settings_read()
        for name, path in [("PELKO_FLASH_ROOT", "Platform/settings/HostSettings.cpp"),
                           ("PELKO_SHUTDOWN_COMMAND", "Platform/system/SystemShutdown.cpp"),
                           ("PELKO_UPDATE_GOLDEN", "tools/tests/run_unit_test.py"),
                           ("PELKO_CONSOLE_PORT", "tools/run-model.sh")]:
            self.assertIn(path, read.get(name, set()), name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
