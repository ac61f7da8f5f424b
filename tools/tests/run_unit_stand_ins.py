"""Stand-ins for the unit's programs, and a rig that runs tools/run-unit.sh
on them (a build folder of the test's own), for the tests of how a run
starts, reads, ends and says so: each stand-in starts in well under a second
and does only what the run looks at.

- Pelko_Model greets on its console port (STAND_IN_MODEL=silent: takes
  connections and never greets; =closed: never opens its console);
- panel_simulator names its pseudo-terminal and its key-line port in its
  output and serves key lines there: each line, once carried out (after
  STAND_IN_LINE_SECONDS), is written to its log as "carried out: LINE", and
  a client's connection is closed once its last line is (with
  STAND_IN_KEEP_CLIENTS=1 never; with STAND_IN_PANEL=deaf it listens on no
  port, with =silent it never says that it serves key lines; with
  STAND_IN_PANEL_ENDS_SECONDS it ends that long after its start, status 3);
- Pelko_Controller sends one blank frame to each client of the LCD mirror
  (and writes "mirror client" to its log).

Each writes "stand-in NAME runs" to its log first. With
STAND_IN_IGNORE_TERM=1 each ignores SIGTERM; SIGUSR1 ends each with the
status STAND_IN_USR1_STATUS (0 by default; what it holds open stays open
STAND_IN_LINGER_SECONDS longer in a child of its own, or its connections
close STAND_IN_CLOSED_FIRST_SECONDS before); the program that STAND_IN_EXIT
names says so and ends at once, with status 3; the one that STAND_IN_CHILD
names starts a child of its own (sleep) that outlives it.

Shares its rig with run_unit_test.py (BUILD, the ports, the process table)."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import run_unit_test as rig

STAND_IN = r'''#!/usr/bin/env python3
import os, selectors, signal, socket, subprocess, sys, time
if os.environ.get("STAND_IN_IGNORE_TERM") == "1":
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
def end_on_usr1(*_):
    # What it holds open (its mirror's client, say) stays open in a child
    # for STAND_IN_LINGER_SECONDS after its end (whatever asks its group to
    # end then).
    linger = float(os.environ.get("STAND_IN_LINGER_SECONDS", "0"))
    if linger and os.fork() == 0:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        time.sleep(linger)
        os._exit(0)
    # Or its connections closed STAND_IN_CLOSED_FIRST_SECONDS before its end.
    for connection in list(pending):
        connection.close()
    time.sleep(float(os.environ.get("STAND_IN_CLOSED_FIRST_SECONDS", "0")))
    os._exit(int(os.environ.get("STAND_IN_USR1_STATUS", "0")))
signal.signal(signal.SIGUSR1, end_on_usr1)
name = os.path.basename(sys.argv[0])
print("stand-in %s runs" % name, flush=True)
if os.environ.get("STAND_IN_EXIT") == name:
    print("stand-in %s: ending as it starts" % name, flush=True)
    sys.exit(3)
if os.environ.get("STAND_IN_CHILD") == name:
    subprocess.Popen(["sleep", "1000"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, close_fds=False)
selector = selectors.DefaultSelector()
def listen(port, kind):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", int(port)))
    server.listen(16)
    selector.register(server, selectors.EVENT_READ, kind)
if name == "Pelko_Model" and os.environ.get("STAND_IN_MODEL") != "closed":
    listen(os.environ["PELKO_CONSOLE_PORT"], "console")
elif name == "panel_simulator":
    if os.environ.get("STAND_IN_PANEL_ENDS_SECONDS"):
        signal.signal(signal.SIGALRM, lambda *_: os._exit(3))
        signal.setitimer(signal.ITIMER_REAL, float(os.environ["STAND_IN_PANEL_ENDS_SECONDS"]))
    if os.environ.get("STAND_IN_PANEL") != "deaf":
        listen(os.environ["PELKO_PANEL_SIM_PORT"], "keys")
    print("Front panel on /dev/stand-in", flush=True)
    if os.environ.get("STAND_IN_PANEL") != "silent":
        print("Key lines on 127.0.0.1:" + os.environ["PELKO_PANEL_SIM_PORT"], flush=True)
elif name == "Pelko_Controller":
    listen(os.environ["PELKO_LCD_MIRROR_PORT"], "mirror")
pending = {}
while True:
    for key, _ in selector.select(60):
        if key.data in ("console", "keys", "mirror"):
            connection, _ = key.fileobj.accept()
            if key.data == "console" and os.environ.get("STAND_IN_MODEL") != "silent":
                connection.sendall(b"Rodevi Console\r\n")
            if key.data == "mirror":
                connection.sendall(bytes(1024))
                print("mirror client", flush=True)
            pending[connection] = b""
            selector.register(connection, selectors.EVENT_READ, "lines" if key.data == "keys" else "read")
            continue
        data = key.fileobj.recv(4096)
        if key.data == "lines":
            *lines, pending[key.fileobj] = (pending[key.fileobj] + data).split(b"\n")
            for line in lines:
                time.sleep(float(os.environ.get("STAND_IN_LINE_SECONDS", "0")))
                print("carried out: " + line.decode(errors="replace"), flush=True)
        if not data:
            selector.unregister(key.fileobj)
            if os.environ.get("STAND_IN_KEEP_CLIENTS") != "1":
                key.fileobj.close()
'''


def write_program(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


def stand_in_build(folder):
    """A build folder whose three programs are stand-ins."""
    for program in rig.PROGRAMS:
        write_program(os.path.join(folder, program), STAND_IN)
    return folder


def process_state(pid):
    """The state letter of a process (R, S, T, Z...), or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None


def program_pid(flash, program):
    """The id of the run's process whose command begins with PROGRAM's path
    (a stand-in runs as python3 PATH), among those with the flash root, once
    it runs it (a child of the run's may not have reached its program yet)."""
    found = []

    def runs():
        for line in rig.unit_processes(flash):
            pid, command = line.split(" ", 1)
            if any(word.endswith("/" + program) for word in command.split(" ")[:2]):
                found.append(int(pid))
                return True
        return False
    if not rig.within(60, runs):
        raise AssertionError("%s does not run: %s" % (program, rig.unit_processes(flash)))
    return found[0]


class StandInRun(unittest.TestCase):
    """A work folder with a stand-in build, runs of tools/run-unit.sh on it
    (headless by default), all ended and removed at the end."""

    def setUp(self):
        parent = os.path.join(rig.BUILD, "run-unit-tests")
        os.makedirs(parent, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix="stand-ins.", dir=parent)
        self.build = stand_in_build(os.path.join(self.work, "build"))
        self.runs = []

    def tearDown(self):
        for process in self.runs:
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except OSError:
                    process.kill()
                process.wait()
            if process.stdin:
                process.stdin.close()
        rig.end_processes_below(self.work)
        shutil.rmtree(self.work, ignore_errors=True)

    def launch(self, name, *options, settings=None, stdin=subprocess.PIPE, headless=True, own_session=True,
               build=None, flash=None, script=None, cwd=None, base=None):
        """A run on free ports (BASE), its output in NAME.out and NAME.err,
        on the stand-ins (BUILD "": none, the script builds), the host
        settings SETTINGS added to a clean environment; in a
        session of its own (OWN_SESSION), else in the test's process
        group."""
        environment = rig.clean_environment()
        environment.update(settings or {})
        self.out = os.path.join(self.work, name + ".out")
        self.err = os.path.join(self.work, name + ".err")
        self.flash = flash or os.path.join(self.work, name + ".flash")
        self.base = base or rig.free_base()
        command = ["bash", script or rig.SCRIPT] + (["--headless"] if headless else [])
        command += [] if build == "" else ["--build", build or self.build]
        command += ["--flash", self.flash, "--ports", str(self.base)]
        command += list(options) + ["nodsp"]
        with open(self.out, "wb") as out, open(self.err, "wb") as err:
            process = subprocess.Popen(command, stdin=stdin, stdout=out, stderr=err, env=environment,
                                       start_new_session=own_session, cwd=cwd)
        self.runs.append(process)
        return process

    def start(self, name, *options, **launching):
        """A run (launch) once it has said it runs headless."""
        process = self.launch(name, *options, **launching)
        self.assertTrue(rig.within(300, lambda: "Headless: " in self.text() or process.poll() is not None),
                        "the run never ran headless\n" + self.text())
        self.assertIsNone(process.poll(), self.text())
        return process

    def text(self, name=None):
        """What the run NAME (the latest by default) wrote: its output, then
        its errors."""
        out, err = (self.out, self.err) if name is None else [os.path.join(self.work, name + kind)
                                                               for kind in (".out", ".err")]
        with open(out, errors="replace") as o, open(err, errors="replace") as e:
            return o.read() + e.read()

    def errors(self):
        with open(self.err, errors="replace") as e:
            return e.read()

    def wait(self, process, seconds, after="SIGTERM"):
        try:
            return process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.fail("the run did not end %d s after %s\n%s" % (seconds, after, self.text()))

    def assertNothingLeft(self, flash=None, seconds=30):
        """No process of the run's (with its flash root) left, or about to go."""
        flash = flash or self.flash
        self.assertTrue(rig.within(seconds, lambda: not rig.unit_processes(flash)),
                        "left running: %s" % rig.unit_processes(flash))

    def log(self, program):
        """The log of a program of the latest run."""
        folder = os.path.join(self.build, "unit-logs")
        latest = max(os.listdir(folder))
        with open(os.path.join(folder, latest, program + ".log"), errors="replace") as f:
            return f.read()


def main(doc):
    rig.main(doc)


if __name__ == "__main__":
    sys.exit(__doc__)
