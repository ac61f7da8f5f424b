#!/usr/bin/env python3
"""Runs the tests of an existing build folder round after round and tallies
the failures by test: each round is one ctest run (of every test, or of
those a regular expression names), and each failing test is counted with
the cases that failed in it (GoogleTest's and unittest's names, with the
place of the first failed check), so that a test that fails only now and
then shows how often and where. Not a test itself, and not run by CI.

  python3 tools/repeat-tests.py [--build build-ci] [--rounds 5] [-j 6]
                                [-R REGEX] [--logs DIR]

Each round's ctest output and JUnit file stay in the logs folder (by default
BUILD/repeat-tests/<date>-<time>/). The exit status is 1 when any round had
a failure."""
import argparse
import collections
import datetime
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

GTEST_FAILED = re.compile(r"^\[  FAILED  \] (\S+) \(\d+ ms\)$")
GTEST_RUN = re.compile(r"^\[ RUN      \] (\S+)$")
GTEST_PLACE = re.compile(r"^(\S+?):(\d+): Failure$")
UNITTEST_FAILED = re.compile(r"^(?:FAIL|ERROR): (\S+) \(([\w.]+)\)(.*)$")
UNITTEST_PLACE = re.compile(r'^  File "([^"]+)", line (\d+), in ')
# ctest's line for a test that did not pass: "Failed", "Timeout", "Exception: SegFault" ...
CTEST_STATUS = re.compile(r"Test +#\d+: (\S+) \.*\*\*\*(.+?) +[\d.]+ sec$")


def failed_cases(output):
    """The cases that failed in one test's output: (name, place) pairs."""
    cases = []
    current = None
    place = None
    lines = output.splitlines()
    for i, line in enumerate(lines):
        found = GTEST_RUN.match(line)
        if found:
            current, place = found.group(1), None
            continue
        found = GTEST_PLACE.match(line)
        if found and place is None:
            place = "%s:%s" % (os.path.basename(found.group(1)), found.group(2))
            continue
        found = GTEST_FAILED.match(line)
        if found:
            cases.append((found.group(1), place if found.group(1) == current else None))
            continue
        found = UNITTEST_FAILED.match(line)
        if found:
            # Its traceback, up to the next report, names the failed line last.
            where = None
            for later in lines[i + 1:]:
                if later.startswith("=" * 20) or later.startswith("Ran "):
                    break
                hit = UNITTEST_PLACE.match(later)
                if hit:
                    where = "%s:%s" % (os.path.basename(hit.group(1)), hit.group(2))
            name = found.group(2).split(".", 1)[-1] + found.group(3)
            cases.append((name.strip(), where))
    return cases


def run_round(args, number, logs):
    junit = os.path.join(logs, "round-%d.xml" % number)
    log = os.path.join(logs, "round-%d.log" % number)
    command = ["ctest", "--test-dir", args.build, "-j", str(args.jobs), "--output-on-failure",
               "--output-junit", os.path.abspath(junit)]
    if args.regex:
        command += ["-R", args.regex]
    started = time.monotonic()
    with open(log, "w") as out:
        subprocess.run(command, stdout=out, stderr=subprocess.STDOUT)
    seconds = time.monotonic() - started
    with open(log, errors="replace") as f:
        statuses = dict(found.groups() for found in map(CTEST_STATUS.search, f) if found)
    results = {}
    if os.path.exists(junit):
        for case in ET.parse(junit).getroot().iter("testcase"):
            failure = case.find("failure")
            status = case.get("status")
            # ctest fails a test it could not run (its program missing, say)
            # as well; one disabled or skipped on purpose is no failure.
            not_run = status == "notrun" and not statuses.get(case.get("name"), "").startswith(
                ("Skipped", "Not Run (Disabled)"))
            if failure is None and status != "fail" and not not_run:
                results[case.get("name")] = None
                continue
            output = case.findtext("system-out") or ""
            results[case.get("name")] = (statuses.get(case.get("name"), "Failed"), failed_cases(output))
    return results, seconds, log


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-ci", help="the build folder (default build-ci)")
    parser.add_argument("--rounds", type=int, default=5, help="how many rounds (default 5)")
    parser.add_argument("-j", "--jobs", type=int, default=6, help="ctest's parallel jobs (default 6)")
    parser.add_argument("-R", "--regex", help="only the tests whose names match")
    parser.add_argument("--logs", help="the folder for each round's output")
    args = parser.parse_args()
    if args.rounds < 1 or args.jobs < 1:
        parser.error("--rounds and -j take a number of at least 1")
    if not os.path.exists(os.path.join(args.build, "CTestTestfile.cmake")):
        parser.error("%s holds no configured tests" % args.build)
    logs = args.logs or os.path.join(args.build, "repeat-tests",
                                     datetime.datetime.now().strftime("%Y%m%d-%H%M%S"))
    os.makedirs(logs, exist_ok=True)

    tally = collections.OrderedDict()  # test -> [(round, message, cases)]
    totals = []
    for number in range(1, args.rounds + 1):
        results, seconds, log = run_round(args, number, logs)
        failed = [name for name, result in results.items() if result is not None]
        for name in failed:
            tally.setdefault(name, []).append((number,) + results[name])
        totals.append(len(failed))
        load = os.getloadavg()[0]
        print("round %d/%d: %d tests, %d failed in %.0f s (load %.1f)%s" %
              (number, args.rounds, len(results), len(failed), seconds, load,
               ": " + ", ".join(failed) if failed else ""), flush=True)
        if not results:
            print("  no results: see %s" % log, flush=True)

    print("\n%d rounds, %d with a failure; logs in %s" % (args.rounds, sum(1 for t in totals if t), logs))
    for name, runs in sorted(tally.items(), key=lambda item: -len(item[1])):
        print("%-40s failed %d of %d (rounds %s)" %
              (name, len(runs), args.rounds, ", ".join(str(r[0]) for r in runs)))
        cases = collections.Counter()
        places = collections.defaultdict(set)
        for _, message, found in runs:
            if not found:
                cases["(%s, no failed case named)" % message] += 1
            for case, place in found:
                cases[case] += 1
                if place:
                    places[case].add(place)
        for case, count in cases.most_common():
            where = " at " + ", ".join(sorted(places[case])) if places[case] else ""
            print("    %dx %s%s" % (count, case, where))
    return 1 if any(totals) else 0


if __name__ == "__main__":
    sys.exit(main())
