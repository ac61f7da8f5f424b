#!/usr/bin/env python3
"""tools/run-unit.sh as a terminal user meets it, on stand-ins for the unit's
programs (run_unit_stand_ins.py), through a pseudo-terminal:

- a program's end shows on the terminal panel at once, and a crash is the
  run's status; quit typed ends the run once the lines before it are
  carried out, within their bound; the last lines say how the unit was ended (Ctrl-C, SIGTERM)
  or that the controller ended; the start-up lines show no password;
- standard output closed, or a pipe whose reader goes away: the unit runs,
  its output discarded, and the run says so once, with no traceback;
  standard input that is no terminal: the terminal mode is refused at once;
- a hang-up ends the run at once, also while the terminal panel still
  connects, with no traceback;
- a run put in the background of an interactive shell (terminal mode and
  headless) stops nowhere, also while keys are typed for the shell, and
  after fg, quit or Ctrl-C ends it at once.

  run_unit_terminal_test.py BUILD_FOLDER    (the build whose run-unit-tests/
                                             folder holds the test's files)

Shares its rig with run_unit_test.py."""
import os
import pty
import re
import select
import signal
import struct
import subprocess
import fcntl
import termios
import time

import run_unit_ctrl_c_test as single
import run_unit_stand_ins as stand_ins
import run_unit_test as rig

# How long a run of stand-ins may take for what takes them a moment (to
# start, to tell a program's end, to end when asked): far below any of the
# run's bounds (30 s for a step of the end).
MOMENT_SECONDS = 15
# How long the terminal panel waits, after quit, for the key lines before it.
LINES_SECONDS = 30
TRACEBACKS = re.compile(r"Traceback|Error:|Exception")


def helper_runs(flash):
    """Whether the terminal panel runs (and so the unit)."""
    return any("unit-terminal.py" in line for line in rig.unit_processes(flash))


def job_members(group):
    """The processes of a process group, as (pid, state)."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[2]) == group:
                found.append((int(pid), fields[0]))
        except (OSError, IndexError, ValueError):
            pass
    return found


class Shell:
    """An interactive bash with job control on a pseudo-terminal of its own,
    as a user has one: what it prints read as it comes."""

    PROMPT = "pelko-test$ "

    def __init__(self, environment):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            signal.signal(signal.SIGINT, signal.SIG_DFL)
            os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"],
                       dict(environment, PS1=self.PROMPT, TERM="dumb"))
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 140, 0, 0))
        self.output = b""
        self.expect(re.escape(self.PROMPT))

    def read(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], max(0.0, min(0.05, deadline - time.monotonic())))
            if ready:
                try:
                    self.output += os.read(self.fd, 65536)
                except OSError:
                    return

    def expect(self, pattern, since=0, seconds=60):
        """The first match of the regular expression after the first SINCE
        bytes of what the shell printed, once it shows."""
        deadline = time.monotonic() + seconds
        while True:
            found = re.search(pattern, self.text()[since:], re.M)
            if found or time.monotonic() >= deadline:
                if not found:
                    raise AssertionError("%r never showed:\n%s" % (pattern, self.text()[-3000:]))
                return found
            self.read(0.05)

    def type(self, text):
        """What the user types; where the output stood before it."""
        mark = len(self.text())
        os.write(self.fd, text.encode())
        return mark

    def foreground(self):
        return os.tcgetpgrp(self.fd)

    def text(self):
        return self.output.decode(errors="replace").replace("\r", "")

    def close(self):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


class TerminalUser(stand_ins.StandInRun):
    def setUp(self):
        super().setUp()
        self.terminals = []

    def tearDown(self):
        for terminal in self.terminals:
            terminal.close()
        super().tearDown()

    def terminal(self, name, headless=False, settings=None, child=None, wrapper=None):
        """The script on a pseudo-terminal of its own (single.Terminal), on
        the stand-ins, once the unit runs (its terminal panel, headless its
        login watch)."""
        self.flash = os.path.join(self.work, name + ".flash")
        self.base = rig.free_base()
        terminal = single.Terminal(self.flash, self.base, headless, build=self.build, settings=settings,
                                   child=child, wrapper=wrapper)
        self.terminals.append(terminal)
        watch = (lambda: any(" tail " in line for line in rig.unit_processes(self.flash))) if headless else (
            lambda: helper_runs(self.flash))
        self.assertTrue(rig.within(MOMENT_SECONDS * 4, lambda: watch() or not terminal.read(0.05), 0),
                        "the unit never ran\n" + terminal.text()[-3000:])
        self.assertIsNone(terminal.wait(0), terminal.text()[-3000:])
        return terminal

    def carried_out(self, line):
        return ("carried out: %s\n" % line) in self.log("panel")

    def test_a_programs_end_shows_on_the_panel_at_once_and_a_crash_is_the_runs_status(self):
        terminal = self.terminal("notice")
        os.kill(stand_ins.program_pid(self.flash, "Pelko_Model"), signal.SIGUSR2)
        # On the panel's notice line, below its picture.
        told = re.compile(r"Amp knobs:.*\nrun-unit: model ended \(status 140\); its log: ")
        self.assertTrue(rig.within(MOMENT_SECONDS, lambda: told.search(terminal.text()) or not terminal.read(0.05),
                                   0), terminal.text()[-3000:])
        self.assertIsNone(terminal.wait(0), "the run ended with the model")
        terminal.type(b"quit\r")
        self.assertEqual(140, terminal.wait(MOMENT_SECONDS), terminal.text()[-3000:])
        # And once the panel has gone, said where it stays.
        self.assertRegex(terminal.text(), r"\nrun-unit: model ended \(status 140\); its log: \S+/model\.log\n"
                                          r"Logs of this run: ")

    def test_the_last_lines_say_how_the_unit_was_ended(self):
        own_end = "The controller program has ended.\nrun-unit: controller ended (status 0); its log: "
        cases = [
            # name, how, the status, the lines before the logs' folder, the
            # stand-ins' settings
            ("Ctrl-C", lambda terminal: terminal.type(b"\x03"), 0, "The unit was ended by Ctrl-C."),
            ("Ctrl-\\", lambda terminal: terminal.type(b"\x1c"), 131, "The unit was ended by Ctrl-\\ (SIGQUIT)."),
            ("SIGTERM", lambda terminal: os.kill(terminal.pid, signal.SIGTERM), 143, "The unit was ended by SIGTERM."),
            ("the controller's own end", lambda terminal: self.end_by_itself("Pelko_Controller", "mirror client"), 0,
             own_end),
            # The panel sees the mirror close after the run has seen the
            # controller's end.
            ("the controller's own end, its mirror closed later",
             lambda terminal: self.end_by_itself("Pelko_Controller", "mirror client"), 0, own_end,
             {"STAND_IN_LINGER_SECONDS": "1"}),
            # The panel sees the mirror close before the controller ends.
            ("the controller's own end, its mirror closed first",
             lambda terminal: self.end_by_itself("Pelko_Controller", "mirror client"), 0, own_end,
             {"STAND_IN_CLOSED_FIRST_SECONDS": "1"}),
            ("the controller killed", lambda terminal: self.killed("Pelko_Controller", "mirror client"), 137,
             "The controller program has ended.\nrun-unit: controller ended (status 137); its log: "),
            ("the terminal panel killed", lambda terminal: os.kill(self.helper_pid(), signal.SIGKILL), 137,
             "run-unit: the terminal panel ended (status 137)"),
        ]
        for name, how, status, last, *settings in cases:
            with self.subTest(case=name):
                terminal = self.terminal(re.sub(r"\W", "", name)[:30], settings=settings[0] if settings else None)
                # The start-up lines come before the panel runs, but may not
                # have been read from the terminal yet.
                hint = 'connect admin "<password>"'
                self.assertTrue(rig.within(MOMENT_SECONDS, lambda: hint in terminal.text() or not terminal.read(0.05),
                                           0), terminal.text()[-3000:])
                self.assertNotIn('connect admin ""', terminal.text())
                self.assertIn(hint, terminal.text())
                how(terminal)
                self.assertEqual(status, terminal.wait(MOMENT_SECONDS), terminal.text()[-3000:])
                self.assertIn(last, terminal.text())
                self.assertRegex(terminal.text(), r"%s.*\nLogs of this run: " % re.escape(last.split("\n")[-1]))
                if "controller" not in name:
                    self.assertNotIn("The controller program has ended.", terminal.text())
                self.assertNothingLeft()

    def end_by_itself(self, program, after):
        """Ends a stand-in as it would end by itself, with status 0, once its
        log holds AFTER (the terminal panel has its mirror, say)."""
        self.assertTrue(rig.within(MOMENT_SECONDS, lambda: after in self.log(program.split("_")[-1].lower())))
        pid = stand_ins.program_pid(self.flash, program)
        self.assertTrue(rig.within(MOMENT_SECONDS, lambda: rig.catches(pid, signal.SIGUSR1)))
        os.kill(pid, signal.SIGUSR1)

    def killed(self, program, after):
        """Kills a stand-in once its log holds AFTER."""
        self.assertTrue(rig.within(MOMENT_SECONDS, lambda: after in self.log(program.split("_")[-1].lower())))
        os.kill(stand_ins.program_pid(self.flash, program), signal.SIGKILL)

    def helper_pid(self):
        return next(int(line.split(" ", 1)[0]) for line in rig.unit_processes(self.flash) if "unit-terminal.py" in line)

    def test_a_closed_output_or_one_whose_reader_went_away_leaves_the_unit_running(self):
        # Headless with standard output closed: what the run says goes
        # nowhere, the keys still count.
        errors = os.path.join(self.work, "closed.err")
        flash = os.path.join(self.work, "closed.flash")
        with open(errors, "wb") as err:
            process = subprocess.Popen(["bash", "-c", 'exec bash "$@" >&-', "bash", rig.SCRIPT, "--headless",
                                        "--build", self.build, "--flash", flash, "--ports", str(rig.free_base()),
                                        "nodsp"], stdin=subprocess.PIPE, stderr=err, env=rig.clean_environment(),
                                       start_new_session=True)
        self.runs.append(process)
        self.assertTrue(rig.within(MOMENT_SECONDS * 4, lambda: any(" tail " in line for line in
                                                                   rig.unit_processes(flash))))
        process.stdin.write(b"Store\nquit\n")
        process.stdin.flush()
        self.assertEqual(0, self.wait(process, MOMENT_SECONDS * 4, "quit"))
        self.assertTrue(self.carried_out("Store"))
        with open(errors, errors="replace") as f:
            self.assertEqual("", f.read())
        self.assertNothingLeft(flash)
        # The terminal mode with standard output closed, or piped into a
        # reader that takes one line (head -1) and goes: drawn to nothing,
        # the keys typed still count, quit ends the run.
        cases = [
            ("closed", 'exec "$@" >&-', ""),
            ("head", '"$@" | head -1; exit "${PIPESTATUS[0]}"',
             "run-unit: the terminal panel's output was closed: it draws nothing more; quit, Ctrl-C or SIGTERM "
             "ends the unit\n"),
        ]
        for name, wrapper, told in cases:
            with self.subTest(output=name):
                terminal = self.terminal("terminal-" + name, wrapper=wrapper)
                if told:
                    self.assertTrue(rig.within(MOMENT_SECONDS, lambda: told in terminal.text() or
                                               not terminal.read(0.05), 0), terminal.text()[-3000:])
                if not told:
                    # What it draws goes to /dev/null, not to whatever file
                    # or socket the panel opened first.
                    self.assertEqual("/dev/null", os.readlink("/proc/%d/fd/1" % self.helper_pid()))
                terminal.type(b"Store\r")
                self.assertTrue(rig.within(MOMENT_SECONDS, lambda: self.carried_out("Store") or
                                           not terminal.read(0.05), 0), terminal.text()[-3000:])
                self.assertIsNone(terminal.wait(0), terminal.text()[-3000:])
                terminal.type(b"quit\r")
                self.assertEqual(0, terminal.wait(MOMENT_SECONDS), terminal.text()[-3000:])
                self.assertIsNone(TRACEBACKS.search(terminal.text()), terminal.text()[-3000:])
                self.assertEqual(1 if told else 0, terminal.text().count("output was closed"))
                self.assertEqual(["Store"], re.findall(r"^carried out: (.*)$", self.log("panel"), re.M))
                self.assertNothingLeft()

    def test_quit_typed_ends_the_run_once_the_panel_has_carried_out_the_lines_before_it(self):
        # Each line takes the stand-in panel half a second; then one that
        # never says it is done: the panel's wait for it ends at its bound.
        terminal = self.terminal("quit-lines", settings={"STAND_IN_LINE_SECONDS": "0.5"})
        terminal.type(b"Store\rRecall\rquit\r")
        self.assertEqual(0, terminal.wait(MOMENT_SECONDS), terminal.text()[-3000:])
        self.assertEqual(["Store", "Recall"], re.findall(r"^carried out: (.*)$", self.log("panel"), re.M))
        terminal = self.terminal("quit-kept", settings={"STAND_IN_KEEP_CLIENTS": "1"})
        terminal.type(b"Store\rquit\r")
        asked = time.monotonic()
        self.assertEqual(0, terminal.wait(LINES_SECONDS + 60), terminal.text()[-3000:])
        self.assertGreaterEqual(time.monotonic() - asked, LINES_SECONDS - 1)
        self.assertNothingLeft()

    def test_the_terminal_mode_without_a_terminal_is_refused_at_once(self):
        flash = os.path.join(self.work, "no-terminal.flash")
        run = subprocess.run(["bash", rig.SCRIPT, "--build", self.build, "--flash", flash, "--ports",
                              str(rig.free_base()), "nodsp"], stdin=subprocess.DEVNULL, capture_output=True,
                             text=True, timeout=60, env=rig.clean_environment())
        self.assertEqual(2, run.returncode, run.stdout + run.stderr)
        self.assertEqual("run-unit: the terminal panel needs a terminal, and standard input is none: use "
                         "--headless\nSee: bash tools/run-unit.sh --help\n", run.stderr)
        self.assertEqual("", run.stdout)
        self.assertFalse(os.path.exists(flash), "the flash root was laid")
        self.assertFalse(os.path.exists(os.path.join(self.build, "unit-logs")), "a log folder was made")

    def test_a_hang_up_ends_the_run_at_once_with_no_traceback(self):
        # The terminal panel drawing, and still connecting to a panel whose
        # key-line port never answers; standard error in a file, as the
        # terminal is gone.
        for name, settings in (("drawing", {}), ("connecting", {"STAND_IN_PANEL": "deaf"})):
            with self.subTest(panel=name):
                errors = os.path.join(self.work, "hang-up-%s.err" % name)

                def child():
                    os.dup2(os.open(errors, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 2)
                terminal = self.terminal("hang-up-" + name, settings=settings, child=child)
                terminal.read(1)
                asked = time.monotonic()
                terminal.hang_up()
                self.assertEqual(129, terminal.wait(MOMENT_SECONDS), "still running %.0f s after the hang-up"
                                 % (time.monotonic() - asked))
                with open(errors, errors="replace") as f:
                    self.assertIsNone(TRACEBACKS.search(f.read()))
                self.assertNothingLeft()

    def test_a_run_in_the_background_runs_on_and_ends_after_fg(self):
        cases = [("terminal", "quit"), ("terminal", "Ctrl-C"), ("headless", "quit"), ("headless", "Ctrl-C")]
        for mode, end in cases:
            with self.subTest(mode=mode, end=end):
                shell = Shell(rig.clean_environment())
                try:
                    self.background_run(shell, mode == "headless", end)
                finally:
                    shell.close()
                self.assertNothingLeft()

    def background_run(self, shell, headless, end):
        self.flash = os.path.join(self.work, "background-%d.flash" % len(self.runs))
        command = "bash %s --build %s --flash %s --ports %d%s nodsp &\n" % (
            rig.SCRIPT, self.build, self.flash, rig.free_base(), " --headless" if headless else "")
        started = shell.type(command)
        job = int(shell.expect(r"^\[1\] (\d+)$", started).group(1))
        watch = "tail" if headless else "unit-terminal.py"
        self.assertTrue(rig.within(MOMENT_SECONDS * 4, lambda: any(watch in line for line in
                                                                   rig.unit_processes(self.flash))),
                        shell.text()[-3000:])
        # Keys typed while the shell runs a command in the foreground that
        # does not read them: the run sees them waiting and cannot read
        # them; nothing of it stops.
        mark = shell.type("sleep 2; echo slept\n")
        shell.read(0.5)
        shell.type("Recall\n")
        states = []
        deadline = time.monotonic() + 2.5
        while time.monotonic() < deadline:
            states += [state for _, state in job_members(job)]
            shell.read(0.05)
        shell.expect("^slept$", mark)
        self.assertNotIn("T", states, "stopped in the background\n" + shell.text()[-3000:])
        # Nothing drawn over the shell's lines meanwhile.
        self.assertNotIn("keys> ", shell.text()[started:], shell.text()[-3000:])
        shell.expect(r"^\[1\]\+ +Running ", shell.type("jobs\n"))
        shell.type("fg\n")
        self.assertTrue(rig.within(MOMENT_SECONDS, lambda: shell.foreground() == job or shell.read(0.05)),
                        shell.text()[-3000:])
        asked = time.monotonic()
        if end == "quit":
            shell.type("quit\n")
        else:
            os.write(shell.fd, b"\x03")
        mark = len(shell.text())
        self.assertTrue(rig.within(MOMENT_SECONDS, lambda: shell.foreground() == shell.pid or shell.read(0.05)),
                        "still running %.0f s after %s\n%s" % (time.monotonic() - asked, end, shell.text()[-3000:]))
        status = shell.expect(r"^status=(\d+)$", shell.type("echo status=$?\n")).group(1)
        self.assertEqual("0", status, shell.text()[mark:])
        self.assertIsNone(TRACEBACKS.search(shell.text()), shell.text()[-3000:])


if __name__ == "__main__":
    rig.main(__doc__)
