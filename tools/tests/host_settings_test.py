#!/usr/bin/env python3
"""Every host setting the tree reads is in the README's table of host
settings, the table names no other, and each row's default is the one the
code falls back on.

  host_settings_test.py [SOURCE_FOLDER]

Read means: named in the host-settings helper (Platform/settings/), passed
to getenv in C++, read from os.environ in Python, or expanded as
${PELKO_...} in a shell script. The default is read from the same places:
the unit's value the helper is given, the text a C++ or Python read falls
back on, the word after ":-" in a shell expansion; a read that falls back on
nothing leaves the setting unset."""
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


def read_sources():
    """Each source file that may read a setting: its path, the kinds of read
    that apply to it and its text."""
    for path in source_files():
        kinds = [kind for kind, (applies, _) in READS.items() if applies(path)]
        if kinds:
            with open(os.path.join(TOP, path), errors="replace") as f:
                yield path, kinds, f.read()


def settings_read():
    found = {}
    for path, kinds, text in read_sources():
        for kind in kinds:
            for name in READS[kind][1].findall(text):
                found.setdefault(name, set()).add(path)
    return found


UNSET = "unset"
# The README's words for the defaults the code works out rather than names.
COMPUTED = {
    "$(nproc)": "the number of cores",
    "str(len(os.sched_getaffinity(0)))": "the number of cores",
    "$source_dir/build-fuzz": "build-fuzz",
    "$build/fuzz-work/$target": "<build>/fuzz-work/<target>",
    'flashRoot() + "/boot"': "the flash root's boot folder",
}


def helper_defaults(text):
    """The unit's value of each setting the helper reads: the value given
    with its name; a number outside the range given with it is no value
    (unset); a text that when empty stands for another value is that value;
    a switch is off unless its unit's value is one of the words that turn
    it on."""
    found = {}
    call = re.compile(r'(textSetting|numberSetting|fromEnvironment)\((?:&Overrides::\w+,\s*)?"(%s)",\s*([^()]*)\)'
                      % NAME)
    for match in call.finditer(text):
        kind, name, args = match.groups()
        function = enclosing_function(text, match.start())
        if kind == "numberSetting":
            value, low, high = (int(a) for a in args.split(","))
            found.setdefault(name, []).append(str(value) if low <= value <= high else UNSET)
            continue
        value = literal(args)
        if function.startswith("bool "):
            found.setdefault(name, []).append("on" if value in re.findall(r'== "(\w+)"', function) else "off")
            continue
        instead = re.search(r"\.empty\(\) \? (.+?) : \w+;", function)
        found.setdefault(name, []).append(instead.group(1) if instead and value == "" else value)
    return found


def enclosing_function(text, at):
    """The definition around position at: from its head, a line at the left
    margin, to the first line there that ends with a brace (its own line,
    for a definition on one line)."""
    start = max(m.start() for m in re.finditer(r"^[A-Za-z_][\w:<>]*\s+[\w:]+\(", text[:at], re.M))
    end = re.compile(r"^\S.*\}$", re.M).search(text, start)
    return text[start:end.end() if end else len(text)]


def literal(text):
    text = text.strip()
    return text[1:-1] if text.startswith('"') else text


def cpp_defaults(text):
    """A getenv whose result falls back on a literal (`v ? v : "text"` in the
    lines after it) defaults to that text; any other is unset."""
    found = {}
    for match in re.finditer(r'(?:(\w+) = )?std::getenv\(\s*"(%s)"\s*\)' % NAME, text):
        variable, name = match.groups()
        fallback = variable and re.match(r'[^{}]*?\b%s\b[^;]*\?\s*%s\s*:\s*"([^"]*)"' % (variable, variable),
                                         text[match.end():])
        found.setdefault(name, []).append(fallback.group(1) if fallback else UNSET)
    return found


def python_defaults(text):
    """A setting read with a literal default, or followed by `or` and a
    literal or an expression to the end of its line (a computed default)."""
    found = {}
    for match in re.finditer(r'environ\.get\(\s*"(%s)"\s*(?:,\s*"([^"]*)"\s*)?\)(?:\s+or\s+(?:"([^"]*)"|(.*\S)))?'
                             % NAME, text):
        name, given, fallback, computed = match.groups()
        found.setdefault(name, []).append(given or fallback or computed or UNSET)
    return found


def shell_defaults(text):
    # Only ${NAME:-WORD} says what holds when the setting is unset; other
    # expansions (${NAME}, ${NAME+given}) say nothing of a default.
    found = {}
    for name, word in re.findall(r"\$\{(%s):-((?:\$\([^)]*\)|[^}])*)\}" % NAME, text):
        found.setdefault(name, []).append(word)
    return found


DEFAULTS = {"helper": helper_defaults, "getenv": cpp_defaults, "python": python_defaults, "shell": shell_defaults}


def defaults_in_code():
    """Each setting's defaults, one for each place that reads it and says
    what holds without it, with the file of each."""
    found = {}
    for path, kinds, text in read_sources():
        for kind in kinds:
            # The helper's file is read by the getenv scan too; its getenv is
            # the helper's own, which names no setting.
            for name, values in DEFAULTS[kind](text).items():
                for value in values:
                    found.setdefault(name, set()).add((value, path))
    return found


def readme_words(default):
    """How the README's table writes a default the code holds."""
    if default in COMPUTED:
        return {COMPUTED[default]}
    if default == "":
        return {UNSET, "empty"}
    return {default}


def readme_table():
    """The rows of the table under the README's "Host settings" heading:
    (setting, default as written, backquotes dropped)."""
    with open(os.path.join(TOP, "README.md")) as f:
        text = f.read()
    section = re.search(r"^## Host settings\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if section is None:
        return None
    return [(name, default.replace("`", "").strip())
            for name, default in re.findall(r"^\| `(%s)` \| ([^|]*) \|" % NAME, section.group(1), re.M)]


def settings_in_readme():
    """The first column of the README's table of host settings."""
    rows = readme_table()
    return None if rows is None else [name for name, _ in rows]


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

    def test_each_default_in_the_readme_table_is_the_codes(self):
        code = defaults_in_code()
        rows = readme_table()
        self.assertIsNotNone(rows, 'README.md has no "## Host settings" section')
        for name, written in rows:
            with self.subTest(setting=name):
                sites = code.get(name, set())
                self.assertTrue(sites, "no read of %s says what holds without it" % name)
                values = {value for value, _ in sites}
                self.assertEqual(1, len(values), "the reads of %s fall back on different values: %s"
                                 % (name, sorted(sites)))
                value = values.pop()
                self.assertFalse((value.startswith("$") or "(" in value) and value not in COMPUTED,
                                 "%s defaults to %r, which the test has no README words for (COMPUTED)"
                                 % (name, value))
                self.assertIn(written, readme_words(value),
                              "the README gives %s the default %r; the code (%s) falls back on %r"
                              % (name, written, ", ".join(sorted(p for _, p in sites)), value))

    def test_the_scan_finds_each_kind_of_default(self):
        # One setting of each kind and form, so a scan that misreads one fails here.
        code = defaults_in_code()
        for name, value, path in [
                ("PELKO_FLASH_ROOT", "/mnt/nandfs", "Platform/settings/HostSettings.cpp"),
                ("PELKO_SHM_PREFIX", "", "Platform/settings/HostSettings.cpp"),
                ("PELKO_CONSOLE_STALL_MS", "2000", "Platform/settings/HostSettings.cpp"),
                ("PELKO_PANEL_SIM_PORT", UNSET, "Platform/settings/HostSettings.cpp"),
                ("PELKO_REALTIME_PRIORITIES", "off", "Platform/settings/HostSettings.cpp"),
                ("PELKO_TOOLS_DIR", 'flashRoot() + "/boot"', "Platform/settings/HostSettings.cpp"),
                ("PELKO_SHUTDOWN_COMMAND", UNSET, "Platform/system/SystemShutdown.cpp"),
                ("PELKO_GOLDEN_SHEETS", "golden-sheets", "Firmware/Controller/tests/support/GoldenFrame.cpp"),
                ("PELKO_GOLDEN_SHEETS", "golden-sheets", "tools/tests/run_unit_test.py"),
                ("PELKO_UPDATE_GOLDEN", UNSET, "tools/tests/run_unit_test.py"),
                ("PELKO_BUILD_JOBS", "str(len(os.sched_getaffinity(0)))", "tools/run-unit.py"),
                ("PELKO_CONSOLE_PORT", "19272", "tools/run-model.sh")]:
            self.assertIn((value, path), code.get(name, set()), name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
