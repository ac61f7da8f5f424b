#!/usr/bin/env python3
"""The host tools' --help: each prints its description whole (the first
paragraph of the tool's own text at least), not cut off at a line's end.

  tool_help_test.py SOURCE_FOLDER"""
import ast
import os
import subprocess
import sys
import unittest

TOP = None
TOOLS = ["walk-all-speakers.py", "bench-unit-idle.py", "bench-console-limits.py", "repeat-tests.py"]


def words(text):
    return " ".join(text.split())


class ToolHelp(unittest.TestCase):
    def test_each_tool_prints_its_whole_description(self):
        for tool in TOOLS:
            with self.subTest(tool=tool):
                path = os.path.join(TOP, "tools", tool)
                with open(path) as f:
                    first = ast.get_docstring(ast.parse(f.read())).split("\n\n")[0]
                run = subprocess.run([sys.executable, path, "--help"], capture_output=True, text=True, timeout=60)
                self.assertEqual(0, run.returncode, run.stderr)
                self.assertIn(words(first), words(run.stdout))


def main():
    global TOP
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    TOP = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
