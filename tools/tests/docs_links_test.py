#!/usr/bin/env python3
"""Every relative link and #anchor in README.md and docs/*.md leads
somewhere: the file it names is in the tree, and the heading its anchor
names is in that file (the anchor a heading gets as the repository's
Markdown pages make it: lower case, punctuation dropped, spaces as
hyphens, "-1", "-2" ... after a repeated one). Links to other sites are
not followed; links in code are no links.

  docs_links_test.py [SOURCE_FOLDER]"""
import glob
import os
import re
import shutil
import sys
import tempfile
import unittest

TOP = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else \
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
# [text](target) and ![alt](target); the target ends at a blank or ")".
LINK = re.compile(r"!?\[[^\]]*\]\(\s*([^)\s]+)(?:\s+\"[^\"]*\")?\s*\)")
CODE_SPAN = re.compile(r"(`+).*?\1")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(text):
    """The lines that are not code, with their numbers: fenced blocks and
    indented blocks (four spaces after a blank line, or after another such
    line) left out, and code spans blanked."""
    fenced = False
    indented = False
    previous_blank = True
    for number, line in enumerate(text.split("\n"), 1):
        if FENCE.match(line):
            fenced = not fenced
            previous_blank = False
            continue
        if fenced:
            continue
        if line.startswith(("    ", "\t")) and (previous_blank or indented) and line.strip():
            indented = True
            continue
        if line.strip():
            indented = False
        previous_blank = not line.strip()
        yield number, CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)


def slug(heading):
    """The anchor of a heading's text."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link's text stays
    text = text.lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(text):
    """Every anchor the file's headings give, repeated ones numbered."""
    found = set()
    counts = {}
    fenced = False
    for line in text.split("\n"):
        if FENCE.match(line):
            fenced = not fenced
            continue
        heading = None if fenced else HEADING.match(line)
        if heading:
            base = slug(heading.group(2))
            n = counts.get(base, 0)
            counts[base] = n + 1
            found.add(base if n == 0 else "%s-%d" % (base, n))
    return found


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def broken_links(top, files):
    """Each link of the files (paths relative to top) that leads nowhere:
    (file, line, target, why)."""
    problems = []
    cache = {}

    def anchors_of(path):
        if path not in cache:
            cache[path] = anchors(read(path))
        return cache[path]

    for name in files:
        path = os.path.join(top, name)
        for number, line in prose_lines(read(path)):
            for target in LINK.findall(line):
                if EXTERNAL.match(target):
                    continue
                file_part, _, anchor = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
                if not os.path.exists(linked):
                    problems.append((name, number, target, "no such file"))
                    continue
                if anchor and (not linked.endswith(".md") or anchor not in anchors_of(linked)):
                    problems.append((name, number, target, "no such heading"))
    return problems


def documents(top):
    """README.md and docs/*.md, relative to top."""
    return ["README.md"] + sorted(os.path.relpath(p, top) for p in glob.glob(os.path.join(top, "docs", "*.md")))


class HeadingAnchors(unittest.TestCase):
    def test_each_heading_gives_the_anchor_the_pages_make(self):
        cases = [
            ("## Running the unit", "running-the-unit"),
            ("### The password and the device name", "the-password-and-the-device-name"),
            ("## Test programs: `<prefix>_<area>_tests`", "test-programs-prefix_area_tests"),
            ("## What the host build does not do", "what-the-host-build-does-not-do"),
            ("### Keys held at power-up, and the resets", "keys-held-at-power-up-and-the-resets"),
            ("## The model–controller channel", "the-modelcontroller-channel"),
            ("## Ending the unit ##", "ending-the-unit"),
        ]
        for heading, anchor in cases:
            with self.subTest(heading=heading):
                self.assertEqual({anchor}, anchors(heading + "\n"))

    def test_a_repeated_heading_is_numbered_and_headings_in_code_give_none(self):
        text = "# A\n## Figures\n```\n## Not a heading\n```\n### Figures\n## Figures\n"
        self.assertEqual({"a", "figures", "figures-1", "figures-2"}, anchors(text))


class LinkCheck(unittest.TestCase):
    """The check on a small tree of its own: each kind of link that leads
    nowhere is found, and none that leads somewhere."""

    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="docs-links-test.")
        self.addCleanup(shutil.rmtree, self.top, True)
        os.makedirs(os.path.join(self.top, "docs"))
        with open(os.path.join(self.top, "docs", "OTHER.md"), "w") as f:
            f.write("# Other\n\n## Its part\n\nBack: [README](../README.md#the-top-part).\n")
        with open(os.path.join(self.top, "docs", "picture.png"), "wb") as f:
            f.write(b"\x89PNG")

    def check(self, body):
        with open(os.path.join(self.top, "README.md"), "w") as f:
            f.write("# Title\n\n## The top part\n\n" + body + "\n")
        return [(name, target, why) for name, _, target, why in broken_links(self.top, documents(self.top))]

    def test_links_that_lead_somewhere_pass(self):
        body = ("[a file](docs/OTHER.md), [its heading](docs/OTHER.md#its-part), [here](#the-top-part),\n"
                "![a picture](docs/picture.png), [a folder](docs/), [a site](https://example.org/x#y),\n"
                "[mail](mailto:someone@example.org).")
        self.assertEqual([], self.check(body))

    def test_each_link_that_leads_nowhere_is_found(self):
        cases = [
            ("a missing file", "[x](docs/MISSING.md)", "docs/MISSING.md", "no such file"),
            ("a missing picture", "![x](docs/missing.png)", "docs/missing.png", "no such file"),
            ("a missing heading in another file", "[x](docs/OTHER.md#no-part)", "docs/OTHER.md#no-part",
             "no such heading"),
            ("a missing heading here", "[x](#no-part)", "#no-part", "no such heading"),
            ("a heading's words, not its anchor", "[x](#The-top-part)", "#The-top-part", "no such heading"),
            ("an anchor in a file that has no headings", "[x](docs/picture.png#top)", "docs/picture.png#top",
             "no such heading"),
        ]
        for name, body, target, why in cases:
            with self.subTest(case=name):
                self.assertEqual([("README.md", target, why)], self.check(body))

    def test_a_broken_link_in_a_docs_file_is_found_too(self):
        with open(os.path.join(self.top, "docs", "OTHER.md"), "a") as f:
            f.write("\nSee [nothing](../README.md#nothing).\n")
        self.assertEqual([("docs/OTHER.md", "../README.md#nothing", "no such heading")], self.check(""))

    def test_links_in_code_are_no_links(self):
        body = ("`[x](docs/MISSING.md)` in a code span\n\n    [x](docs/MISSING.md) in an indented block\n\n"
                "```\n[x](#nowhere)\n```\n")
        self.assertEqual([], self.check(body))


class TheTreesDocuments(unittest.TestCase):
    def test_every_link_in_the_readme_and_docs_leads_somewhere(self):
        files = documents(TOP)
        self.assertIn(os.path.join("docs", "ARCHITECTURE.md"), files)
        problems = broken_links(TOP, files)
        self.assertEqual([], ["%s:%d: %s (%s)" % problem for problem in problems])


if __name__ == "__main__":
    unittest.main(verbosity=2)
