#!/usr/bin/env python3
"""The whole unit on the host, as tools/run-unit.sh runs it (that script
starts this one with SIGINT blocked; "bash tools/run-unit.sh --help" tells
the options).

This process owns the run's signals (SIGNALS below: what the run does with
each, and what each of its children starts with) and every process the run
starts. Each child gets a process descriptor right after its start
(os.pidfd_open); the run signals a child through it, and learns its end from
it (os.waitid with WNOWAIT, which leaves the child unreaped), so no process
id is ever signalled after its process was reaped. A program leads a process
group of its own (its own children end with it), and a process descriptor
cannot signal a group: the run keeps such a leader unreaped, its id and so
its group's id its own, until it has signalled the group; only then it reaps
it. This process is the reaper of what it starts (PR_SET_CHILD_SUBREAPER): a
process whose parent ended becomes its child, which the end of the run then
reaches by a descriptor of its own too. Every child starts with SIGKILL as
its parent-death signal: whatever ends this process, SIGKILL included, ends
its children, and they let the run's locks go.

Everything waits in one place (Run.pump): a selector on the children's
descriptors, on the pipe that signal.set_wakeup_fd writes each signal to and,
headless, on standard input, the key-line port and the login watch. Every
wait there has its bound and its reasons to end: a signal, a child's end, a
line, the time."""
import ctypes
import errno
import fcntl
import glob
import os
import re
import selectors
import signal
import socket
import sys
import time
import traceback

TOP = os.path.abspath(os.path.join(os.path.dirname(sys.argv[0]), ".."))

USAGE = """\
Usage: bash tools/run-unit.sh [OPTION]... [nodsp | nodspload | spi1]

Builds the model program, the controller program and the panel simulator
(in build-model/), lays the flash root (build-model/flash) and runs the
whole unit with this terminal as its front panel: the LCD, the LEDs and the
meters are drawn here, and key lines typed here go to the panel. The model
argument: nodsp (parameters stay in the model, nothing is compiled into the
simulated DSP), nodspload (the DSP keeps the image it runs), spi1.

Options:
  --ports BASE   the unit's ports, moved together: model console BASE (TCP
                 and UDP), dspcmd console BASE+2, LCD mirror BASE+4, view
                 server BASE+6, key lines BASE+8. Without it: 19272, 19274,
                 19276, 1212 and 19278.
  --hold KEY     holds KEY from power-up (repeatable), e.g. --hold Store
  --tcp          links the controller to the model over TCP with the login
                 in the flash root's controller/ModelLogin (user on the first
                 line, password on the second; without it "admin" and an
                 empty password) instead of the shared-memory channel
  --build DIR    runs the programs of the build folder DIR as they are
                 (nothing is configured or built); the flash root is DIR/flash
  --flash DIR    the flash root (laid from Firmware/Model/flash if absent)
  --headless     no terminal panel: key lines come from standard input or
                 the key-line port, frames go to the LCD mirror only
  --help         prints this text

Key lines: "press KEY" (held until "release KEY"), "release KEY",
"hold KEY SECONDS", "turn STEPS" (the encoder; negative turns left),
"amp OUTPUT DB" (turns the knob of the amplifier behind an output, named
as on its mute key, by DB: "amp HighL +6" when a level page asks for it;
the knobs are kept in FLASH.amp-knobs, beside the flash root), and the
short forms: a key name alone taps the key ("hold KEY 0.2"), a number alone
turns the encoder. Every way in takes the same lines. "quit" ends the unit,
typed in the terminal panel or, with --headless, on standard input (the
key-line port takes key lines only), once the panel has carried out the
lines before it.
"""

# The panel's keys as the panel simulator names them (the run-unit test
# checks that the two agree), so that --hold is checked before anything starts.
PANEL_KEYS = ["Select", "Back", "Wizard", "Recall", "Store", "Utility", "GEQ", "XOVER", "PEQ", "Fenrix",
              "Compressor", "Delay", "Subharmonic", "Limiter", "RTA",
              "MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR"]

# SIGNALS: every signal, what the run does with it and what each kind of
# child starts with, in one place. The kinds of child: a program (the unit's
# three, and the login watch), each in a session of its own, so that no
# signal of the terminal reaches it; the terminal panel, in this process's
# process group (the terminal's foreground one), which reads the terminal;
# a whole step (the flash root's laying, the interface's choice), in this
# process's group, which nothing cuts short (the run ends once it has
# ended); a build step, in this process's group when this process leads one
# (a shell's job: it takes Ctrl-C as its own and may ask on the terminal),
# else in a group of its own.
#
#   signal   the run                                  program  terminal  whole step  build step
#   SIGINT   ends it in order, status 0 (Ctrl-C)      default  ignored   ignored     default
#   SIGQUIT  ends it in order, status 131 (Ctrl-\)    default  ignored   ignored     default
#   SIGTERM  ends it in order, status 143             default  default   default     default
#   SIGHUP   ends it in order, status 129             default  default   default     default
#   SIGTTIN  ignored                                  default  ignored   default     default
#   SIGTTOU  ignored                                  default  ignored   default     default
#   SIGPIPE  ignored (Python's)                       default  default   default     default
#   SIGXFSZ  ignored (Python's)                       default  default   default     default
#   others   their default                            default  default   default     default
#
# Only the first of the ending signals counts: its status is the run's, and
# later ones change nothing (while the run ends they are ignored). With
# SIGTTIN and SIGTTOU ignored a read of the terminal in the background fails
# (EIO) rather than stopping the process, and is tried again later (after
# fg it succeeds); a write goes through. Ctrl-Z (SIGTSTP) stops the
# terminal's foreground group, this process and the terminal panel, and fg
# continues them; the programs run on. SIGCHLD stays at its default: the
# children's ends come through their descriptors. Every other signal that
# ends this process, SIGKILL too, ends every child with it: their
# parent-death signal, PARENT_DEATH_SIGNAL, which the kernel sends when the
# thread that started them ends, this process's only one. No child starts
# with a signal blocked, and a child's own children start as it makes them.
ENDS = {signal.SIGINT: 0, signal.SIGQUIT: 131, signal.SIGTERM: 143, signal.SIGHUP: 129}
ENDS_NAMED = {signal.SIGINT: "Ctrl-C", signal.SIGQUIT: "Ctrl-\\ (SIGQUIT)", signal.SIGTERM: "SIGTERM",
              signal.SIGHUP: "SIGHUP"}
RUN_IGNORES = (signal.SIGTTIN, signal.SIGTTOU, signal.SIGPIPE, signal.SIGXFSZ)
CHILD_IGNORES = {
    "program": (),
    "terminal": (signal.SIGINT, signal.SIGQUIT, signal.SIGTTIN, signal.SIGTTOU),
    "whole step": (signal.SIGINT, signal.SIGQUIT),
    "build step": (),
}
PARENT_DEATH_SIGNAL = signal.SIGKILL

LIBC = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36

# How long each step of the end may take once asked (SIGTERM), in seconds:
# the model writes the settings it has not saved yet and closes its
# consoles, the controller saves the utility menu's settings. What still
# runs then is killed. The build's steps, once the run is asked to end, get
# the same.
END_SECONDS = 30.0
# How long a killed process may take to go (a process in the kernel, a
# core dump being written) before the run ends without reaping it.
KILL_SECONDS = 30.0
# How long the model program may take to greet on its console, and the
# panel simulator to serve key lines, before the run gives up on it.
MODEL_START_SECONDS = 60.0
PANEL_START_SECONDS = 30.0
# How long a panel simulator whose key-line port refuses the run, once it
# served key lines, may take to end before the run gives up on it.
PORT_GONE_SECONDS = 5.0
# How long the panel may take to carry out the key lines that came before
# "quit" (a hold lasts its time, a line before the first screen waits for
# it) before the run ends without the rest.
LINES_SECONDS = 30.0
# How long the terminal panel may take to see the controller's end (its
# mirror closing) and say so, before the run asks it to end; and the
# controller to end once the panel has seen its mirror close.
TERMINAL_SECONDS = 5.0
# The status the terminal panel ends with once the controller's mirror has
# closed (tools/unit-terminal.py's MIRROR_CLOSED).
PANEL_SAW_THE_CONTROLLER_END = 3
# How soon a read of the terminal that failed in the background is tried
# again (it succeeds once the run is in the foreground again).
BACKGROUND_RETRY_SECONDS = 0.5

QUIT = re.compile(rb"[ \t]*quit[ \t]*\r?")
# The most key-line bytes kept for a panel that has not taken them yet:
# standard input is not read on until the port has taken some.
PENDING_BYTES = 1 << 16


def say(text, stream=None):
    """Writes a line to standard output (or STREAM): a reader that went away
    does not stop the run's end."""
    stream = stream or sys.stdout
    try:
        stream.write(text + "\n")
        stream.flush()
    except (OSError, ValueError):
        pass


def complain(text):
    say(text, sys.stderr)


def read_later(error, fd):
    """Whether a read of FD that failed with ERROR is to be tried again: a
    terminal that cannot be read in the background (EIO while SIGTTIN is
    ignored; the run may be in the foreground again by the time the error is
    seen, so the error alone decides). A terminal that hung up reads as
    ended."""
    return error.errno == errno.EIO and os.isatty(fd)


class Child:
    """A process the run started (or, as their reaper, took on): its id, its
    process descriptor, whether it leads a process group of its own, and
    once it has ended its status (as a shell gives it: 128 + the signal for
    one a signal ended)."""

    def __init__(self, name, pid, leader):
        self.name, self.pid, self.leader = name, pid, leader
        self.pidfd = os.pidfd_open(pid)
        self.status = None
        self.reaped = False
        self.reported = False

    def ended(self):
        """Whether it has ended; takes its status without reaping it."""
        if self.status is None and not self.reaped:
            info = os.waitid(os.P_PIDFD, self.pidfd, os.WEXITED | os.WNOHANG | os.WNOWAIT)
            if info is not None and info.si_pid != 0:
                code = info.si_status
                self.status = code if info.si_code == os.CLD_EXITED else 128 + code
        return self.status is not None

    def label(self):
        """Its name in the run's words."""
        return {"login-watch": "the login watch", "terminal": "the terminal panel"}.get(self.name, self.name)

    def signal(self, number):
        """Sends the signal to its process group while it leads one and is not
        reaped (the group's id is then its own), else to it alone, through its
        descriptor."""
        if self.reaped:
            return
        if self.leader:
            try:
                os.killpg(self.pid, number)
                return
            except ProcessLookupError:
                pass
        try:
            signal.pidfd_send_signal(self.pidfd, number)
        except ProcessLookupError:
            pass

    def ask_to_end(self):
        """SIGTERM, and SIGCONT after it: one that was stopped (in the
        background, say) takes it too."""
        self.signal(signal.SIGTERM)
        self.signal(signal.SIGCONT)

    def kill(self):
        self.signal(signal.SIGKILL)

    def reap(self):
        """Reaps it once it has ended; from then on its id is free."""
        if not self.reaped and self.ended():
            os.waitid(os.P_PIDFD, self.pidfd, os.WEXITED)
            self.reaped = True
            os.close(self.pidfd)


def children_of(pid):
    """The ids of the processes whose parent is PID, from /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except (OSError, IndexError):
                continue
            if len(fields) > 1 and fields[1] == str(pid):
                found.append(int(entry))
    return found


def command_name(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return "?"


class Stopped(Exception):
    """Unwinds the run to its end (Run.finish) with a status."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


class Run:
    def __init__(self):
        self.stop = None
        self.stop_signal = None
        self.selector = selectors.DefaultSelector()
        self.wake_read, self.wake_write = os.pipe2(os.O_NONBLOCK | os.O_CLOEXEC)
        self.selector.register(self.wake_read, selectors.EVENT_READ, "signal")
        signal.set_wakeup_fd(self.wake_write, warn_on_full_buffer=False)
        for number in ENDS:
            signal.signal(number, self.signalled)
        for number in RUN_IGNORES:
            signal.signal(number, signal.SIG_IGN)
        # tools/run-unit.sh starts this process with SIGINT blocked: a Ctrl-C
        # that came before the handler was in place is taken now.
        signal.pthread_sigmask(signal.SIG_UNBLOCK, set(ENDS))
        # A process whose parent ended becomes this one's child (where the
        # kernel allows it; else it goes to the system's reaper as before).
        LIBC.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.pid = os.getpid()
        self.children = []  # every child, in the order started
        self.programs = []  # the unit's programs: model, panel, controller
        self.helpers = []  # the run's own helpers
        self.strays = []  # processes taken on as their reaper
        self.logs = None
        self.prefix = None
        self.ending = False
        # Whether the unit runs (said so); once it does, the first program's
        # end that the run did not ask for, by a signal or with a status
        # other than 0, is the run's status (failure).
        self.running = False
        self.failure = None
        # While the terminal panel draws: the descriptor its notice line
        # reads, and the lines told there, said again once it has ended.
        self.notices = None
        self.told = []
        # The children whose end a wait has seen, for the start-up or the
        # loop to take (Unit.take_ends).
        self.ends = []

    # Signals, children, waits.

    def signalled(self, number, frame):
        if self.stop is None:
            self.stop, self.stop_signal = ENDS[number], number

    def stop_point(self):
        if self.stop is not None:
            raise Stopped(self.stop)

    def tell(self, line):
        """A line for the user, on standard error; while the terminal panel
        draws (which would draw over it) on its notice line at once, and on
        standard error once it has ended."""
        if self.notices is None:
            complain(line)
            return
        self.told.append(line)
        try:
            os.write(self.notices, (line + "\n").encode(errors="replace"))
        except OSError:
            pass  # the panel reads no more: said once it has ended

    def stop_telling(self):
        """The terminal panel has ended: the lines told on its notice line
        said on standard error."""
        if self.notices is not None:
            os.close(self.notices)
            self.notices = None
        for line in self.told:
            complain(line)
        self.told = []

    def spawn(self, name, argv, kind, stdin=None, stdout=None, stderr=None, session=False, group=False,
              helper=False, environment=None, keep=()):
        """Starts ARGV as the child NAME, a child of KIND (SIGNALS: the
        signals it ignores; every other at its default, none blocked, its
        parent-death signal PARENT_DEATH_SIGNAL), its standard streams the
        descriptors given, else this process's, and the descriptors KEEP
        open in it; in a session and process group of its own when SESSION,
        in a process group of its own when GROUP. Signals are blocked in
        this process across the fork (their handlers run once it is done),
        so that none runs a handler of this process in the child; and none
        starts once the run is asked to end (a signal that came before the
        block has been handled by then)."""
        blocked = signal.pthread_sigmask(signal.SIG_BLOCK, set(ENDS))
        try:
            self.stop_point()
            pid = os.fork()
            if pid == 0:
                self.exec_child(self.pid, argv, kind, stdin, stdout, stderr, session, group, environment, keep)
            try:
                child = Child(name, pid, session or group)
            except BaseException:
                # Not reaped yet, so the id is still the child's.
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
                raise
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
        self.children.append(child)
        (self.helpers if helper else self.programs).append(child)
        self.selector.register(child.pidfd, selectors.EVENT_READ, child)
        return child

    @staticmethod
    def exec_child(parent, argv, kind, stdin, stdout, stderr, session, group, environment, keep):
        try:
            signal.set_wakeup_fd(-1)
            for number, fd in ((0, stdin), (1, stdout), (2, stderr)):
                if fd is not None:
                    os.dup2(fd, number)
            for fd in keep:
                os.set_inheritable(fd, True)
            if session:
                os.setsid()
            elif group:
                os.setpgid(0, 0)
            # Set before the check: a parent that ended before it would
            # never send it.
            if LIBC.prctl(PR_SET_PDEATHSIG, PARENT_DEATH_SIGNAL, 0, 0, 0) != 0:
                raise OSError(ctypes.get_errno(), "its parent-death signal cannot be set")
            if os.getppid() != parent:
                os._exit(127)  # the run has ended already
            ignored = CHILD_IGNORES[kind]
            for number in signal.valid_signals():
                if number not in (signal.SIGKILL, signal.SIGSTOP):
                    try:
                        signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
                    except (OSError, ValueError):
                        pass  # one the C library keeps for itself
            signal.pthread_sigmask(signal.SIG_SETMASK, set())
            os.execvpe(argv[0], argv, os.environ if environment is None else environment)
        except BaseException as e:
            try:
                os.write(2, ("run-unit: cannot run %s: %s\n" % (argv[0], e)).encode())
            finally:
                os._exit(127)

    def pump(self, seconds, watch=()):
        """Waits up to SECONDS (None: until an event) for a signal, a child's
        end or one of the descriptors WATCH (selector keys' data) to be
        ready; returns the ready ones of WATCH. A child's end is noted
        (Child.status), its descriptor left out of later waits."""
        ready = []
        for key, events in self.selector.select(None if seconds is None else max(0.0, seconds)):
            if key.data == "signal":
                try:
                    while os.read(self.wake_read, 512):
                        pass
                except BlockingIOError:
                    pass
            elif isinstance(key.data, Child):
                child = key.data
                self.selector.unregister(child.pidfd)
                if child.ended():
                    self.ends.append(child)
            elif key.data in watch:
                ready.append((key.data, events))
        return ready

    def wait_until(self, seconds, done, watch=()):
        """Waits until DONE() holds, a signal came or SECONDS (None: no bound)
        have passed; whether DONE() holds."""
        deadline = None if seconds is None else time.monotonic() + seconds
        while not done():
            left = None if deadline is None else deadline - time.monotonic()
            if (left is not None and left <= 0) or (self.stop is not None and not self.ending):
                break
            self.pump(left, watch)
        return done()

    def wait_for(self, seconds, tag):
        """Waits until the selector key TAG is ready, a signal came or SECONDS
        have passed; the ready events, or 0."""
        deadline = time.monotonic() + seconds
        while self.stop is None:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            for what, events in self.pump(left, (tag,)):
                return events
        return 0

    def pause(self, seconds):
        """Sleeps for SECONDS, or until a signal."""
        self.wait_until(seconds, lambda: False)

    def reap(self, child):
        """Reaps an ended child, its descriptor out of the waits first."""
        try:
            self.selector.unregister(child.pidfd)
        except (KeyError, ValueError):
            pass
        child.reap()

    def take_early_end(self, child):
        """A group leader that ended before the end of the run: its group is
        asked to end (what is left of it: the leader's own children), then
        the leader is reaped, so that its id goes back to the system while
        the run goes on."""
        if child.leader and not self.ending:
            child.signal(signal.SIGTERM)
            child.signal(signal.SIGCONT)
        self.reap(child)

    def adopt(self):
        """The processes that became this process's children as their parent
        ended, taken on (each a Child, watched): the new ones."""
        known = {child.pid for child in self.children + self.strays if not child.reaped}
        found = []
        for pid in children_of(self.pid):
            if pid not in known:
                try:
                    stray = Child("process %d (%s)" % (pid, command_name(pid)), pid, False)
                except OSError:
                    continue
                self.strays.append(stray)
                self.selector.register(stray.pidfd, selectors.EVENT_READ, stray)
                found.append(stray)
        return found

    def end_strays(self, already=()):
        """Ends what of the run's processes has become this process's
        children (its reaper) and still runs, and reaps them: asked to end,
        given END_SECONDS, then killed. A stray's own children become this
        process's as it ends, and go the same way. ALREADY: strays that are
        asked already."""
        asked = list(already)
        killing = False
        deadline = time.monotonic() + END_SECONDS
        while True:
            for stray in self.adopt():
                if killing:
                    stray.kill()
                else:
                    stray.ask_to_end()
                asked.append(stray)
            live = [stray for stray in asked if not stray.ended()]
            if not live:
                break
            left = deadline - time.monotonic()
            if left <= 0:
                if killing:
                    for stray in live:
                        complain("run-unit: %s has not gone %d s after SIGKILL" % (stray.name, KILL_SECONDS))
                    break
                for stray in live:
                    complain("run-unit: %s did not end within %d s of SIGTERM: killed (SIGKILL)" % (
                        stray.name, END_SECONDS))
                    stray.kill()
                killing, deadline = True, time.monotonic() + KILL_SECONDS
                continue
            # A stray's end wakes this (its descriptor); one taken on
            # without one is found at the bound.
            self.pump(left)
        for stray in asked:
            self.reap(stray)
        self.ends = [child for child in self.ends if child not in asked]

    def step(self, name, argv, cut=False, stdout=None):
        """Runs ARGV to its end and returns its status. A whole step (the
        laying of the flash root) ignores Ctrl-C and reads /dev/null, so that
        a signal never cuts it short; the run ends once it has ended (a KILL
        after END_SECONDS). A step that is CUT (the build) reads this
        process's input and takes Ctrl-C from the terminal as its own: it
        runs in this process's process group when this process leads it (a
        shell's job: the terminal's foreground while it runs), else in a group
        of its own unless it may ask on the terminal. Once the run is asked
        to end, the build's processes are (end_build)."""
        own_group = cut and os.getpgrp() != os.getpid() and not os.isatty(0)
        with open(os.devnull, "rb") as devnull:
            child = self.spawn(name, argv, "build step" if cut else "whole step",
                               stdin=None if cut else devnull.fileno(), stdout=stdout, helper=True,
                               group=own_group)
        self.wait_until(None, child.ended)
        strays = []
        if not child.ended():
            # A signal came: the run ends once the step has.
            self.ending = True
            try:
                if cut:
                    strays = self.end_build(name, child)
                elif not self.wait_until(END_SECONDS, child.ended):
                    complain("run-unit: %s did not end within %d s: killed" % (name, END_SECONDS))
                    child.kill()
                    self.wait_until(KILL_SECONDS, child.ended)
            finally:
                self.ending = False
        if child.leader:
            child.signal(signal.SIGKILL)  # what is left of its group
        self.reap(child)
        self.helpers.remove(child)
        if strays:
            self.ending = True
            try:
                self.end_strays(strays)
            finally:
                self.ending = False
        self.stop_point()
        return child.status

    def end_build(self, name, child):
        """The run is asked to end while the build runs: the build's
        processes, its group (this process's when it runs there, which then
        holds only this process and the build), asked to end (SIGTERM and
        SIGCONT; this process notes the SIGTERM as one more signal), given
        END_SECONDS, then killed. A build process whose parent ended is this
        process's child by then (its reaper), and so within reach, also in
        this process's group: those are returned, asked already."""
        if child.leader:
            child.ask_to_end()
        else:
            os.killpg(0, signal.SIGTERM)
            os.killpg(0, signal.SIGCONT)
        strays = []

        def ended():
            strays.extend(self.adopt())
            return child.ended() and all(stray.ended() for stray in strays)
        if not self.wait_until(END_SECONDS, ended):
            complain("run-unit: %s did not end within %d s: killed" % (name, END_SECONDS))
            child.kill()
            for stray in strays:
                stray.kill()
            self.wait_until(KILL_SECONDS, child.ended)
        return strays

    # The end.

    def end_in_order(self, children):
        """Asks CHILDREN to end (SIGTERM) and waits for them, END_SECONDS at
        most; those still running then are named."""
        for child in children:
            if not child.ended():
                child.ask_to_end()
        self.wait_until(END_SECONDS, lambda: all(child.ended() for child in children))
        return [child for child in children if not child.ended()]

    def finish(self, status):
        """Ends the run: every process it started (the terminal panel first,
        so that it says nothing of the ends that follow; then the
        controller, while its model and its panel still answer it; then the
        rest), what of theirs became this process's, the shared memory; then
        names the log folder and exits. What is left after its time is
        killed. A further signal changes nothing now. The status: a
        program's failure once the unit ran, else the first signal's, else
        STATUS."""
        self.ending = True
        # From here a signal changes nothing: ignored, also while Python
        # shuts down (which would set the handled ones back to their default).
        # Blocked first, so that none comes between two of the changes: one
        # that came before is handled at once, by the handler it came to
        # (else Python, finding it caught while its handler is already
        # SIG_IGN, prints a traceback); one that comes later is discarded.
        signal.pthread_sigmask(signal.SIG_BLOCK, set(ENDS))
        for number in ENDS:
            signal.signal(number, signal.SIG_IGN)
        if self.failure is not None:
            status = self.failure
        elif self.stop is not None:
            status = self.stop
        live = [child for child in self.children if not child.reaped]
        terminal = [child for child in live if child.name == "terminal"]
        controller = [child for child in live if child.name == "controller"]
        rest = [child for child in live if child not in terminal + controller]
        left = self.end_in_order(terminal)
        self.stop_telling()
        left += self.end_in_order(controller) + self.end_in_order(rest)
        for child in left:
            complain("run-unit: %s did not end within %d s of SIGTERM: killed (SIGKILL)" % (child.label(),
                                                                                            END_SECONDS))
        # And the groups of leaders that ended in order: whatever of their
        # children stayed.
        for child in live:
            child.signal(signal.SIGKILL)
        if not self.wait_until(KILL_SECONDS, lambda: all(child.ended() for child in live)):
            for child in live:
                if not child.ended():
                    complain("run-unit: %s (process %d) has not gone %d s after SIGKILL" % (
                        child.label(), child.pid, KILL_SECONDS))
        for child in live:
            self.reap(child)
        self.end_strays()
        if self.prefix:
            for path in glob.glob("/dev/shm/" + glob.escape(self.prefix) + "*") + glob.glob(
                    "/dev/shm/sem." + glob.escape(self.prefix) + "*"):
                try:
                    os.remove(path)
                except OSError:
                    pass
        if self.running and self.stop_signal is not None:
            say("The unit was ended by %s." % ENDS_NAMED[self.stop_signal])
        if self.logs:
            try:
                os.rmdir(self.logs)  # nothing in it: nothing started
            except OSError:
                say("Logs of this run: " + self.logs)
        for stream in (sys.stdout, sys.stderr):
            try:
                stream.flush()
            except (OSError, ValueError):
                pass
        os._exit(status)


def usage_error(text):
    complain("run-unit: " + text)
    complain("See: bash tools/run-unit.sh --help")
    sys.exit(2)


class Options:
    """The command line. Relative folders are taken from the folder the
    user stands in (the run then works from the repository's top)."""

    def __init__(self, arguments):
        self.holds, self.tcp, self.headless = [], False, False
        base = build = flash = None
        self.model_args = []
        while arguments:
            argument = arguments[0]
            if argument in ("--help", "-h"):
                sys.stdout.write(USAGE)
                sys.exit(0)
            if argument in ("--hold", "--ports", "--build", "--flash"):
                if len(arguments) < 2 or not arguments[1] or arguments[1].startswith("--"):
                    usage_error(argument + " needs a value")
                value = arguments[1]
                if argument == "--hold":
                    self.holds.append(value)
                elif argument == "--ports":
                    base = value
                elif argument == "--build":
                    build = value
                else:
                    flash = value
                arguments = arguments[2:]
            elif argument == "--tcp":
                self.tcp, arguments = True, arguments[1:]
            elif argument == "--headless":
                self.headless, arguments = True, arguments[1:]
            elif argument in ("nodsp", "nodspload", "spi1"):
                if self.model_args:
                    usage_error("one model argument at most")
                self.model_args, arguments = [argument], arguments[1:]
            else:
                usage_error("unknown argument: " + argument)
        for key in self.holds:
            if key not in PANEL_KEYS:
                usage_error("--hold %s: no such key (the keys: %s)" % (key, " ".join(PANEL_KEYS)))
        # Select and Back held from power-up: the technician mode, which ends
        # the model program as it starts.
        self.technician = "Select" in self.holds and "Back" in self.holds
        if base is not None:
            # The highest base whose key-line port, BASE+8, is a port.
            if not re.fullmatch(r"[0-9]+", base) or not 1 <= int(base) <= 65527:
                usage_error("--ports takes a port from 1 to 65527: " + base)
            b = int(base)
            self.ports = [b, b + 2, b + 4, b + 6, b + 8]
        else:
            self.ports = [19272, 19274, 19276, 1212, 19278]
        self.console_port, self.dspcmd_port, self.mirror_port, self.view_port, self.key_port = self.ports
        self.port_names = ["model console", "dspcmd console", "LCD mirror", "view server", "key lines"]
        if build is not None:
            if not os.path.isdir(build):
                usage_error("no build folder " + build)
            self.build, self.build_here = os.path.abspath(build), False
        else:
            self.build, self.build_here = os.path.join(TOP, "build-model"), True
        self.flash = os.path.abspath(flash if flash is not None else os.path.join(self.build, "flash"))
        self.model = os.path.join(self.build, "Firmware/Model/Pelko_Model")
        self.controller = os.path.join(self.build, "Firmware/Controller/Pelko_Controller")
        self.panel_simulator = os.path.join(self.build, "Platform/panel_simulator")
        # The terminal panel reads its key lines from the terminal: without
        # one on standard input it would end at its first read.
        if not self.headless and not os.isatty(0):
            usage_error("the terminal panel needs a terminal, and standard input is none: use --headless")


def port_in_use(port, udp):
    """Whether something listens on the TCP port, or holds the UDP port."""
    tables = ("/proc/net/udp", "/proc/net/udp6") if udp else ("/proc/net/tcp", "/proc/net/tcp6")
    hex_port = "%04X" % port
    for table in tables:
        try:
            with open(table) as f:
                lines = f.readlines()[1:]
        except OSError:
            continue
        for line in lines:
            fields = line.split()
            if len(fields) > 3 and fields[1].split(":")[-1] == hex_port and (udp or fields[3] == "0A"):
                return True
    return False


class Unit:
    def __init__(self, run, options):
        self.run, self.o = run, options
        self.locks = []

    def fail(self, status, *lines):
        """Ends the run with STATUS, saying LINES; a signal that came first
        ends it as the signal asks, saying nothing."""
        self.run.stop_point()
        for line in lines:
            complain(line)
        raise Stopped(status)

    def refuse_port(self, text):
        self.fail(1, "run-unit: " + text, "End that unit, or move this one's ports with --ports BASE.")

    def check_ports(self):
        o = self.o
        for port, name in zip(o.ports, o.port_names):
            if port_in_use(port, False):
                self.refuse_port("port %d (%s) is in use: another unit runs on these ports?" % (port, name))
        if port_in_use(o.console_port, True):
            self.refuse_port("UDP port %d (model console) is in use: another unit runs on these ports?"
                             % o.console_port)

    def take_lock(self, path):
        """Opens the lock file PATH (made empty when absent; it stays after the
        run) and takes its flock, held for as long as this process and every
        process it starts run (they inherit the descriptor): a program's own
        child that outlives the run holds it too. None when another run holds
        it."""
        try:
            fd = os.open(path, os.O_RDONLY | os.O_CREAT, 0o666)
        except OSError as e:
            self.fail(1, "run-unit: %s: %s" % (path, e.strerror))
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            os.close(fd)
            return None
        os.set_inheritable(fd, True)
        self.locks.append(fd)
        return fd

    def take_locks(self):
        """The locks first, so that two runs started together cannot both pass
        the port check; nothing is written before them but empty lock files."""
        o = self.o
        folder = os.environ.get("TMPDIR") or "/tmp"
        for port, name in zip(o.ports, o.port_names):
            lock = os.path.join(folder, "pelko-unit-port-%d.lock" % port)
            if self.take_lock(lock) is None:
                self.refuse_port("another unit holds port %d (%s): the lock %s is taken." % (port, name, lock))
        self.check_ports()
        # The flash root's lock, beside the root (which stays untouched), as
        # tools/unit-flash.sh's lock_flash_root takes it for run-model.sh.
        lock = o.flash + ".lock"
        try:
            os.makedirs(os.path.dirname(o.flash) or "/", exist_ok=True)
        except OSError as e:
            self.fail(1, "run-unit: %s: %s" % (os.path.dirname(o.flash), e.strerror))
        if self.take_lock(lock) is None:
            self.fail(1, "run-unit: another unit runs on the flash root %s (it holds the lock %s)." % (o.flash, lock),
                      "End that unit first, or give this one a flash root of its own.")
        self.run.prefix = "pelko-unit-%d-" % o.console_port

    def make_log_folder(self):
        """mkdir (not -p) claims the folder: units started in the same second
        on one build folder each get their own. It tries the next name only
        while the one it tried is taken; any other failure ends the run. A
        folder that holds nothing at the end (no program started) is
        removed then (Run.finish)."""
        parent = os.path.join(self.o.build, "unit-logs")
        try:
            os.makedirs(parent, exist_ok=True)
        except OSError as e:
            self.fail(1, "run-unit: cannot make %s: %s" % (parent, e.strerror))
        n = 0
        while True:
            self.run.stop_point()
            folder = os.path.join(parent, time.strftime("%Y%m%d-%H%M%S"))
            if n:
                folder += ".%d" % n
            try:
                os.mkdir(folder)
                break
            except OSError:
                if not os.path.lexists(folder):
                    self.fail(1, "run-unit: cannot make " + folder)
            n += 1
        self.run.logs = folder

    def bash(self, name, script, *arguments, **options):
        """A step running one of the bash helpers the run shares with
        tools/run-model.sh (sourced from the repository's top folder)."""
        return self.run.step(name, ["bash", "-c", script, name] + list(arguments), **options)

    def build_programs(self):
        o = self.o
        jobs = os.environ.get("PELKO_BUILD_JOBS") or str(len(os.sched_getaffinity(0)))
        for argv in (["bash", "tools/install-deps.sh"],
                     ["cmake", "-S", ".", "-B", o.build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                      "-DPELKO_TESTS=OFF", "-DPELKO_EXTRAS=ON"],
                     ["cmake", "--build", o.build, "-j", jobs, "--target", "Pelko_Model", "Pelko_Controller",
                      "panel_simulator"]):
            status = self.run.step(argv[0], argv, cut=True)
            if status:
                raise Stopped(status)
        self.check_ports()

    def net_interface(self):
        """The interface whose MAC address SYSTEM INFO shows, unless one is
        given: the PC's own (the unit's emac0 is missing here)."""
        read, write = os.pipe()
        try:
            self.bash("pick-interface", 'source tools/unit-interface.sh && pick_net_interface "$1" "$2" && '
                      'printf "%s" "$net_interface"', "/proc/net/route", "/sys/class/net", stdout=write)
            os.close(write)
            write = None
            # A name of a few bytes, all written before the step ended.
            os.set_blocking(read, False)
            try:
                return os.read(read, 4096).decode(errors="replace")
            except BlockingIOError:
                return ""
        finally:
            os.close(read)
            if write is not None:
                os.close(write)

    def start(self, name, log, argv, environment=None):
        """Starts a program in a session and process group of its own (so its
        own children end with it), reading /dev/null, its output in LOG."""
        with open(log, "wb") as out, open(os.devnull, "rb") as devnull:
            return self.run.spawn(name, argv, "program", stdin=devnull.fileno(), stdout=out.fileno(),
                                  stderr=out.fileno(), session=True, environment=environment)

    def program(self, name):
        return next(program for program in self.run.programs if program.name == name)

    def report_end(self, child):
        """Says that a program ended by itself (the run asks none to end
        before its own end, Run.finish, which reports none); once the unit
        runs, an end by a signal or with a status other than 0 is the run's
        failure (the first one: its status is the run's)."""
        run = self.run
        if child.name == "model" and self.o.technician and child.status == 0:
            run.tell("run-unit: model ended (status 0), as the technician mode ends it by design; its log: %s"
                     % self.log("model"))
        else:
            run.tell("run-unit: %s ended (status %d); its log: %s" % (child.name, child.status, self.log(child.name)))
        if run.running and child.status != 0 and run.failure is None:
            run.failure = child.status

    def log(self, name):
        return os.path.join(self.run.logs, name + ".log")

    def starting_failed(self, text, log):
        try:
            with open(log, "rb") as f:
                tail = f.read().splitlines(True)[-20:]
        except OSError:
            tail = []
        self.fail(1, "run-unit: %s; the last lines of %s:" % (text, log),
                  *[line.decode(errors="replace").rstrip("\n") for line in tail])

    def started(self, program, seconds, ready, what):
        """What READY(deadline) gives once it is not None, tried every 0.1 s
        for SECONDS at most: the run's signal, the end of PROGRAM (WHAT did
        not start) and the bound end the wait first; None after the bound."""
        deadline = time.monotonic() + seconds
        while True:
            self.run.stop_point()
            self.take_ends()
            if program.ended():
                self.starting_failed(what + " did not start", self.log(program.name))
            found = ready(deadline)
            if found is not None:
                return found
            left = deadline - time.monotonic()
            if left <= 0:
                self.run.stop_point()
                return None
            self.run.pause(min(0.1, left))

    def take_ends(self):
        """The ends that came: a leader's group asked to end and the leader
        reaped (Run.take_early_end); each program's end reported once."""
        ends, self.run.ends = self.run.ends, []
        for child in ends:
            self.run.take_early_end(child)
        for program in self.run.programs:
            if program.ended() and not program.reported:
                program.reported = True
                self.report_end(program)
        return ends

    def connect(self, port, seconds):
        """A connection to the local PORT (not blocking), or None when none came
        within SECONDS or a signal came first."""
        sock = socket.socket()
        sock.setblocking(False)
        try:
            sock.connect(("127.0.0.1", port))
            return sock
        except BlockingIOError:
            pass
        except OSError:
            sock.close()
            return None
        self.run.selector.register(sock, selectors.EVENT_WRITE, "connect")
        try:
            events = self.run.wait_for(seconds, "connect")
        finally:
            self.run.selector.unregister(sock)
        if not events or sock.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) != 0:
            sock.close()
            return None
        return sock

    def greets(self, port, deadline):
        """Whether the model's console answers on PORT with a greeting line
        within 5 s (and before DEADLINE)."""
        sock = self.connect(port, min(5, deadline - time.monotonic()))
        if sock is None:
            return False
        received = b""
        deadline = min(deadline, time.monotonic() + 5)
        self.run.selector.register(sock, selectors.EVENT_READ, "greeting")
        try:
            while b"\n" not in received and self.run.wait_for(deadline - time.monotonic(), "greeting"):
                try:
                    data = sock.recv(4096)
                except BlockingIOError:
                    continue
                except OSError:
                    break
                if not data:
                    break
                received += data
        finally:
            self.run.selector.unregister(sock)
            sock.close()
        return b"\n" in received

    def panel_pty(self, deadline):
        """The panel simulator's pseudo-terminal, once it also serves key
        lines."""
        front = None
        try:
            with open(self.log("panel"), "rb") as f:
                for line in f.read().decode(errors="replace").split("\n"):
                    if line.startswith("Front panel on ") and front is None:
                        front = line[len("Front panel on "):]
                    elif line.startswith("Key lines on"):
                        return front or ""
        except OSError:
            pass
        return None

    def run_unit(self):
        o, run = self.o, self.run
        if not o.build_here:
            for program in (o.model, o.controller, o.panel_simulator):
                if not os.access(program, os.X_OK):
                    complain("run-unit: %s is missing: build it (cmake --build %s --target %s)"
                             % (program, o.build, os.path.basename(program)))
                    raise Stopped(1)
        self.take_locks()
        run.stop_point()
        self.make_log_folder()
        run.stop_point()
        if o.build_here:
            self.build_programs()
        status = self.bash("lay-flash-root", 'source tools/unit-flash.sh && lay_flash_root "$1"', o.flash)
        if status:
            raise Stopped(status)
        if "PELKO_NET_INTERFACE" not in os.environ:
            interface = self.net_interface()
            if interface:
                os.environ["PELKO_NET_INTERFACE"] = interface
        os.environ.update({"PELKO_FLASH_ROOT": o.flash, "PELKO_CONSOLE_PORT": str(o.console_port),
                           "PELKO_DSPCMD_PORT": str(o.dspcmd_port), "PELKO_LCD_MIRROR_PORT": str(o.mirror_port),
                           "PELKO_PANEL_SIM_PORT": str(o.key_port), "PELKO_SHM_PREFIX": run.prefix,
                           # The amplifier knobs the level-assist pages ask to
                           # turn, kept beside the flash root, as amps keep
                           # their knobs between runs.
                           "PELKO_SIM_AMP_KNOBS": o.flash + ".amp-knobs"})

        model = self.start("model", self.log("model"), [o.model] + o.model_args)
        # Ready once its console greets (each try waits 5 s at most for a
        # greeting).
        if not self.started(model, MODEL_START_SECONDS, lambda deadline: self.greets(o.console_port, deadline) or None,
                            "the model program"):
            self.starting_failed("the model's console did not greet on port %d within %d s"
                                 % (o.console_port, MODEL_START_SECONDS), self.log("model"))

        # The keys of --hold are the panel simulator's from its start, all
        # held before the controller first reads the keys.
        holds = [word for key in o.holds for word in ("--hold", key)]
        panel = self.start("panel", self.log("panel"), [o.panel_simulator] + holds)
        pty = self.started(panel, PANEL_START_SECONDS, self.panel_pty, "the panel simulator")
        if pty is None:
            self.starting_failed("the panel simulator did not serve key lines within %d s" % PANEL_START_SECONDS,
                                 self.log("panel"))

        if o.tcp:
            login = os.path.join(o.flash, "controller", "ModelLogin")
            if os.path.isfile(login):
                say("The controller logs in to the model's console over TCP with the login in %s." % login)
            else:
                say('The controller logs in to the model\'s console over TCP as "admin" with an empty password:')
                say("%s (user on the first line, password on the second; mode 0600) is absent." % login)
            model_host = "127.0.0.1"
        else:
            model_host = "JunctraIPC"
        # Over TCP the controller connects to PELKO_CONSOLE_PORT; its
        # ModelPort argument only says that there is a model (0: none).
        environment = dict(os.environ, PELKO_PANEL_SERIAL=pty, PELKO_MODEL_PID=str(model.pid))
        self.start("controller", self.log("controller"),
                   [o.controller, "127.0.0.1", str(o.view_port), model_host, str(o.console_port)], environment)
        run.stop_point()
        say("The unit runs%s; its logs: %s" % (" (%s)" % " ".join(o.model_args) if o.model_args else "", run.logs))
        # The password is the node's, which the panel or the console may
        # have changed: the hint shows none.
        say('  model console   nc 127.0.0.1 %d   (then: connect admin "<password>", empty until one is set)'
            % o.console_port)
        say("  dspcmd console  nc 127.0.0.1 %d" % o.dspcmd_port)
        say("  LCD mirror      127.0.0.1:%d   (1024-byte frames)" % o.mirror_port)
        say("  view server     nc 127.0.0.1 %d" % o.view_port)
        say("  key lines       nc 127.0.0.1 %d" % o.key_port)
        say("  flash root      %s" % o.flash)
        say("  shared memory   names beginning %s" % run.prefix)
        run.running = True
        if o.headless:
            self.headless()
        else:
            self.terminal()

    def terminal(self):
        """The terminal panel reads this terminal: it stays in this process's
        process group, the terminal's foreground one, and ignores Ctrl-C (the
        run's end ends it). The run waits until it ends, the controller ends
        or a signal comes; a program's end is told on the panel's notice line
        at once (through a pipe it reads), and said again once it has
        ended."""
        o, run = self.o, self.run
        read, write = os.pipe2(os.O_CLOEXEC)
        try:
            terminal = run.spawn("terminal", [sys.executable, "tools/unit-terminal.py", str(o.mirror_port),
                                              str(o.key_port), self.log("panel"), self.log("controller"),
                                              str(read)], "terminal", helper=True, keep=(read,))
        finally:
            os.close(read)
        os.set_blocking(write, False)
        run.notices = write
        controller = self.program("controller")
        while True:
            run.stop_point()
            if controller in self.take_ends():
                # The panel sees the controller's mirror close and says so
                # as it ends.
                run.wait_until(TERMINAL_SECONDS, terminal.ended)
                break
            if terminal.ended():
                if terminal.status == PANEL_SAW_THE_CONTROLLER_END:
                    # Its mirror closed as it ended: its end is taken (told,
                    # and a failure counted) once it has come.
                    run.wait_until(TERMINAL_SECONDS, controller.ended)
                    self.take_ends()
                break
            run.pump(None)
        # Quit typed, the end of its input or of the controller's mirror, or
        # the controller's end: the panel's own failure is the run's too.
        if terminal.ended() and terminal.status not in (0, PANEL_SAW_THE_CONTROLLER_END):
            run.tell("run-unit: the terminal panel ended (status %d)" % terminal.status)
            if run.failure is None:
                run.failure = terminal.status
        raise Stopped(0)

    def headless(self):
        """Key lines from standard input go on to the panel's port byte for
        byte, for the panel to take or refuse (and report) each; "quit" ends
        the run once the panel has carried out the lines before it
        (carry_out), the end of the input leaves the unit running. A
        program's end is reported, the controller's ends the run. A port
        that takes no more lines (the panel simulator ended) is reported
        once, and "quit" still ends the run. In the background of a shell
        standard input cannot be read (EIO): it is tried again every
        BACKGROUND_RETRY_SECONDS while input waits, and read as it comes
        once the run is in the foreground again."""
        o, run = self.o, self.run
        say('Headless: key lines on standard input or on port %d, frames on the LCD mirror; "quit" on standard '
            'input, Ctrl-C or SIGTERM ends.' % o.key_port)
        logins = LoginWatch(self, self.log("controller"))
        port = self.connect(o.key_port, 30)
        if port is None:
            # The panel simulator served key lines a moment ago: refused now,
            # it has ended (or is ending) since, and that end is told as any
            # program's; the unit runs on without key lines.
            if not run.wait_until(PORT_GONE_SECONDS, self.program("panel").ended):
                run.stop_point()
                self.fail(1, "run-unit: the key-line port %d cannot be reached" % o.key_port)
            self.take_ends()
            complain('run-unit: the key-line port %d takes no more lines; "quit" still ends the unit' % o.key_port)
        controller = self.program("controller")
        keys = KeyLines()
        pending = b""
        port_open, sent = port is not None, False
        # Standard input: watched while it has not ended and the port has
        # taken what came before. A regular file cannot be watched (it is
        # always ready): it is read as it comes.
        watched, always_ready = False, False
        try:
            run.selector.register(0, selectors.EVENT_READ, "input")
            watched = True
        except PermissionError:
            always_ready = True
        except (OSError, ValueError):
            pass  # no standard input: as one that has ended
        input_open = watched or always_ready
        retry_at = None  # when a read that failed in the background is tried again
        # The port: read while the panel has not closed it (so that its
        # writes, if any, never stall it), written while lines wait for it.
        port_reading, port_events = port is not None, 0
        while True:
            run.stop_point()
            if controller in self.take_ends():
                raise Stopped(0)  # the controller ended: so did the unit
            events = (selectors.EVENT_READ if port_reading else 0) | (selectors.EVENT_WRITE if pending else 0)
            if events != port_events:
                if not port_events:
                    run.selector.register(port, events, "port")
                elif not events:
                    run.selector.unregister(port)
                else:
                    run.selector.modify(port, events, "port")
                port_events = events
            if retry_at is not None and time.monotonic() >= retry_at:
                retry_at = None
            take_input = input_open and retry_at is None and len(pending) < PENDING_BYTES
            if watched and not take_input:
                run.selector.unregister(0)
                watched = False
            elif take_input and not watched and not always_ready:
                run.selector.register(0, selectors.EVENT_READ, "input")
                watched = True
            seconds = None
            if take_input and always_ready:
                seconds = 0
            elif retry_at is not None:
                seconds = retry_at - time.monotonic()
            ready = dict(run.pump(seconds, ("input", "port", "login")))
            if take_input and always_ready:
                ready["input"] = selectors.EVENT_READ
            if "login" in ready:
                logins.take()
            quit_line = False
            if "input" in ready:
                try:
                    data = os.read(0, 65536)
                except OSError as e:
                    data = None if read_later(e, 0) else b""
                if data is None:
                    retry_at = time.monotonic() + BACKGROUND_RETRY_SECONDS
                    lines = b""
                elif data:
                    lines, quit_line = keys.feed(data)
                else:
                    # The end of the input (its last line taken): the unit runs on.
                    lines, quit_line = keys.end()
                    input_open = False
                    if watched:
                        run.selector.unregister(0)
                        watched = False
                if port_open:
                    pending += lines
            events = ready.get("port", 0)
            if events & selectors.EVENT_READ:
                try:
                    port_reading = port.recv(65536) != b""
                except BlockingIOError:
                    pass
                except OSError:
                    port_reading = False
            if pending and port_open and events & selectors.EVENT_WRITE:
                try:
                    count = port.send(pending)
                    pending, sent = pending[count:], sent or count > 0
                except BlockingIOError:
                    pass
                except OSError:
                    port_open, pending = False, b""
                    complain('run-unit: the key-line port %d takes no more lines; "quit" still ends the unit'
                             % o.key_port)
            if quit_line:
                if port_events:
                    run.selector.unregister(port)
                if port_open and port_reading and (sent or pending):
                    self.carry_out(port, pending)
                raise Stopped(0)

    def carry_out(self, port, pending):
        """Quit came: the key lines before it are carried out before the run
        ends. The panel runs a connection's lines in order, each until the
        controller has taken it, and closes the connection once it has run
        the last one after this side closed its own: PENDING is sent, this
        side's writing closed, and the panel's close waited for,
        LINES_SECONDS at most; a signal ends the wait."""
        run = self.run
        deadline = time.monotonic() + LINES_SECONDS
        done = False
        run.selector.register(port, selectors.EVENT_WRITE, "port")
        try:
            while pending and run.wait_for(deadline - time.monotonic(), "port"):
                try:
                    pending = pending[port.send(pending):]
                except BlockingIOError:
                    pass
            if not pending:
                port.shutdown(socket.SHUT_WR)
                run.selector.modify(port, selectors.EVENT_READ, "port")
                while not done and run.wait_for(deadline - time.monotonic(), "port"):
                    try:
                        done = port.recv(65536) == b""
                    except BlockingIOError:
                        pass
        except OSError:
            done = True  # the panel has gone: nothing more of it to wait for
        finally:
            run.selector.unregister(port)
        if not done:
            run.stop_point()
            complain("run-unit: the panel had not carried out every key line before quit %d s after it; "
                     "the unit ends without the rest" % LINES_SECONDS)


class LoginWatch:
    """The first refused login in the controller's log, reported once: tail
    (a program of the run, in a session of its own) follows the log as it
    grows, woken by the kernel, not by a timer, and writes it into a pipe
    that the run watches ("login"); once the line is found, the watch
    ends."""

    PREFIX = "run-unit: the model refused the controller's login: "
    # The longest part of a line kept while its end has not come.
    LONGEST_LINE = 1 << 16

    def __init__(self, unit, log):
        self.run = unit.run
        read, write = os.pipe2(os.O_CLOEXEC)
        try:
            with open(os.devnull, "rb") as devnull:
                self.tail = self.run.spawn("login-watch", ["tail", "-n", "+1", "-f", log], "program",
                                           stdin=devnull.fileno(), stdout=write, session=True, helper=True)
        except BaseException:
            os.close(read)
            raise
        finally:
            os.close(write)
        os.set_blocking(read, False)
        self.read = read
        self.line = b""
        self.run.selector.register(read, selectors.EVENT_READ, "login")

    def take(self):
        try:
            data = os.read(self.read, 65536)
        except BlockingIOError:
            return
        except OSError:
            data = b""
        lines = (self.line + data).split(b"\n")
        self.line = lines.pop()[-self.LONGEST_LINE:]
        found = next((line for line in lines if b"login refused" in line), None)
        if found is not None:
            complain(self.PREFIX + found.decode(errors="replace").rstrip("\r"))
        if found is not None or not data:
            self.run.selector.unregister(self.read)
            os.close(self.read)
            self.tail.ask_to_end()


class KeyLines:
    """Splits standard input into key lines, each passed on byte for byte
    (NUL bytes too) with its LF; "quit" alone on its line (blanks around it,
    and a CR before its LF, allowed) is taken here. A line too long to be
    quit is passed on as it comes (the panel refuses it), so that no line is
    kept whole however long it is."""

    LONGEST_QUIT = 256

    def __init__(self):
        self.line = b""
        self.passing = False

    def feed(self, data):
        """The bytes to pass on for DATA, and whether a quit came (then what
        follows it is dropped)."""
        out = []
        while data:
            cut = data.find(b"\n")
            piece, data = (data, b"") if cut < 0 else (data[:cut], data[cut + 1:])
            if self.passing:
                out.append(piece + (b"\n" if cut >= 0 else b""))
            else:
                self.line += piece
                if cut >= 0:
                    if QUIT.fullmatch(self.line):
                        self.line = b""
                        return b"".join(out), True
                    out.append(self.line + b"\n")
                    self.line = b""
                elif len(self.line) > self.LONGEST_QUIT:
                    out.append(self.line)
                    self.line, self.passing = b"", True
            if cut >= 0:
                self.passing = False
        return b"".join(out), False

    def end(self):
        """The input ended: a last line without its LF is a line too."""
        if self.line or self.passing:
            return self.feed(b"\n")
        return b"", False


def main():
    # Sourced helpers make nothing writable by group or others; so here.
    os.umask(os.umask(0) | 0o022)
    # A standard stream that is closed reads /dev/null (or writes to it), so
    # that no file the run opens takes its number, and what the run says is
    # discarded; the children take it on (inheritable: the open that makes
    # it, when it gets the number itself, is not), and Python made no stream
    # of its own for it.
    for fd in (0, 1, 2):
        try:
            os.fstat(fd)
        except OSError:
            null = os.open(os.devnull, os.O_RDWR)
            if null != fd:
                os.dup2(null, fd)
                os.close(null)
            os.set_inheritable(fd, True)
    if sys.stdout is None:
        sys.stdout = open(1, "w", closefd=False)
    if sys.stderr is None:
        sys.stderr = open(2, "w", closefd=False)
    run = Run()
    options = Options(sys.argv[1:])
    # Every relative path of the run's own (its helpers, the flash tree) is
    # taken from the repository's top folder.
    os.chdir(TOP)
    unit = Unit(run, options)
    try:
        unit.run_unit()
        status = 0
    except Stopped as stopped:
        status = stopped.status
    except Exception:
        # A fault of this script: said whole, and the run still ends in order.
        complain("run-unit: " + traceback.format_exc().rstrip())
        status = 1
    run.finish(status)


if __name__ == "__main__":
    main()
