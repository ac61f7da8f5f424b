#!/usr/bin/env python3
"""How tools/run-unit.sh ends a unit, as a user runs it (headless): a change
made just before `quit`, Ctrl-C, SIGTERM or SIGHUP is there after a restart (a
model value, the password set from the console, a utility-menu setting of
the controller); the README's factory reset, which ends the run with the
controller and leaves the unit's own password and device name, and the soft
reset, confirmed (the run ends too) and cancelled (Home); the unit's network
interface for its MAC address; the technician mode's end of the model,
reported as that mode's own doing; quit or Ctrl-D typed in the terminal
panel; and key lines written together with quit, each carried out before the
run ends.

  run_unit_stop_test.py BUILD_FOLDER    (a build holding Pelko_Model,
                                         Pelko_Controller and panel_simulator)

Shares its rig with run_unit_test.py."""
import os
import re
import signal
import socket
import subprocess
import tempfile
import time
import unittest

import run_unit_ctrl_c_test as single
import run_unit_test as rig
import unit_keys_test as keys_test

BAND = r'"\\Preset\StereoGEQ\SV\20 Hz"'


class Unit(rig.Unit):
    """A run in a process group of its own, as a terminal starts it (Ctrl-C
    reaches the whole group), with host settings of the test's choice."""

    def __init__(self, *arguments, settings=None, **options):
        self.settings = settings or {}
        super().__init__(*arguments, **options)

    def launch(self):
        command = ["bash", rig.SCRIPT, "--headless", "--build", self.build, "--flash", self.flash,
                   "--ports", str(self.base)]
        command += self.options + ["nodsp"]
        environment = rig.clean_environment()
        environment.update(self.settings)
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.process = subprocess.Popen(command, stdin=self.stdin, stdout=out, stderr=err, env=environment,
                                            start_new_session=True)

    def program_environment(self, program):
        """The host settings a program of the unit runs with, once it runs
        (the run says the unit runs once it has started the controller,
        which may not have reached its program yet)."""
        found = {}

        def runs():
            for line in rig.unit_processes(self.flash):
                pid, command = line.split(" ", 1)
                if command.split(" ")[0].endswith(program):
                    with open("/proc/%s/environ" % pid, "rb") as f:
                        entries = f.read().decode(errors="replace").split("\0")
                    found.update(entry.split("=", 1) for entry in entries if "=" in entry)
                    return True
            return False
        if not rig.within(60, runs):
            raise AssertionError("%s does not run: %s" % (program, rig.unit_processes(self.flash)))
        return found


class Console:
    """The model's console, one line a command."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.reader = self.sock.makefile("rb")
        self.reader.readline()  # the greeting

    def ask(self, line):
        self.sock.sendall((line + "\r\n").encode())
        return self.reader.readline().decode(errors="replace")

    def close(self):
        self.reader.close()
        self.sock.close()


def asks_yes_or_no(frame):
    """Whether the frame is a reset's question: its last two lines ("Yes:
    Press WIZARD", "No: Press ...") hold text in the LCD's seventh row of
    eight pixel lines, and its eighth is empty (the boot picture's is not;
    the screen before the question, "Release ... button", has neither).
    Text is drawn as clear bits on a set background."""
    def inked(page):
        return any(byte != 0xFF for byte in frame[page * 128:(page + 1) * 128])
    return inked(6) and not inked(7)


def default_route_interface():
    """The interface of the IPv4 default route, read from the routing table."""
    try:
        with open("/proc/net/route") as f:
            for fields in (line.split() for line in f.readlines()[1:]):
                if len(fields) > 7 and fields[1] == "00000000" and fields[7] == "00000000":
                    return fields[0]
    except OSError:
        pass
    return None


class RunUnitEnds(unittest.TestCase):
    # The rig's own: a work folder and flash root per test, units ended at
    # the end.
    setUp = rig.RunUnit.setUp
    tearDown = rig.RunUnit.tearDown

    def start(self, name, *options, settings=None):
        unit = Unit(self.work, self.build, name, self.flash, rig.free_base(), *options, chosen=True,
                    settings=settings)
        self.units.append(unit)
        unit.wait_running()
        return unit

    def settings_file(self):
        """The controller's settings file; empty while there is none."""
        try:
            with open(os.path.join(self.flash, "PelkoController.xml"), errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def home(self, unit, mirror):
        """Waits for Home: the main mode runs and its first screen has
        settled (a key pressed before is taken as held at power-up)."""
        logs = re.search(r"its logs: (.*)$", unit.output(), re.M).group(1)

        def main_mode():
            with open(os.path.join(logs, "controller.log"), errors="replace") as f:
                return "Enter Main Mode" in f.read()
        self.assertTrue(rig.within(120, main_mode), "the main mode never started")
        self.assertTrue(rig.within(120, lambda: mirror.count() > 0), "no frame from the LCD mirror")
        boot = mirror.frames[0]
        self.assertTrue(rig.within(120, lambda: mirror.last() != boot), "the boot screen stayed")
        mirror.settled(0, quiet=2.0)

    def key(self, unit, mirror, line):
        """A key line, then the screen it changes, once it has settled: the
        next line must not reach the controller before this one's effect."""
        before = mirror.last()
        mark = mirror.count()
        unit.keys(line)
        changed = rig.within(60, lambda: mirror.count() > mark and mirror.last() != before, 0.05)
        self.assertTrue(changed, "%s changed nothing on the LCD" % line)
        mirror.settled(mark, quiet=1.5)

    def test_a_change_just_before_each_way_of_ending_is_there_after_a_restart(self):
        # Each way of ending, right after a change of the model (a GEQ band,
        # the password from the console) and of the controller (the home
        # time-out in the utility menu, which it saves only when the menu
        # is left, and the menu is not left). Each run checks the change of
        # the run before it.
        ways = [
            # name, how it ends, the script's status, the password, the band, time-out steps, its index then
            ("quit", "quit", 0, "Qw1-quit", "3.5", 1, 3),
            ("Ctrl-C", signal.SIGINT, 0, "Cw2-ctrl-c", "-4.5", -1, 2),
            ("SIGTERM", signal.SIGTERM, 143, "Tw3-term", "1.5", 1, 3),
            ("SIGHUP", signal.SIGHUP, 129, "Hw4-hup", "-2.5", -1, 2),
        ]
        password, band, timeout = "", None, None
        for name, end, status, new_password, new_band, steps, new_timeout in ways:
            unit = self.start("unit-" + re.sub(r"\W", "", name))
            self.check_kept(unit, password, band, timeout)
            mirror = rig.Mirror(unit.base + 4)
            try:
                self.home(unit, mirror)
                # UTILITY, the TIME OUT row, its page, the new value.
                for line in ("hold Utility 0.2", "turn 2", "hold Select 0.2", "turn %d" % steps):
                    self.key(unit, mirror, line)
            finally:
                mirror.close()
            saved = "<HomeTimeOut>%d</HomeTimeOut>" % new_timeout
            self.assertNotIn(saved, self.settings_file(), "saved while the menu is open")
            console = Console(unit.base)
            try:
                self.assertEqual("connect logged in as admin\n", console.ask('connect admin "%s"' % password))
                self.assertTrue(console.ask("set %s %s" % (BAND, new_band)).startswith("setr"))
                console.ask(r'set \\Node\SV\Password "%s"' % new_password)
            finally:
                console.close()
            # At once: within a second of the password's change.
            asked = time.monotonic()
            if end == "quit":
                unit.keys("quit")
            else:
                os.killpg(unit.process.pid, end)
            self.assertEqual(status, unit.end(), unit.output() + unit.errors())
            print("%s: the unit ended %.1f s after it was asked" % (name, time.monotonic() - asked))
            self.assertNotIn("ended (status", unit.errors(), "a program ended before it was asked")
            self.assertEqual([], rig.unit_processes(self.flash), "processes left")
            password, band, timeout = new_password, new_band, new_timeout
        unit = self.start("unit-restart")
        self.check_kept(unit, password, band, timeout)
        # The start-up lines name no password, the old one nor the new.
        self.assertIn('connect admin "<password>"', unit.output())
        self.assertNotIn('connect admin ""', unit.output())
        self.assertNotIn(password, unit.output())
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())

    def check_kept(self, unit, password, band, timeout):
        """The unit has the password (and no other), the band's value and
        the time-out from the run before."""
        if timeout is not None:
            self.assertIn("<HomeTimeOut>%d</HomeTimeOut>" % timeout, self.settings_file())
        console = Console(unit.base)
        try:
            if password:
                self.assertEqual("error could not connect as admin\n", console.ask('connect admin ""'))
            self.assertEqual("connect logged in as admin\n", console.ask('connect admin "%s"' % password))
            if band is not None:
                self.assertEqual('get %s "%sdB"\n' % (BAND, band), console.ask("get " + BAND))
        finally:
            console.close()

    def test_the_readmes_factory_reset_ends_the_run_and_leaves_the_units_password_and_name(self):
        # A unit with a password and a device name of its own.
        unit = self.start("before-reset")
        console = Console(unit.base)
        try:
            self.assertEqual("connect logged in as admin\n", console.ask('connect admin ""'))
            console.ask(r'set \\Node\SV\Password "Rs1-reset"')
            self.assertTrue(console.ask(r'set \\Node\SV\DeviceName "Pello"').startswith("setr"))
        finally:
            console.close()
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())
        # The README's steps: Store held at power-up, released, then Wizard,
        # typed as the run starts.
        unit = self.start("factory-reset", "--hold", "Store")
        unit.keys("release Store")
        unit.keys("Wizard")
        self.assertEqual(0, unit.end(), unit.output() + unit.errors())
        self.assertRegex(unit.errors(), r"(?m)^run-unit: controller ended \(status 0\); its log: \S*/controller\.log$")
        self.assertEqual([], rig.unit_processes(self.flash), "processes left")
        # Started again: the empty password and the unit's name.
        unit = self.start("after-reset")
        console = Console(unit.base)
        try:
            self.assertEqual("connect logged in as admin\n", console.ask('connect admin ""'))
            self.assertEqual('get "\\\\Node\\SV\\DeviceName" "Pelko"\n', console.ask(r"get \\Node\SV\DeviceName"))
        finally:
            console.close()
        unit.keys("quit")
        self.assertEqual(0, unit.end(), unit.errors())

    def test_a_soft_reset_confirmed_ends_the_run_and_one_cancelled_reaches_home(self):
        # As a user types them: the answer once the question shows. (Sent
        # with the release in one write, each answer acts too: see
        # unit_keys_test.py.)
        cases = [
            # name, the key that answers "Yes: Press WIZARD / No: Press UTILITY", whether the run ends
            ("confirmed", "Wizard", True),
            ("cancelled", "Utility", False),
        ]
        for name, answer, ends in cases:
            with self.subTest(case=name):
                unit = self.start("soft-reset-" + name, "--hold", "Utility")
                mirror = rig.Mirror(unit.base + 4)
                try:
                    unit.keys("release Utility")
                    self.assertTrue(rig.within(120, lambda: asks_yes_or_no(mirror.last()), 0.05),
                                    "the question never showed")
                    unit.keys(answer)
                    logs = re.search(r"its logs: (.*)$", unit.output(), re.M).group(1)

                    def main_mode():
                        with open(os.path.join(logs, "controller.log"), errors="replace") as f:
                            return "Enter Main Mode" in f.read()
                    if ends:
                        self.assertEqual(0, unit.end(), unit.output() + unit.errors())
                        self.assertIn("run-unit: controller ended (status 0)", unit.errors())
                        self.assertFalse(main_mode(), "the main mode started")
                    else:
                        self.assertTrue(rig.within(120, main_mode), "the main mode never started")
                        self.assertIsNone(unit.process.poll(), unit.errors())
                        unit.keys("quit")
                        self.assertEqual(0, unit.end(), unit.errors())
                        self.assertNotIn("ended (status", unit.errors())
                finally:
                    mirror.close()

    def test_key_lines_written_with_quit_are_carried_out_before_the_end(self):
        # Three taps of a mute and quit in one write, as a script writes
        # them: each tap toggles the mute (the model reports each change),
        # then the run ends.
        unit = self.start("mute-quit")
        mirror = rig.Mirror(unit.base + 4)
        try:
            self.home(unit, mirror)
        finally:
            mirror.close()
        console = keys_test.Console(unit.base)
        try:
            unit.keys("MuteHighR\nMuteHighR\nMuteHighR\nquit")
            self.assertEqual(0, unit.end(), unit.errors())
            self.assertEqual(3, console.wait_toggles(3), "the taps before quit that took effect")
        finally:
            console.close()
        self.assertEqual("", unit.errors())
        self.assertEqual([], rig.unit_processes(self.flash), "processes left")

    def test_the_mac_address_comes_from_the_pcs_own_interface_unless_one_is_given(self):
        expected = default_route_interface()
        unit = self.start("interface")
        found = unit.program_environment("Pelko_Controller").get("PELKO_NET_INTERFACE")
        if expected is not None:
            self.assertEqual(expected, found)
        unit.process.send_signal(signal.SIGTERM)
        self.assertEqual(143, unit.end(), unit.errors())
        unit = self.start("interface-given", settings={"PELKO_NET_INTERFACE": "given0"})
        self.assertEqual("given0", unit.program_environment("Pelko_Controller").get("PELKO_NET_INTERFACE"))
        unit.process.send_signal(signal.SIGTERM)
        self.assertEqual(143, unit.end(), unit.errors())

    def test_the_interface_is_the_default_routes_else_the_first_that_is_not_a_loopback(self):
        header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        subnet = "wlp2s0\t0002A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
        default = "enp3s0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        # A host route to 0.0.0.0 is no default route.
        host_zero = "tun0\t00000000\t00000000\t0005\t0\t0\t0\tFFFFFFFF\t0\t0\t0\n"
        cases = [
            ("the default route's", header + subnet + host_zero + default, {"lo": 772, "wlp2s0": 1}, "enp3s0"),
            ("no default route", header + subnet + host_zero, {"lo": 772, "wlp2s0": 1}, "wlp2s0"),
            ("no routing table", None, {"eth1": 1, "lo": 772}, "eth1"),
            ("a loopback only", header, {"lo": 772}, ""),
        ]
        for name, routes, interfaces, expected in cases:
            with self.subTest(case=name):
                folder = tempfile.mkdtemp(dir=self.work)
                table = os.path.join(folder, "route")
                if routes is not None:
                    with open(table, "w") as f:
                        f.write(routes)
                net = os.path.join(folder, "net")
                for interface, kind in interfaces.items():
                    os.makedirs(os.path.join(net, interface))
                    with open(os.path.join(net, interface, "type"), "w") as f:
                        f.write("%d\n" % kind)
                run = subprocess.run(["bash", "-c", 'source tools/unit-interface.sh && pick_net_interface "$1" "$2" '
                                      '&& printf "%s" "$net_interface"', "pick", table, net],
                                     cwd=rig.TOP, capture_output=True, text=True, timeout=60)
                self.assertEqual(0, run.returncode, run.stderr)
                self.assertEqual(expected, run.stdout)

    def test_quit_or_the_end_of_input_typed_in_the_terminal_panel_ends_the_run(self):
        # The terminal panel's end ends the run, with everything it started:
        # quit typed at its prompt, or Ctrl-D there (the end of its input).
        for name, typed in (("quit", b"quit\r"), ("Ctrl-D", b"\x04")):
            with self.subTest(way=name):
                terminal = single.Terminal(self.flash, rig.free_base(), False)
                try:
                    self.assertTrue(rig.within(600, lambda: b"keys> " in terminal.output or not terminal.read(0.05),
                                               0), "the terminal panel never asked for keys\n" + terminal.text()[-2000:])
                    os.write(terminal.fd, typed)
                    self.assertEqual(0, terminal.wait(60), terminal.text()[-2000:])
                finally:
                    terminal.close()
                self.assertIn("Logs of this run: ", terminal.text())
                self.assertEqual([], rig.unit_processes(self.flash), "processes left")

    def test_the_technician_mode_ending_the_model_is_reported_as_its_own_doing(self):
        unit = self.start("technician", "--hold", "Select", "--hold", "Back")
        report = re.compile(r"^run-unit: model ended \(status 0\), as the technician mode ends it by design; "
                            r"its log: .*/model\.log$", re.M)
        self.assertTrue(rig.within(120, lambda: report.search(unit.errors())), unit.errors())
        self.assertIsNone(unit.process.poll(), "the unit ended with its model")
        unit.process.send_signal(signal.SIGTERM)
        self.assertEqual(143, unit.end(), unit.errors())
        self.assertEqual(1, len(unit.errors().splitlines()), unit.errors())


if __name__ == "__main__":
    rig.main(__doc__)
