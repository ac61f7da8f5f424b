#!/usr/bin/env python3
"""Every host setting the tree reads is in one of the tables of host
settings (the README's, for the settings a user sets; docs/TESTS.md's, for
those only the tests read; docs/FUZZING.md's, for the fuzz runs'), in one
only, the tables name no other, and each row's default is the one the code
falls back on.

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
# The tables' words for the defaults the code works out rather than names.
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


def table_words(default):
    """How the tables write a default the code holds."""
    if default in COMPUTED:
        return {COMPUTED[default]}
    if default == "":
        return {UNSET, "empty"}
    return {default}


# Each table of host settings: the file and the heading it stands under.
TABLES = [
    ("README.md", "Host settings"),
    (os.path.join("docs", "TESTS.md"), "Settings for tests"),
    (os.path.join("docs", "FUZZING.md"), "Its settings"),
]


def table_rows(path, heading):
    """The rows of the table under the heading (## or ###) in the file:
    (setting, default as written, backquotes dropped); None when the file
    has no such heading."""
    with open(os.path.join(TOP, path)) as f:
        text = f.read()
    section = re.search(r"^(#{2,3}) %s\n(.*?)(?=^#{2,3} |\Z)" % re.escape(heading), text, re.M | re.S)
    if section is None:
        return None
    return [(name, default.replace("`", "").strip())
            for name, default in re.findall(r"^\| `(%s)` \| ([^|]*) \|" % NAME, section.group(2), re.M)]


def settings_tables():
    """Every table's rows, with the file of each: (setting, default, file)."""
    rows = []
    for path, heading in TABLES:
        found = table_rows(path, heading)
        if found is None:
            raise AssertionError('%s has no "%s" section' % (path, heading))
        rows += [(name, default, path) for name, default in found]
    return rows


def listing_problems(read, rows, tables=TABLES):
    """What is wrong with the tables' rows (setting, default, file) against
    the settings the tree reads (setting: the files that read it)."""
    listed = {}
    for name, _, path in rows:
        listed.setdefault(name, []).append(path)
    return {
        "listed more than once": sorted(name for name, paths in listed.items() if len(paths) > 1),
        "read by the tree but in no table": sorted(name for name in read if name not in listed),
        "in a table but read nowhere": sorted(set(listed) - set(read)),
        # A table a heading's change hid from this test would list nothing.
        "a table that lists nothing": [path for path, _ in tables if path not in {p for _, _, p in rows}],
    }


NO_PROBLEM = {"listed more than once": [], "read by the tree but in no table": [],
              "in a table but read nowhere": [], "a table that lists nothing": []}


class HostSettingsTable(unittest.TestCase):
    def test_the_tables_list_every_setting_the_tree_reads_once(self):
        self.assertEqual(NO_PROBLEM, listing_problems(settings_read(), settings_tables()))

    def test_each_wrong_listing_is_found(self):
        tables = [("README.md", "Host settings"), ("docs/TESTS.md", "Settings for tests")]
        read = {"PELKO_A": {"a.cpp"}, "PELKO_B": {"b.sh"}}
        a, b = ("PELKO_A", "1", "README.md"), ("PELKO_B", "unset", "docs/TESTS.md")
        cases = [
            # name, the tables' rows, what is wrong
            ("right", [a, b], {}),
            ("twice in one table", [a, b, a], {"listed more than once": ["PELKO_A"]}),
            ("in two tables", [a, b, ("PELKO_A", "1", "docs/TESTS.md")], {"listed more than once": ["PELKO_A"]}),
            ("in no table", [a, ("PELKO_C", "2", "docs/TESTS.md")],
             {"read by the tree but in no table": ["PELKO_B"], "in a table but read nowhere": ["PELKO_C"]}),
            ("read nowhere", [a, b, ("PELKO_C", "2", "README.md")], {"in a table but read nowhere": ["PELKO_C"]}),
            ("a table without a row", [a, ("PELKO_B", "unset", "README.md")],
             {"a table that lists nothing": ["docs/TESTS.md"]}),
        ]
        for name, rows, wrong in cases:
            with self.subTest(case=name):
                self.assertEqual(dict(NO_PROBLEM, **wrong), listing_problems(read, rows, tables))

    def test_the_scan_finds_each_way_of_reading(self):
        # One setting of each kind, so a scan that misses a kind fails here.
        read = settings_read()
        for name, path in [("PELKO_FLASH_ROOT", "Platform/settings/HostSettings.cpp"),
                           ("PELKO_SHUTDOWN_COMMAND", "Platform/system/SystemShutdown.cpp"),
                           ("PELKO_UPDATE_GOLDEN", "tools/tests/run_unit_test.py"),
                           ("PELKO_CONSOLE_PORT", "tools/run-model.sh")]:
            self.assertIn(path, read.get(name, set()), name)

    def test_each_default_in_the_tables_is_the_codes(self):
        code = defaults_in_code()
        for name, written, path in settings_tables():
            with self.subTest(setting=name):
                sites = code.get(name, set())
                self.assertTrue(sites, "no read of %s says what holds without it" % name)
                values = {value for value, _ in sites}
                self.assertEqual(1, len(values), "the reads of %s fall back on different values: %s"
                                 % (name, sorted(sites)))
                value = values.pop()
                self.assertFalse((value.startswith("$") or "(" in value) and value not in COMPUTED,
                                 "%s defaults to %r, which the test has no table words for (COMPUTED)"
                                 % (name, value))
                self.assertIn(written, table_words(value),
                              "%s gives %s the default %r; the code (%s) falls back on %r"
                              % (path, name, written, ", ".join(sorted(p for _, p in sites)), value))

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
