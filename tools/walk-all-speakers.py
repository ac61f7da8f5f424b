#!/usr/bin/env python3
"""Every speaker combination the setup wizard's choosers offer, walked on the
whole unit as an installer walks it (not a test: it runs for a long time).

Each combination runs on a unit of its own (tools/run-unit.sh --headless, a
flash root and ports of its own, the built-in room): the panel's keys and
encoder and the amplifier knobs ("amp HighL +6") through the key lines only;
a console of the model is read to follow the wizard and never writes. The
walk: RUN ALL WIZARDS, new settings, the main speaker and its mode, the sub
and its mode (or none), the amplifiers as the wizard chooses them, applied;
the RTA microphone, level assist (each level page answered by turning the
knob of the amplifier the page names by the amount it shows, then TRY AGAIN
or TEST AGAIN until the page lets it go; with a mono sub the page names the
left low amplifier while both low outputs play), Tunora on two positions,
Fenrix with its six default fixed filters; then Home, STORE into preset 1,
preset 2 recalled and preset 1 recalled again, whose measured values
(output gains, room EQ, Fenrix filters) must come back. One line per
combination: its result and its time.

  walk-all-speakers.py [--build DIR] [--jobs N] [--ports BASE] [--only TEXT]

--build   a build folder with Pelko_Model, Pelko_Controller and
          panel_simulator (build-model by default; build it first)
--jobs    units at once (2), each on ports of its own from BASE (30000) on
--only    only the combinations whose name holds the text
"""
import argparse
import os
import queue
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIZARD = "\\\\Node\\Wizard\\SV\\"
CHOICES = "\\\\Node\\SetupWizardCurrentChoices\\SV\\"
CHAIN = "\\\\Preset\\"
# LevelAssistOutput as the level page names it: the knob to turn.
KNOB = {1: "MidL", 2: "MidR", 3: "HighL", 4: "HighR", 5: "LowL", 6: "LowR", 7: "LowL"}
OUTPUTS = ("LowLeft", "LowRight", "MidLeft", "MidRight", "HighLeft", "HighRight")
MUTE_KEYS = ("MuteLowL", "MuteLowR", "MuteMidL", "MuteMidR", "MuteHighL", "MuteHighR")
AMPLIFIER_CHOOSERS = {18, 19, 25, 31, 32}
# Pages that report a measurement that failed: the walk stops there.
FAILED_PAGES = set(range(51, 57)) | set(range(58, 64)) | set(range(66, 72)) | set(range(76, 84))
WALK_SECONDS = 900


class Failed(Exception):
    pass


def within(seconds, condition, step=0.1):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def record_field(record, field):
    found = re.search(r"\b%s='([^']*)'" % field, record or "")
    return found.group(1) if found else ""


def speaker_name(record):
    return " ".join(filter(None, (record_field(record, "Brand"), record_field(record, "Model"))))


class Console:
    """The model's console, logged in, for reading values."""

    def __init__(self, port):
        self.sock = within(120, lambda: self._connect(port), 0.5)
        if not self.sock:
            raise Failed("the model's console never answered")
        self.pending = b""
        self.line()  # the greeting
        self.ask('connect admin ""')

    @staticmethod
    def _connect(port):
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=30)
        except OSError:
            return None

    def line(self):
        while b"\n" not in self.pending:
            data = self.sock.recv(65536)
            if not data:
                raise Failed("the model's console closed")
            self.pending += data
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode(errors="replace")

    def ask(self, command, until=None):
        self.sock.sendall((command + "\n").encode())
        lines = [self.line()]
        while until is not None and lines[-1] != until:
            lines.append(self.line())
        return lines

    def get(self, path):
        answer = self.ask('get "%s"' % path)[0]
        close = answer.rfind('"')
        start = answer.rfind('"', 0, close)
        return answer[start + 1:close] if close > 0 and start >= 0 else ""

    def number(self, path):
        text = self.get(path)
        found = re.match(r"\s*([-+]?[\d.]+)\s*(k?)", text)
        if not found:
            return None
        return float(found.group(1)) * (1000 if found.group(2) else 1)

    def enums(self, path):
        lines = self.ask('ls "%s\\EN"' % path, until="endls")
        names = []
        for line in lines[1:-1]:
            if line.startswith("\t") and " : " in line and not line.startswith("\t.. :"):
                names.append(line[1:line.rindex(" : ")])
        return names

    def state(self):
        text = self.get(WIZARD + "WizardState")
        return int(text) if text.lstrip("-").isdigit() else -1


class Keys:
    """The panel simulator's key lines: keys, the encoder and the knobs."""

    def __init__(self, port, panel_log):
        self.sock = within(60, lambda: Console._connect(port), 0.5)
        if not self.sock:
            raise Failed("the key-line port never answered")
        self.panel_log = panel_log

    def send(self, line):
        self.sock.sendall((line + "\n").encode())

    def tap(self, key):
        self.send("hold %s 0.2" % key)
        time.sleep(0.5)

    def turn(self, steps):
        self.send("turn %d" % steps)
        time.sleep(0.4)

    def amp(self, output, db):
        """Turns the knob; the panel's answer."""
        with open(self.panel_log, errors="replace") as f:
            start = len(f.read())
        self.send("amp %s %+g" % (output, db))

        def answer():
            with open(self.panel_log, errors="replace") as f:
                for line in f.read()[start:].splitlines():
                    if line.startswith(("Amp knobs:", "amp")):
                        return line
            return None
        return within(20, answer)


class Mirror:
    """The LCD mirror's frames, counted, to know when the screen is quiet."""

    def __init__(self, port):
        self.sock = within(60, lambda: Console._connect(port), 0.5)
        if not self.sock:
            raise Failed("the LCD mirror never answered")
        self.frames = 0
        self.last = time.monotonic()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = 0
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                return
            if not data:
                return
            pending += len(data)
            self.frames += pending // 1024
            pending %= 1024
            self.last = time.monotonic()

    def settle(self, quiet=1.5, most=60):
        """Until a frame came and none for a while."""
        within(most, lambda: self.frames > 0 and time.monotonic() - self.last > quiet, 0.1)


class Walk:
    def __init__(self, build, base, combination, work):
        self.build, self.base, self.combination, self.work = build, base, combination, work
        self.unit = None
        self.notes = []
        self.knobs = []

    # --- the unit --------------------------------------------------------

    def start(self):
        flash = os.path.join(self.work, "flash")
        os.makedirs(self.work, exist_ok=True)
        environment = {k: v for k, v in os.environ.items() if not k.startswith("PELKO_")}
        self.log = open(os.path.join(self.work, "run-unit.log"), "w")
        self.unit = subprocess.Popen(
            ["bash", os.path.join(TOP, "tools", "run-unit.sh"), "--headless", "--build", self.build,
             "--flash", flash, "--ports", str(self.base)],
            stdin=subprocess.PIPE, stdout=self.log, stderr=subprocess.STDOUT, env=environment,
            start_new_session=True, cwd=TOP)

        def logs():
            with open(self.log.name, errors="replace") as f:
                text = f.read()
            found = re.search(r"its logs: (\S+)", text)
            return found.group(1) if found and "Headless:" in text else None
        self.logs = within(180, logs, 0.5)
        if not self.logs:
            raise Failed("the unit did not start: see " + self.log.name)
        self.console = Console(self.base)
        self.mirror = Mirror(self.base + 4)
        self.mirror.settle(quiet=3)  # Home drawn
        self.keys = Keys(self.base + 8, os.path.join(self.logs, "panel.log"))
        self.flash = flash
        if not within(120, lambda: self.console.get(WIZARD + "WizardState") != ""):
            raise Failed("the wizard never answered")

    def stop(self):
        if self.unit is None:
            return
        try:
            self.unit.stdin.write(b"quit\n")
            self.unit.stdin.close()
        except OSError:
            pass
        try:
            self.unit.wait(30)
        except subprocess.TimeoutExpired:
            self.unit.terminate()
            try:
                self.unit.wait(30)
            except subprocess.TimeoutExpired:
                self.unit.kill()
                self.unit.wait()
        self.log.close()

    # --- steps -----------------------------------------------------------

    def leave(self, state, seconds=90, tries=3):
        """SELECT held until the model has left the state; pressed again
        when a press was lost (a page that was still being drawn)."""
        for attempt in range(tries):
            self.keys.send("press Select")
            try:
                if within(seconds if attempt == tries - 1 else 30, lambda: self.console.state() != state, 0.1):
                    return
            finally:
                self.keys.send("release Select")
                time.sleep(0.4)
        raise Failed("SELECT did not leave state %d" % state)

    def turn_until(self, path, wanted, most=12):
        """Single detents right, then left, until the model's value is the one wanted."""
        for direction in (1, -1):
            for _ in range(most if direction == 1 else 2 * most):
                if within(2, lambda: wanted(self.console.get(path))):
                    return
                self.keys.turn(direction)
        if not within(3, lambda: wanted(self.console.get(path))):
            raise Failed("%s never read as wanted (%s)" % (path, self.console.get(path)))

    def tap_leaving(self, state, tries=4):
        """SELECT tapped until the model leaves the state (a chooser takes a
        tap on its brand list to open the models)."""
        for _ in range(tries):
            self.keys.tap("Select")
            if within(8, lambda: self.console.state() != state):
                return
        raise Failed("SELECT did not leave state %d" % state)

    def choose_speaker(self, state, path, record):
        brand, model = record_field(record, "Brand"), record_field(record, "Model")
        time.sleep(1.5)  # the chooser asks for its lists first
        self.turn_until(path, lambda v: record_field(v, "Brand") == brand, most=8)
        if brand != "Custom":
            self.keys.tap("Select")  # the brand's models
            if self.console.state() != state:
                raise Failed("SELECT on the brand left the chooser")
            self.turn_until(path, lambda v: record_field(v, "Brand") == brand and record_field(v, "Model") == model,
                            most=10)
        self.leave(state)

    def answer_level_page(self, state):
        meter = "SingleSpeakerAdjustAmountMeter" if state == 64 else "AdjustAmountMeter"
        amount = self.console.number(CHAIN + "LevelAssist\\SV\\" + meter)
        output = int(self.console.number(WIZARD + "LevelAssistOutput") or 0)
        if amount is None or output not in KNOB:
            raise Failed("page %d: no amount or output (%s, %s)" % (state, amount, output))
        # The page shows the amount in whole dB, halves away from zero.
        shown = int(abs(amount) + 0.5) * (1 if amount > 0 else -1)
        if shown == 0:
            shown = 1 if amount > 0 else -1
        if self.console.get(WIZARD + "WizardChoice") != "No":
            self.turn_until(WIZARD + "WizardChoice", lambda v: v == "No")
        answer = self.keys.amp(KNOB[output], shown)
        if not answer or not answer.startswith("Amp knobs:"):
            raise Failed("the knob did not turn: %s" % answer)
        self.knobs.append("%d %s %+d" % (state, KNOB[output], shown))
        if len(self.knobs) > 12:
            raise Failed("the level pages never let go: " + ", ".join(self.knobs))
        self.leave(state)

    def unmute(self):
        """The power-up mutes every output while the controller has no
        settings: each lit mute key is pressed once."""
        paths = [CHAIN + "OutputGains\\SV\\%sOutputMute" % o for o in OUTPUTS]
        for path, key in zip(paths, MUTE_KEYS):
            for _ in range(4):
                if self.console.get(path) == "0":
                    break
                self.keys.tap(key)
                within(5, lambda: self.console.get(path) == "0")
            if self.console.get(path) != "0":
                raise Failed("%s did not unmute (%s)" % (key, self.console.get(path)))

    def open_run_all(self):
        """The wizard menu, then SELECT on its first row, RUN ALL WIZARDS."""
        for _ in range(3):
            self.mirror.settle()
            self.keys.tap("Wizard")
            self.mirror.settle()
            self.keys.tap("Select")
            if within(10, lambda: self.console.state() != 0):
                return
            self.keys.tap("Back")
            self.keys.tap("Back")
        raise Failed("RUN ALL WIZARDS did not start")

    def walk_wizard(self):
        main, mode, sub, sub_mode = self.combination
        self.open_run_all()
        deadline = time.monotonic() + WALK_SECONDS
        seen = []
        while time.monotonic() < deadline:
            state = self.console.state()
            if not seen or seen[-1] != state:
                seen.append(state)
            if state == 0:
                self.states = seen
                return
            if state in FAILED_PAGES:
                raise Failed("page %d (a measurement failed); states %s" % (state, seen))
            if state == 3:
                self.turn_until(WIZARD + "WizardStartFrom", lambda v: v == "New Settings")
                self.leave(3)
            elif state == 13:
                self.choose_speaker(13, CHOICES + "MainSpeaker", main)
            elif state == 14:
                self.turn_until(CHOICES + "MainSpeakerMode", lambda v: v == mode)
                self.leave(14)
            elif state == 15:
                self.turn_until(CHOICES + "UsingSubSpeaker", lambda v: (v == "No") == (sub is None))
                self.leave(15)
            elif state == 16:
                self.choose_speaker(16, CHOICES + "SubSpeaker", sub)
            elif state == 17:
                self.turn_until(CHOICES + "SubSpeakerMode", lambda v: v == sub_mode)
                self.leave(17)
            elif state in AMPLIFIER_CHOOSERS:
                # The amplifier the wizard chose: its brand, then its model.
                time.sleep(1.5)
                self.tap_leaving(state)
            elif state in (39, 42, 91, 95):
                self.turn_until(WIZARD + "WizardChoice", lambda v: v == "Yes")
                self.leave(state)
            elif state in (64, 72):
                self.answer_level_page(state)
            elif 18 <= state <= 38 or state in (7, 9, 45, 48, 49, 74, 85, 88, 89, 90, 93, 97, 98):
                self.leave(state)
            else:
                time.sleep(0.2)  # the model works (measuring, applying, ringing out)
        raise Failed("no end of the wizard in %d s; states %s" % (WALK_SECONDS, seen))

    def measured(self):
        values = {}
        for output, band in zip(OUTPUTS, ("Band_3_", "Band_3_", "Band_2_", "Band_2_", "Band_1_", "Band_1_")):
            values[output] = self.console.get(CHAIN + "OutputGains\\SV\\%sOutputGain" % output)
        for band in range(1, 9):
            for what in ("Frequency", "Gain", "Q"):
                key = "RoomEQ Band_%d_%s" % (band, what)
                values[key] = self.console.get(CHAIN + "RoomEQ\\SV\\Band_%d_%s" % (band, what))
        values["Fenrix NumFilters"] = self.console.get(CHAIN + "Fenrix\\SV\\NumFilters")
        for band in range(1, 7):
            for what in ("Type", "Frequency"):
                values["Fenrix Band_%d_%s" % (band, what)] = self.console.get(
                    CHAIN + "Fenrix\\SV\\Band_%d_%s" % (band, what))
        return values

    def current_preset(self):
        return self.console.get("\\\\Storage\\Presets\\SV\\CurrentPreset")

    def store_and_recall(self):
        before = self.measured()
        preset = os.path.join(self.flash, "pelkoftp", "presets", "Preset_1.preset")
        stamp = os.stat(preset).st_mtime_ns if os.path.exists(preset) else 0
        # STORE: the name as it stands; STORE: the preset list at preset 1; STORE.
        self.keys.tap("Store")
        time.sleep(1.5)
        self.keys.tap("Store")
        time.sleep(1.5)
        self.keys.tap("Store")
        if not within(60, lambda: os.path.exists(preset) and os.stat(preset).st_mtime_ns != stamp):
            raise Failed("STORE wrote no preset 1")
        time.sleep(2)
        # Another preset recalled, then preset 1 again.
        for steps, wanted in ((1, "2"), (-1, "1")):
            self.keys.tap("Recall")
            time.sleep(1.5)
            self.keys.turn(steps)
            time.sleep(0.5)
            self.keys.tap("Recall")
            if not within(30, lambda: self.current_preset() == wanted):
                raise Failed("preset %s was not recalled (current %s)" % (wanted, self.current_preset()))
            time.sleep(2)
        after = within(30, lambda: self.measured() == before and before) or self.measured()
        lost = sorted(k for k in before if before[k] != after.get(k))
        if lost:
            raise Failed("recalling preset 1 did not bring back: " + ", ".join(
                "%s %s -> %s" % (k, before[k], after.get(k)) for k in lost[:6]))
        filters = sum(1 for band in range(1, 9) if (self.console.number(
            CHAIN + "RoomEQ\\SV\\Band_%d_Gain" % band) or 0) != 0)
        self.notes.append("Tunora %d filters" % filters)
        self.notes.append("Fenrix %s filters" % before["Fenrix NumFilters"])
        self.notes.append("%d values back" % sum(1 for v in before.values() if v not in ("", "-")))

    def run(self):
        started = time.monotonic()
        try:
            self.start()
            self.unmute()
            self.walk_wizard()
            self.store_and_recall()
            result = "finished"
        except Failed as failure:
            result = "FAILED: %s" % failure
        except OSError as error:
            result = "FAILED: %s" % error
        finally:
            self.stop()
        return result, time.monotonic() - started


def combination_name(combination):
    main, mode, sub, sub_mode = combination
    name = "%s %s" % (speaker_name(main), mode)
    return name + (" + %s %s" % (speaker_name(sub), sub_mode) if sub else " + no sub")


def discover(build, base, work):
    """The choosers' offer, read from the model's lists on their pages: every
    main speaker in each mode its tuning has (the mode page comes for a
    tuning with two inputs), and no sub or every sub in each sub mode."""
    walk = Walk(build, base, None, work)
    try:
        walk.start()
        console = walk.console
        walk.unmute()
        walk.open_run_all()
        for state in (3, 7, 9, 13):
            if not within(60, lambda: console.state() == state):
                raise Failed("no state %d" % state)
            if state == 3:
                walk.turn_until(WIZARD + "WizardStartFrom", lambda v: v == "New Settings")
            if state != 13:
                walk.leave(state)
        mains = within(30, lambda: console.enums(CHOICES + "MainSpeaker"))
        modes = console.enums(CHOICES + "MainSpeakerMode")
        sub_modes = console.enums(CHOICES + "SubSpeakerMode")
        subs = None
        moded = {}
        for main in mains or []:
            if not within(30, lambda: console.state() == 13):
                raise Failed("not back on the main speaker chooser")
            walk.choose_speaker(13, CHOICES + "MainSpeaker", main)
            state = within(30, lambda: console.state() if console.state() in (14, 15) else None)
            moded[main] = state == 14
            if subs is None:
                # On to the sub chooser once, for its list.
                if state == 14:
                    walk.leave(14)
                within(30, lambda: console.state() == 15)
                walk.turn_until(CHOICES + "UsingSubSpeaker", lambda v: v == "Yes")
                walk.leave(15)
                within(30, lambda: console.state() == 16)
                subs = within(30, lambda: console.enums(CHOICES + "SubSpeaker"))
            for _ in range(4):
                if console.state() == 13:
                    break
                walk.keys.tap("Back")
                within(10, lambda: console.state() in (13, 14, 15))
    finally:
        walk.stop()
    if not mains or not subs:
        raise Failed("the choosers offered nothing")
    combinations = []
    for main in mains:
        for mode in (modes if moded.get(main) else ["Passive"]):
            combinations.append((main, mode, None, None))
            for sub in subs:
                for sub_mode in sub_modes:
                    combinations.append((main, mode, sub, sub_mode))
    return combinations


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", metavar="DIR", default=os.path.join(TOP, "build-model"))
    parser.add_argument("--jobs", metavar="N", type=int, default=2)
    parser.add_argument("--ports", metavar="BASE", type=int, default=30000)
    parser.add_argument("--only", metavar="TEXT", default="")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    work = tempfile.mkdtemp(prefix="walk-all-speakers-")
    print("Work folder (flash roots and logs): %s" % work, flush=True)
    combinations = discover(build, arguments.ports, os.path.join(work, "discover"))
    combinations = [c for c in combinations if arguments.only in combination_name(c)]
    print("%d combinations" % len(combinations), flush=True)
    jobs = queue.Queue()
    for index, combination in enumerate(combinations):
        jobs.put((index, combination))
    results = {}
    lock = threading.Lock()

    def worker(slot):
        while True:
            try:
                index, combination = jobs.get_nowait()
            except queue.Empty:
                return
            folder = os.path.join(work, "%02d" % (index + 1))
            os.makedirs(folder)
            walk = Walk(build, arguments.ports + 10 * (slot + 1), combination, folder)
            result, seconds = walk.run()
            details = "; ".join(filter(None, [", ".join(walk.knobs) and "knobs " + ", ".join(walk.knobs)]
                                       + walk.notes))
            line = "%2d/%d %-40s %-9s %5.0f s  %s" % (index + 1, len(combinations), combination_name(combination),
                                                     "" if result == "finished" else "", seconds,
                                                     result + (" (" + details + ")" if details else ""))
            with lock:
                results[index] = (result == "finished", seconds)
                print(line, flush=True)
            if result == "finished":
                shutil.rmtree(folder, ignore_errors=True)

    threads = [threading.Thread(target=worker, args=(slot,)) for slot in range(arguments.jobs)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    finished = [seconds for ok, seconds in results.values() if ok]
    print("%d of %d combinations reached \"Setup complete\" and the end of every wizard, stored and recalled"
          % (len(finished), len(combinations)))
    if finished:
        print("time of a finished walk: %.0f s to %.0f s, %.0f s on average"
              % (min(finished), max(finished), sum(finished) / len(finished)))
    return 0 if len(finished) == len(combinations) else 1


if __name__ == "__main__":
    sys.exit(main())
