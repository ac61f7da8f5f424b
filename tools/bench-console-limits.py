#!/usr/bin/env python3
"""What a console client, logged in or not, can make the model hold, and how
fast it can guess the password (not a test).

Starts the model program (nodsp, on a flash root, ports and shared-memory
names of its own, all removed at the end) and prints:
  - pause: the model's resident memory before and after four TCP clients
    each send "pause" and 1000 lines of 60,000 bytes, how many lines were
    refused, and the time of a "play" and of another console's "get" sent
    meanwhile;
  - delay: the resident memory before and after 20,000 UDP datagrams that
    each wait on "delay 4294967295", and whether a "?" is still answered;
  - guesses: wrong passwords answered per second on one TCP connection
    (pipelined; then whether the right password logs in at once), on eight
    parallel connections, and in datagrams of 80 guesses and of one (each
    answered, or a second passed, before the next is sent), each for a few
    seconds on a model of its own;
  - login-many: while many loopback addresses (127.0.0.2 ...) guess over
    TCP, one connection each, the time a new connection from 127.0.0.1
    waits for its banner and then for the answer to the right password;
  - login-one, login-one-udp: while eight connections (and a UDP sender)
    guess from 127.0.0.1, the time the right password from that address
    waits, beside (guessers + 1) x the wait between refusals;
  - udp-share: after 64 datagrams "delay 4294967295" and "?" from one
    socket, the time a "delay 50" and "?" from 127.0.0.2 waits for its
    answer, and how many of the 64 are answered, and when;
  - unread: the resident memory after 25, 50, 100 and 200 TCP clients each
    log in, "cd \\\\Node\\Wizard\\SV", pause, send 1000 "ls" lines and play,
    and never read (each count on a model of its own), how many of their
    consoles the model closed, and a fresh client's login and get meanwhile;
  - unread-anon: the same without a login, 1000 "?" lines each, for 50, 200
    and 400 clients;
  - connections: 500 clients (eight an address) that each log in and get
    at once; then 4,000 idle connections (eight an address) attempted
    without a login: how many were taken and
    refused, the model's threads and resident memory, a fresh client's
    login and get while they are held, and again once one has closed;
  - total: 200 logged-in consoles subscribed to \\Node\SV\DeviceName that
    never read, and one client that sets a 60 kB DeviceName 30 times a
    second and reads every reply: whether that client is closed, how many
    of the others are, and the model's resident memory;
  - hold-one: one address (127.0.0.9) opens the 1000 connections of the
    bound and sends a line on each; how many it holds, and the time of a
    right login from 127.0.0.1; hold-many: 125 addresses with 8 each fill
    the bound, the same;
  - guess-5000: 5,000 addresses (127.0.x.y) guess over TCP, one connection
    each, opening a new one whenever theirs is closed; a right login from
    127.0.0.1: the time to its banner and to its answer;
  - burst: 400 and 990 connections (8 per address) opened at once: how many
    had the banner within 10 s and 50 s;
  - burst-stores: on a model that may open 400 descriptors, bursts of 1200
    connections (opened at once every 0.4 s, each burst closed as the next
    opens) while a logged-in client stores 300 presets: the stores not
    answered "setr", and the "Too many open files" lines in the log;
  - login-at-once: 100 and 400 clients of 127.0.0.1 that connect together
    and each send the right password as soon as their banner comes: how
    many are logged in and how many closed, and the time from a banner to
    its login's answer;
  - hold-bound: one address (127.0.0.9) opens 1000 connections at once that
    never log in, holding every place; a right login from 127.0.0.1,
    connecting again 0.1 s after each refusal: the time from its first try
    to its answer.
  - churn: on a model that may open 140 descriptors (12 connections), 40
    connections of 127.0.0.2 that never log in, each closed and opened
    again 4 s after it opened (before the login grace); a right login from
    127.0.0.1, connecting again 0.5 s after each refusal, ten times: the
    time from its first try to its answer, and the refusals. Then floods
    from fewer source addresses than places (11 addresses with 2
    connections each at most) and from more (39 addresses, 1 each), 4 new
    connections a second, held (until the model closes them) or churning
    (each closed 4 s after it opened); against each, ten times, a right
    login from 127.0.0.1 that sends its password 4 s after its banner and
    connects again 0.5 s after a refusal or a close: the time from its
    first try to its banner and to its answer, the refusals, its
    connections closed before their login, and the flood's connections
    closed before and after the 5 s grace. Then one, two and three clients
    of 127.0.0.1 that connect together, each a right login as above (20 s
    at most), and 0.3 s later a held flood from other addresses keeping
    one (18 addresses), two (6) or twelve (2) connections each, 40 new
    connections a second, three runs each: the clients in, when, and how
    often they were closed before their login;
  - churn-bound (also run by --only churn): the same floods at the bound
    of 1000 places, from 500 addresses (3 each at most) and from 1100 (1
    each), 400 new connections a second, five times each; and the groups
    of one, two and three against a held flood from 500 addresses keeping
    two each, 400 new connections a second, three runs each;
  - reopen: on a model that may open 140 descriptors, a held flood from 13
    addresses (one more than places), one connection each, that opens one
    closed or refused again at once (40 a second at most), and the right
    login of churn against it five times, 30 s each;
  - stale: 20 connections of 127.0.0.20 held for 6.5 s (past the login
    grace): how many the model still holds, and after one more of that
    address; then 40 connections of 127.0.0.21 that guess for 6.5 s, and
    the right password from 127.0.0.21 over TCP and over UDP: the time to
    its answer;
  - log: a held flood from 1100 addresses (one connection each), 400 new
    connections a second, at the bound of 1000 places, each new one taking
    the place of a stale one: the connections closed and refused a second,
    and how much the model's log grows in a minute;
  - slow: clients that log in, send 3,000 "ls \\\\Storage\\Presets\\SV" at
    once and then read steadily at 16 to 96 KB/s (one client a rate, all at
    once): for each, whether it was still served after 60 s, or when it was
    closed, and the bytes it read.

Usage: python3 tools/bench-console-limits.py [--model PATH] [--seconds S]
       [--only NAME] [--addresses N] [--samples N]
"""
import argparse
import os
import resource
import selectors
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODEL = os.path.join(REPO, "build-model/Firmware/Model/Pelko_Model")
WRONG = b'connect admin "wrong"\n'


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Client:
    def __init__(self, port, timeout=30, source="127.0.0.1"):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout, source_address=(source, 0))
        self.buffer = b""
        self.read_until(b"Rodevi Console\r\n")

    def read_until(self, needle):
        while needle not in self.buffer:
            data = self.sock.recv(65536)
            if not data:
                raise EOFError("connection closed")
            self.buffer += data
        at = self.buffer.index(needle) + len(needle)
        text, self.buffer = self.buffer[:at], self.buffer[at:]
        return text

    def ask(self, line):
        self.sock.sendall(line.encode() + b"\n")
        return self.read_until(b"\n").decode()

    def close(self):
        self.sock.close()


def start_model(model, work, nofile=None):
    root = os.path.join(work, "flash")
    shutil.copytree(os.path.join(REPO, "Firmware/Model/flash/usr"), os.path.join(root, "usr"))
    # Port 0: the model binds a free port and prints it (a port found free
    # here and closed could be taken by the model's own dspcmd console).
    env = dict(os.environ, PELKO_FLASH_ROOT=root, PELKO_CONSOLE_PORT="0", PELKO_DSPCMD_PORT="0",
               PELKO_SHM_PREFIX=f"pelko-limits-{os.getpid()}-")
    env.pop("PELKO_SHUTDOWN_COMMAND", None)
    log = open(os.path.join(work, "model.log"), "wb")
    limit = None if nofile is None else (lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (nofile, nofile)))
    process = subprocess.Popen([model, "nodsp"], env=env, stdout=log, stderr=subprocess.STDOUT, preexec_fn=limit)
    deadline = time.monotonic() + 60
    printed = b"Model console: TCP and UDP port "
    port = None
    while True:
        if port is None:
            with open(log.name, "rb") as output:
                text = output.read()
            at = text.find(printed)
            if at >= 0 and b"\n" in text[at:]:
                port = int(text[at + len(printed):text.index(b"\n", at)])
        try:
            if port is not None:
                Client(port).close()
                break
        except OSError:
            pass
        if time.monotonic() > deadline or process.poll() is not None:
            raise RuntimeError("the model did not start; see " + log.name)
        time.sleep(0.1)
    time.sleep(1.0)  # start-up's own allocations settle
    return process, port


def bench_pause(pid, port):
    line = b'get "' + b"A" * 60000 + b'"\n'
    clients = [Client(port) for _ in range(4)]
    for client in clients:
        client.sock.sendall(b"pause\n")
        client.read_until(b"paused\n")
    before = rss_mb(pid)
    refused = [0] * len(clients)

    def send(client):
        client.sock.sendall(line * 1000)

    def read(index, client):
        # Replies to refused lines; queued ones answer nothing yet.
        client.sock.settimeout(3)
        try:
            while True:
                data = client.sock.recv(65536)
                if not data:
                    return
                refused[index] += data.count(b"\n")
        except socket.timeout:
            return

    start = time.monotonic()
    threads = [threading.Thread(target=send, args=(c,)) for c in clients]
    threads += [threading.Thread(target=read, args=(i, c)) for i, c in enumerate(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    after = rss_mb(pid)
    sent = time.monotonic() - start
    other = Client(port)
    other.ask('connect admin ""')
    results = {}

    def get_meanwhile():
        begin = time.monotonic()
        other.ask("get \\\\Node\\SV\\DeviceName")
        results["get"] = time.monotonic() - begin

    begin = time.monotonic()
    clients[0].sock.sendall(b"play\n")
    getter = threading.Thread(target=get_meanwhile)
    getter.start()
    clients[0].sock.settimeout(60)
    # The play reply ends with its own empty line.
    reply = bytearray(clients[0].buffer)
    while not reply.endswith(b"\n\n") and reply != b"\n":
        data = clients[0].sock.recv(1 << 20)
        if not data:
            break
        reply += data
    played = time.monotonic() - begin
    getter.join()
    peak = rss_mb(pid)
    print(f"pause: RSS {before:.1f} MB before, {after:.1f} MB after 4 x 1000 lines of 60,000 bytes "
          f"({sent:.1f} s to send), {peak:.1f} MB after a play; refused lines {refused}; "
          f"play reply {len(reply) / 1e6:.2f} MB in {played:.2f} s; another console's get {results['get']:.3f} s")
    for client in clients + [other]:
        client.close()


def bench_delay(pid, port):
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.settimeout(10)
    target = ("127.0.0.1", port)
    udp.sendto(b"?\n", target)
    udp.recvfrom(65536)
    before = rss_mb(pid)
    start = time.monotonic()
    for i in range(1, 20001):
        udp.sendto(b"delay 4294967295\n?\n", target)
        if i % 100 == 0:
            # Keeps the receive buffer from overflowing: "?" is answered once
            # the run before it was handled.
            udp.sendto(b"?\n", target)
            udp.recvfrom(65536)
    took = time.monotonic() - start
    time.sleep(1.0)
    after = rss_mb(pid)
    udp.sendto(b"?\n", target)
    answered = udp.recvfrom(65536)[0].startswith(b"\texit")
    print(f"delay: RSS {before:.1f} MB before, {after:.1f} MB after 20,000 delayed datagrams "
          f"({took:.1f} s to send); '?' answered: {answered}")


def guesses_tcp(port, connections, seconds):
    clients = [Client(port) for _ in range(connections)]
    counts = [0] * connections
    stop = time.monotonic() + seconds

    def run(index, client):
        client.sock.settimeout(1)
        # Keeps a window of lines in flight, as a guesser would.
        in_flight = 0
        while time.monotonic() < stop:
            if in_flight < 1000:
                client.sock.sendall(WRONG * 100)
                in_flight += 100
            try:
                data = client.sock.recv(65536)
            except socket.timeout:
                continue
            replies = data.count(b"\n")
            counts[index] += replies
            in_flight -= replies

    start = time.monotonic()
    threads = [threading.Thread(target=run, args=(i, c)) for i, c in enumerate(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    took = time.monotonic() - start
    for client in clients:
        client.close()
    return sum(counts) / took


def guesses_udp(port, seconds, per_datagram):
    """Sends a datagram of guesses, waits for its answer (at most a second)
    and sends the next, for the given time; wrong passwords answered per
    second."""
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.settimeout(1.0)
    datagram = WRONG * per_datagram
    answered = 0
    start = time.monotonic()
    stop = start + seconds
    while time.monotonic() < stop:
        udp.sendto(datagram, ("127.0.0.1", port))
        try:
            answered += udp.recvfrom(65536)[0].count(b"could not connect")
        except socket.timeout:
            pass
    took = time.monotonic() - start
    udp.close()
    return answered / took


def bench_guesses(port, seconds, mode):
    if mode == "one":
        rate = guesses_tcp(port, 1, seconds)
        # The guesser has gone; the right password from the same address.
        time.sleep(2)
        client = Client(port)
        begin = time.monotonic()
        reply = client.ask('connect admin ""').strip()
        took = time.monotonic() - begin
        client.close()
        print(f"guesses: {rate:.0f}/s on one connection; then the right password: '{reply}' in {took * 1000:.1f} ms")
    elif mode == "parallel":
        print(f"guesses: {guesses_tcp(port, 8, seconds):.0f}/s on 8 parallel connections")
    elif mode == "udp1":
        print(f"guesses: {guesses_udp(port, seconds, 1):.0f}/s in datagrams of 1")
    else:
        # A datagram of 80 guesses is answered once all 80 were checked.
        print(f"guesses: {guesses_udp(port, seconds, 80):.0f}/s answered in datagrams of 80")
        time.sleep(1)


# --- The login wait and the UDP shares -----------------------------------------------

LOGIN_WAIT = 0.5  # the model's wait between refused logins of one address
RIGHT = b'connect admin ""\n'


def loopback(n):
    """The n-th loopback address after 127.0.0.1 (127.0.0.2, ...)."""
    n += 1
    return f"127.{n // 65536 % 256}.{n // 256 % 256}.{n % 256}"


class Guessers:
    """Connections that each send a wrong password as soon as the last one
    is answered, on one thread (a selector), until stopped."""

    def __init__(self, port, sources):
        self.selector = selectors.DefaultSelector()
        self.answered = 0
        self.opened = 0
        for source in sources:
            sock = socket.socket()
            sock.bind((source, 0))
            sock.connect(("127.0.0.1", port))
            sock.setblocking(False)
            self.selector.register(sock, selectors.EVENT_READ, [b"", False])
            self.opened += 1
        self.stopping = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopping:
            for key, _ in self.selector.select(timeout=0.2):
                state = key.data
                try:
                    data = key.fileobj.recv(65536)
                except BlockingIOError:
                    continue
                if not data:
                    self.selector.unregister(key.fileobj)
                    continue
                state[0] += data
                if not state[1]:
                    if b"Rodevi Console\r\n" not in state[0]:
                        continue
                    state[0] = state[0].split(b"Rodevi Console\r\n", 1)[1]
                    state[1] = True
                    key.fileobj.sendall(WRONG)
                    continue
                while b"\n" in state[0]:
                    state[0] = state[0].split(b"\n", 1)[1]
                    self.answered += 1
                    key.fileobj.sendall(WRONG)

    def stop(self):
        self.stopping = True
        self.thread.join()
        for key in list(self.selector.get_map().values()):
            key.fileobj.close()


ANSWER_LIMIT = 120  # seconds a right login is given before it counts as unanswered


def right_login(port, source="127.0.0.1"):
    """A new connection from the source: seconds to its banner, then to the
    answer to the right password (inf for one that did not come within
    ANSWER_LIMIT)."""
    sock = socket.socket()
    sock.settimeout(ANSWER_LIMIT)
    sock.bind((source, 0))
    try:
        return timed_login(sock, port)
    except socket.timeout:
        return float("inf"), float("inf")
    finally:
        sock.close()


def timed_login(sock, port):
    begin = time.monotonic()
    sock.connect(("127.0.0.1", port))
    buffer = b""
    while b"Rodevi Console\r\n" not in buffer:
        data = sock.recv(65536)
        if not data:
            raise EOFError("connection closed before the banner")
        buffer += data
    banner = time.monotonic() - begin
    begin = time.monotonic()
    sock.sendall(RIGHT)
    buffer = buffer.split(b"Rodevi Console\r\n", 1)[1]
    while b"\n" not in buffer:
        try:
            data = sock.recv(65536)
        except socket.timeout:
            return banner, float("inf")
        if not data:
            raise EOFError("connection closed before the login's answer")
        buffer += data
    login = time.monotonic() - begin
    if not buffer.startswith(b"connect logged in as admin"):
        raise RuntimeError("the right password was refused: " + buffer.decode(errors="replace"))
    return banner, login


def spread(values):
    """Min, median and max of the values; None stands for one that never
    came (a login not in within its limit)."""
    ordered = sorted(value for value in values if value is not None)
    missing = len(values) - len(ordered)
    never = f", {missing} of {len(values)} never" if missing else ""
    if not ordered:
        return f"none of {len(values)}"
    return (f"min {ordered[0]:.3f} / median {ordered[len(ordered) // 2]:.3f} / "
            f"max {ordered[-1]:.3f} s{never}")


def bench_login_many(port, addresses, samples):
    start = time.monotonic()
    guessers = Guessers(port, [loopback(n) for n in range(1, addresses + 1)])
    opened = time.monotonic() - start
    time.sleep(3.0)  # every guesser in its rhythm of one guess a wait
    before = guessers.answered
    banners, logins = [], []
    begin = time.monotonic()
    for _ in range(samples):
        banner, login = right_login(port)
        banners.append(banner)
        logins.append(login)
        time.sleep(0.5)
    rate = (guessers.answered - before) / (time.monotonic() - begin)
    guessers.stop()
    print(f"login-many: {addresses} addresses guessing over TCP, one connection each ({opened:.1f} s to open, "
          f"{rate:.0f} refusals/s answered); from 127.0.0.1, {samples} times: a new connection's banner "
          f"{spread(banners)}, the right password {spread(logins)}")


def bench_login_one(port, samples, with_udp):
    guessers = Guessers(port, ["127.0.0.1"] * 8)
    stop = threading.Event()
    udp_answered = [0]

    def udp_guess():
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.settimeout(10)
        while not stop.is_set():
            udp.sendto(WRONG, ("127.0.0.1", port))
            try:
                udp.recvfrom(65536)
                udp_answered[0] += 1
            except socket.timeout:
                pass
        udp.close()

    udp_thread = threading.Thread(target=udp_guess, daemon=True)
    if with_udp:
        udp_thread.start()
    time.sleep(3.0)
    logins = []
    for _ in range(samples):
        logins.append(right_login(port)[1])
    stop.set()
    if with_udp:
        udp_thread.join()
    guessers.stop()
    count = 9 if with_udp else 8
    who = "8 connections and a UDP sender" if with_udp else "8 connections"
    print(f"login-one{'-udp' if with_udp else ''}: {who} guessing from 127.0.0.1; the right password from it, "
          f"{samples} times: {spread(logins)} (({count} guessers + 1) x the wait: {(count + 1) * LOGIN_WAIT:.1f} s)")


def bench_udp_share(port):
    flood = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    target = ("127.0.0.1", port)
    for _ in range(64):
        flood.sendto(b"delay 4294967295\n?\n", target)
    flood.settimeout(10)
    flood.sendto(b"?\n", target)
    flood.recvfrom(65536)  # the flood before it was handled
    flooded = time.monotonic()
    other = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    other.bind(("127.0.0.2", 0))
    other.settimeout(10)
    times = []
    for _ in range(5):
        begin = time.monotonic()
        other.sendto(b"delay 50\n?\n", target)
        try:
            other.recvfrom(65536)
            times.append(time.monotonic() - begin)
        except socket.timeout:
            times.append(float("inf"))
    # The flood's own datagrams: those that waited are answered within the
    # largest bound (60 s), the others were dropped.
    flood.settimeout(1)
    answers = []
    while time.monotonic() < flooded + 65:
        try:
            flood.recvfrom(65536)
            answers.append(time.monotonic() - flooded)
        except socket.timeout:
            pass
    last = f", the last after {max(answers):.1f} s" if answers else ""
    print(f"udp-share: after 64 datagrams 'delay 4294967295' from one socket, 'delay 50' from 127.0.0.2 "
          f"answered in {spread(times)}; of the 64, {len(answers)} answered within 65 s{last}")


LOGIN_BENCHES = ("login-many", "login-one", "login-one-udp", "udp-share")


def login_benches(args):
    return (("login-many", lambda p, port: bench_login_many(port, args.addresses, args.samples)),
            ("login-one", lambda p, port: bench_login_one(port, args.samples, False)),
            ("login-one-udp", lambda p, port: bench_login_one(port, args.samples, True)),
            ("udp-share", lambda p, port: bench_udp_share(port)))


# --- Unread replies and connections ----------------------------------------------------


def threads(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("Threads:"):
                return int(line.split()[1])
    return 0


def settled_rss(pid, seconds=30.0):
    """The resident memory once it has not changed by more than 1 MB for two
    seconds (at most the given time)."""
    last = rss_mb(pid)
    stable_since = time.monotonic()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and time.monotonic() - stable_since < 2.0:
        time.sleep(0.25)
        now = rss_mb(pid)
        if abs(now - last) > 1.0:
            stable_since = time.monotonic()
        last = now
    return last


def first_line(sock):
    """The first line a new connection receives (the banner, or the error
    line of a connection past the bound) and what came after it."""
    received = b""
    while b"\n" not in received:
        data = sock.recv(4096)
        if not data:
            return received, b""
        received += data
    at = received.index(b"\n") + 1
    return received[:at], received[at:]


def fresh_login_and_get(port, result):
    """A client's connect, login and get: the time, or what refused it."""
    begin = time.monotonic()
    try:
        sock = socket.create_connection(("127.0.0.1", port), timeout=60)
        first, rest = first_line(sock)
        if not first.startswith(b"Rodevi Console"):
            result["outcome"] = "refused: " + first.decode(errors="replace").strip()
        else:
            for line in (b'connect admin ""\n', b"get \\\\Node\\SV\\DeviceName\n"):
                sock.sendall(line)
                while b"\n" not in rest:
                    data = sock.recv(4096)
                    if not data:
                        raise EOFError("connection closed")
                    rest += data
                reply, rest = rest[:rest.index(b"\n") + 1], rest[rest.index(b"\n") + 1:]
            result["outcome"] = "answered" if reply.startswith(b"get ") else "got " + reply.decode().strip()
        sock.close()
    except (OSError, EOFError) as error:
        result["outcome"] = "failed: " + str(error)
    result["seconds"] = time.monotonic() - begin


def closed_consoles(work_log):
    with open(work_log, errors="replace") as log:
        text = log.read()
    return {reason: text.count(reason) for reason in (
        "closed: its output passed", "closed: the consoles' output passed", "closed: it took none of its output")}


def bench_unread_replies(pid, port, log, count, login):
    """count clients pause, send 1000 lines, play and never read."""
    start = b'connect admin ""\ncd \\\\Node\\Wizard\\SV\n' if login else b""
    line = b"ls\n" if login else b"?\n"
    before = rss_mb(pid)
    clients = []
    for n in range(count):
        # Without a login, eight an address (more would push its oldest out).
        client = Client(port, source="127.0.0.1" if login else loopback(5000 + n // 8))
        client.sock.sendall(start + b"pause\n")
        client.read_until(b"paused\n")
        clients.append(client)
    for client in clients:
        client.sock.sendall(line * 1000 + b"play\n")
    result = {}
    fresh = threading.Thread(target=fresh_login_and_get, args=(port, result))
    fresh.start()
    fresh.join()
    after = settled_rss(pid)
    closed = closed_consoles(log)
    what = "logged in, 1000 ls" if login else "no login, 1000 ?"
    print(f"unread ({what}): {count} consoles: RSS {before:.1f} MB before, {after:.1f} MB after "
          f"(peak {peak_rss_mb(pid):.1f} MB); closed {closed}; a fresh client's login and get "
          f"{result.get('outcome')} in {result.get('seconds', 0):.3f} s")
    for client in clients:
        client.close()


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def bench_connections(pid, port):
    # 500 clients at once, each logging in and reading a value (eight an
    # address: more of one address without a login push its oldest out).
    clients = [Client(port, source=loopback(3000 + n // 8)) for n in range(500)]
    begin = time.monotonic()
    for client in clients:
        client.sock.sendall(b'connect admin ""\nget \\\\Node\\SV\\DeviceName\n')
    answered = 0
    for client in clients:
        client.read_until(b"logged in as admin\n")
        answered += client.read_until(b"\n").startswith(b"get ")
    print(f"connections: 500 clients logged in and answered: {answered} in {time.monotonic() - begin:.2f} s")
    for client in clients:
        client.close()
    time.sleep(2)

    before_threads, before = threads(pid), rss_mb(pid)
    taken, refused, failed = [], 0, 0
    for n in range(4000):
        try:
            sock = socket.create_connection(("127.0.0.1", port), timeout=30,
                                            source_address=(loopback(4000 + n // 8), 0))
            first, _ = first_line(sock)
            if first.startswith(b"Rodevi Console"):
                taken.append(sock)
            else:
                refused += first.startswith(b"error too many console connections")
                sock.close()
        except OSError:
            failed += 1
    time.sleep(2)
    held_threads, held = threads(pid), settled_rss(pid)
    result = {}
    fresh_login_and_get(port, result)
    print(f"connections: 4000 idle attempted: {len(taken)} taken, {refused} refused with the error line, "
          f"{failed} failed; threads {before_threads} -> {held_threads}, RSS {before:.1f} -> {held:.1f} MB; "
          f"a fresh client meanwhile: {result.get('outcome')} in {result.get('seconds', 0):.3f} s")
    taken.pop().close()
    time.sleep(1)
    result = {}
    fresh_login_and_get(port, result)
    print(f"connections: once one has closed, a fresh client's login and get: {result.get('outcome')} "
          f"in {result.get('seconds', 0):.3f} s")
    for sock in taken:
        sock.close()


UNREAD_BENCHES = [("unread", [(count, True) for count in (25, 50, 100, 200)]),
                  ("unread-anon", [(count, False) for count in (50, 200, 400)])]


def run_unread_benches(args, work, only):
    """Each count on a model of its own; returns the running model, if any, for cleanup."""
    for name, runs in UNREAD_BENCHES:
        if only and only != name:
            continue
        for count, login in runs:
            folder = f"{work}/{name}-{count}"
            process, port = start_model(args.model, folder)
            try:
                bench_unread_replies(process.pid, port, os.path.join(folder, "model.log"), count, login)
            finally:
                process.kill()
                process.wait()
    if not only or only == "connections":
        process, port = start_model(args.model, work + "/connections")
        try:
            bench_connections(process.pid, port)
        finally:
            process.kill()
            process.wait()


# --- The shared output bound, connection places and bursts -----------------------------


def logged_in(port, source="127.0.0.1"):
    sock = socket.socket()
    sock.settimeout(60)
    sock.bind((source, 0))
    sock.connect(("127.0.0.1", port))
    sock.sendall(RIGHT)
    buffer = b""
    while b"logged in as admin\n" not in buffer:
        data = sock.recv(65536)
        if not data:
            raise EOFError("closed before the login")
        buffer += data
    return sock


def bench_total(pid, port, log, seconds=10.0):
    before = rss_mb(pid)
    watchers = []
    for _ in range(200):
        sock = logged_in(port)
        sock.sendall(b"sub \\\\Node\\SV\\DeviceName\n")
        buffer = b""
        while b"subr " not in buffer:
            buffer += sock.recv(65536)
        watchers.append(sock)
    setter = logged_in(port)
    setter.settimeout(30)
    value = "N" * 60000
    sets, closed, buffer = 0, None, b""
    begin = time.monotonic()
    while time.monotonic() - begin < seconds:
        started = time.monotonic()
        try:
            setter.sendall(f'set \\\\Node\\SV\\DeviceName "{value}{sets % 10}"\n'.encode())
            while b"setr " not in buffer or not buffer.endswith(b"\n"):
                data = setter.recv(1 << 20)
                if not data:
                    raise EOFError
                buffer += data
            buffer = b""
        except (OSError, EOFError):
            closed = time.monotonic() - begin
            break
        sets += 1
        time.sleep(max(0.0, 1 / 30 - (time.monotonic() - started)))
    after = settled_rss(pid)
    reasons = closed_consoles(log)
    state = f"closed after {closed:.1f} s" if closed is not None else "not closed"
    print(f"total: 200 non-reading subscribers, one client setting a 60 kB DeviceName 30/s and reading: "
          f"{sets} sets in {seconds:.0f} s, the setter {state}; consoles closed {reasons}; "
          f"RSS {before:.1f} MB before, {after:.1f} MB after (peak {peak_rss_mb(pid):.1f} MB)")
    for sock in watchers + [setter]:
        sock.close()


def open_held(port, sources):
    """Connections from the sources that each send a line once greeted;
    returns the sockets still open after a few seconds."""
    socks = []
    for source in sources:
        sock = socket.socket()
        sock.bind((source, 0))
        sock.settimeout(30)
        try:
            sock.connect(("127.0.0.1", port))
            first, _ = first_line(sock)
        except OSError:
            sock.close()
            continue
        if first.startswith(b"Rodevi Console"):
            sock.sendall(b"?\n")
            socks.append(sock)
        else:
            sock.close()
    time.sleep(2)
    held = []
    for sock in socks:
        sock.setblocking(False)
        try:
            while True:
                data = sock.recv(1 << 20)
                if not data:
                    raise EOFError
        except BlockingIOError:
            held.append(sock)
        except (OSError, EOFError):
            sock.close()
    return held


def bench_hold(port, sources, what, samples):
    held = open_held(port, sources)
    logins, refused = [], 0
    for _ in range(samples):
        # At the bound, one of the address that holds the most connections
        # without a login gives way.
        took, refusals = login_until_in(port)
        logins.append(took)
        refused += refusals
        time.sleep(0.2)
    print(f"{what}: {len(sources)} connections opened, {len(held)} still held; a right login from 127.0.0.1, "
          f"{samples} times, connection to answer: {spread(logins)} ({refused} refusals)")
    for sock in held:
        sock.close()


def received(sock):
    """What a non-blocking socket has for us: None while nothing has come,
    b"" at its end or on an error."""
    try:
        return sock.recv(65536)
    except BlockingIOError:
        return None
    except OSError:
        return b""


class ChurningGuessers:
    """One connection per source address that guesses as soon as its last
    guess is answered, and is opened again whenever it is closed."""

    def __init__(self, port, sources):
        self.port = port
        self.selector = selectors.DefaultSelector()
        self.answered = self.reopened = 0
        self.stopping = False
        for source in sources:
            self.open(source)
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def open(self, source):
        sock = socket.socket()
        sock.setblocking(False)
        sock.bind((source, 0))
        try:
            sock.connect(("127.0.0.1", self.port))
        except BlockingIOError:
            pass
        except OSError:
            sock.close()
            return
        self.selector.register(sock, selectors.EVENT_READ, [source, b"", False])

    def run(self):
        while not self.stopping:
            for key, _ in self.selector.select(timeout=0.2):
                source, buffer, greeted = key.data
                data = received(key.fileobj)
                if data is None:
                    continue
                if not data:
                    self.selector.unregister(key.fileobj)
                    key.fileobj.close()
                    self.reopened += 1
                    self.open(source)
                    continue
                buffer += data
                try:
                    if not greeted and b"Rodevi Console\r\n" in buffer:
                        buffer = buffer.split(b"Rodevi Console\r\n", 1)[1]
                        greeted = True
                        key.fileobj.sendall(WRONG)
                    while greeted and b"\n" in buffer:
                        buffer = buffer.split(b"\n", 1)[1]
                        self.answered += 1
                        key.fileobj.sendall(WRONG)
                except OSError:
                    pass
                key.data[1], key.data[2] = buffer, greeted

    def stop(self):
        self.stopping = True
        self.thread.join()
        for key in list(self.selector.get_map().values()):
            key.fileobj.close()


def bench_guess_5000(port, samples, addresses=5000):
    guessers = ChurningGuessers(port, [loopback(n) for n in range(1, addresses + 1)])
    time.sleep(5.0)
    before, reopened = guessers.answered, guessers.reopened
    banners, logins = [], []
    begin = time.monotonic()
    for _ in range(samples):
        try:
            banner, login = right_login(port)
        except (OSError, EOFError) as error:
            banner, login = float("inf"), float("inf")
            print(f"guess-5000: a right login failed: {error}")
        banners.append(banner)
        logins.append(login)
        time.sleep(0.5)
    took = time.monotonic() - begin
    rate = (guessers.answered - before) / took
    churn = (guessers.reopened - reopened) / took
    guessers.stop()
    print(f"guess-5000: {addresses} addresses guessing over TCP ({rate:.0f} refusals/s, {churn:.0f} connections "
          f"closed and opened again /s); a right login from 127.0.0.1, {samples} times: banner {spread(banners)}, "
          f"answer {spread(logins)}")


def open_at_once(port, sources):
    """A connection from each source address (None: any), none waiting for
    its handshake."""
    socks = []
    for source in sources:
        sock = socket.socket()
        sock.setblocking(False)
        if source is not None:
            sock.bind((source, 0))
        try:
            sock.connect(("127.0.0.1", port))
        except OSError:
            pass  # under way, or failed: its reads tell
        socks.append(sock)
    return socks


def bench_burst(port, count, limit):
    socks = open_at_once(port, [loopback(1000 + n // 8) for n in range(count)])
    begin = time.monotonic()
    selector = selectors.DefaultSelector()
    for sock in socks:
        selector.register(sock, selectors.EVENT_READ, [b""])
    greeted, at = 0, []
    while greeted < count and time.monotonic() - begin < limit:
        for key, _ in selector.select(timeout=0.2):
            data = received(key.fileobj)
            if data is None:
                continue
            key.data[0] += data
            if not data or b"Rodevi Console\r\n" in key.data[0]:
                selector.unregister(key.fileobj)
                if data:
                    greeted += 1
                    at.append(time.monotonic() - begin)
    late = f", the last after {max(at):.2f} s" if at else ""
    print(f"burst: {count} connections opened at once: {greeted} had the banner within {limit:.0f} s{late}")
    for sock in socks:
        sock.close()


class Bursts:
    """Bursts of connections that never log in, opened at once every pace
    seconds, each closed as the next opens, until stopped."""

    def __init__(self, port, size, pace=0.4):
        self.port, self.size, self.pace = port, size, pace
        self.count = 0
        self.stopping = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        socks = []
        while not self.stopping:
            for sock in socks:
                sock.close()
            socks = open_at_once(self.port, [None] * self.size)
            self.count += 1
            time.sleep(self.pace)
        for sock in socks:
            sock.close()

    def stop(self):
        self.stopping = True
        self.thread.join()


def bench_burst_stores(port, log, stores=300, size=1200):
    client = logged_in(port)
    client.settimeout(60)
    bursts = Bursts(port, size)
    failed, buffer = 0, b""
    begin = time.monotonic()
    for n in range(stores):
        client.sendall(f"set \\\\Storage\\Presets\\SV\\Store {n % 75 + 1}\n".encode())
        while b"\n" not in buffer:
            buffer += client.recv(65536)
        line, buffer = buffer.split(b"\n", 1)
        if not line.startswith(b"setr "):
            failed += 1
    took = time.monotonic() - begin
    bursts.stop()
    client.close()
    with open(log, "rb") as output:
        emfile = output.read().count(b"Too many open files")
    print(f"burst-stores: descriptor limit 400, {bursts.count} bursts of {size} connections in {took:.1f} s: "
          f"{failed} of {stores} stores not answered setr; {emfile} 'Too many open files' in the log")


def bench_login_at_once(port, count, limit=60.0):
    socks = open_at_once(port, [None] * count)
    selector = selectors.DefaultSelector()
    for sock in socks:
        selector.register(sock, selectors.EVENT_READ, [b"", None])
    begin = time.monotonic()
    logged, closed, waits, pending = 0, 0, [], count
    while pending and time.monotonic() - begin < limit:
        for key, _ in selector.select(timeout=0.2):
            state = key.data
            data = received(key.fileobj)
            if data is None:
                continue
            if not data:
                closed += 1
            state[0] += data
            if data and state[1] is None and b"Rodevi Console\r\n" in state[0]:
                state[0] = state[0].split(b"Rodevi Console\r\n", 1)[1]
                state[1] = time.monotonic()
                key.fileobj.sendall(RIGHT)
            if data and state[1] is not None and b"\n" in state[0]:
                if state[0].startswith(b"connect logged in as admin"):
                    logged += 1
                    waits.append(time.monotonic() - state[1])
                else:
                    closed += 1
            elif data:
                continue
            selector.unregister(key.fileobj)
            pending -= 1
    late = f"; banner to answer {spread(waits)}" if waits else ""
    print(f"login-at-once: {count} clients of 127.0.0.1: {logged} logged in, {closed} closed, "
          f"{pending} unanswered after {limit:.0f} s{late}")
    for sock in socks:
        sock.close()


def greeted_at_once(port, source, count, limit=30.0):
    """count connections from the source opened at once; the sockets that
    had the banner within the limit."""
    socks = open_at_once(port, [source] * count)
    selector = selectors.DefaultSelector()
    for sock in socks:
        selector.register(sock, selectors.EVENT_READ, [b""])
    greeted = []
    begin = time.monotonic()
    while len(selector.get_map()) and time.monotonic() - begin < limit:
        for key, _ in selector.select(timeout=0.2):
            data = received(key.fileobj)
            if data is None:
                continue
            key.data[0] += data
            if not data or b"Rodevi Console\r\n" in key.data[0]:
                selector.unregister(key.fileobj)
                if data:
                    greeted.append(key.fileobj)
    for sock in socks:
        if sock not in greeted:
            sock.close()
    return greeted


def login_until_in(port, pace=0.1, limit=120.0):
    """A right login from 127.0.0.1 that connects again the pace after each
    refusal (or a connection closed before its answer): the seconds until
    its answer (None when it was not in within the limit), and the
    refusals."""
    begin = time.monotonic()
    refusals = 0
    while time.monotonic() - begin < limit:
        sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        first, rest = first_line(sock)
        if first.startswith(b"Rodevi Console"):
            sock.sendall(RIGHT)
            data = b"-"
            while b"\n" not in rest and data:
                data = sock.recv(4096)
                rest += data
            if b"\n" in rest:
                sock.close()
                return time.monotonic() - begin, refusals
        sock.close()
        refusals += 1
        time.sleep(pace)
    return None, refusals


def bench_hold_bound(port, samples):
    waits = []
    for _ in range(samples):
        begin = time.monotonic()
        held = greeted_at_once(port, "127.0.0.9", 1000)
        filled = time.monotonic() - begin
        took, refusals = login_until_in(port)
        waits.append(took)
        print(f"hold-bound: 127.0.0.9 opened 1000 at once, {len(held)} greeted within {filled:.2f} s; a right login "
              f"from 127.0.0.1 in {spread(waits[-1:])} later ({refusals} refusals)")
        for sock in held:
            sock.close()
        time.sleep(3)
    print(f"hold-bound: {spread(waits)}")


class Churn(threading.Thread):
    """Connections of one address that never log in, each closed and opened
    again the hold after it opened; the first openings spread over a hold."""

    def __init__(self, port, source, count, hold):
        super().__init__(daemon=True)
        self.port, self.source, self.count, self.hold = port, source, count, hold
        self.ending = False

    def run(self):
        begin = time.monotonic()
        due = [begin + self.hold * i / self.count for i in range(self.count)]
        socks = [None] * self.count
        while not self.ending:
            now = time.monotonic()
            for i in range(self.count):
                if now < due[i]:
                    continue
                if socks[i] is not None:
                    socks[i].close()
                socks[i] = open_at_once(self.port, [self.source])[0]
                due[i] = now + self.hold
            time.sleep(0.01)
        for sock in socks:
            if sock is not None:
                sock.close()

    def stop(self):
        self.ending = True
        self.join()


def bench_churn(port, samples):
    churn = Churn(port, "127.0.0.2", 40, 4.0)
    churn.start()
    time.sleep(5.0)  # every place taken, each connection opened again once
    waits, refused = [], 0
    for _ in range(samples):
        took, refusals = login_until_in(port, pace=0.5, limit=60.0)
        waits.append(took)
        refused += refusals
        time.sleep(1.0)
    churn.stop()
    within = sum(1 for wait in waits if wait is not None and wait <= 6.0)
    print(f"churn: 40 connections of 127.0.0.2 opened again 4 s after they opened, 12 places: a right login from "
          f"127.0.0.1 {spread(waits)} from its first try to its answer, {within} of {samples} within 6 s, "
          f"{refused} refusals")


class SpreadFlood(threading.Thread):
    """Connections that never log in from many source addresses, at most
    per_source at a time each: a new one every 1/rate s, from the next
    address that holds fewer. Held, each stays until the model closes it; churning, each is also
    closed hold s after it opened. Counts the connections greeted, refused,
    and closed by the model before and after grace s."""

    def __init__(self, port, sources, rate, hold=None, per_source=1, grace=5.0):
        super().__init__(daemon=True)
        self.port, self.sources, self.rate, self.hold, self.grace = port, sources * per_source, rate, hold, grace
        self.greeted = self.refused = self.closed_young = self.closed_stale = 0
        self.ending = False

    def run(self):
        selector = selectors.DefaultSelector()
        free = list(self.sources)
        opened = {}  # sock: [source, opened at, greeted, buffer]
        next_open = time.monotonic()

        def drop(sock):
            selector.unregister(sock)
            sock.close()
            free.append(opened.pop(sock)[0])

        while not self.ending:
            now = time.monotonic()
            while free and now >= next_open:
                source = free.pop(0)
                sock = open_at_once(self.port, [source])[0]
                opened[sock] = [source, now, False, b""]
                selector.register(sock, selectors.EVENT_READ)
                next_open += 1.0 / self.rate
            if not free:
                next_open = max(next_open, now)
            for key, _ in selector.select(timeout=0.01):
                sock = key.fileobj
                state = opened[sock]
                data = received(sock)
                if data is None:
                    continue
                if data and not state[2]:
                    state[3] += data
                    if b"Rodevi Console\r\n" in state[3]:
                        state[2] = True
                        self.greeted += 1
                    elif b"error too many" in state[3] and b"\n" in state[3]:
                        self.refused += 1
                        drop(sock)
                    continue
                if data:
                    continue
                if state[2]:
                    if time.monotonic() - state[1] < self.grace:
                        self.closed_young += 1
                    else:
                        self.closed_stale += 1
                drop(sock)
            if self.hold is not None:
                now = time.monotonic()
                for sock in [sock for sock, state in opened.items() if now - state[1] >= self.hold]:
                    drop(sock)
        for sock in list(opened):
            drop(sock)

    def stop(self):
        self.ending = True
        self.join()


def patient_login(port, think=4.0, pace=0.5, limit=60.0):
    """A right login from 127.0.0.1 that sends its password think s after
    its banner, and connects again pace s after a refusal or a close before
    its answer: the seconds from its first try to its banner and to its
    answer (None when not in within the limit), the refusals, and the
    connections closed before their login."""
    begin = time.monotonic()
    refusals = closes = 0
    while time.monotonic() - begin < limit:
        sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        first, rest = first_line(sock)
        if not first.startswith(b"Rodevi Console"):
            sock.close()
            refusals += 1
            time.sleep(pace)
            continue
        banner = time.monotonic() - begin
        # Closed while it thinks: the model closed it before its login.
        sock.settimeout(think)
        try:
            gone = sock.recv(4096) == b""
        except socket.timeout:
            gone = False
        except OSError:
            gone = True
        if not gone:
            sock.settimeout(30)
            try:
                sock.sendall(RIGHT)
                answer = rest
                while b"\n" not in answer:
                    data = sock.recv(4096)
                    if not data:
                        break
                    answer += data
                if b"logged in" in answer:
                    sock.close()
                    return banner, time.monotonic() - begin, refusals, closes
            except OSError:
                pass
        sock.close()
        closes += 1
        time.sleep(pace)
    return None, None, refusals, closes


def bench_churn_many(port, places, label, samples):
    """Floods from fewer addresses than places and from as many or more,
    held and churning (each closed 4 s after it opened), and a patient right
    login from 127.0.0.1 against each."""
    if places <= 12:
        shapes = (("fewer", [loopback(n) for n in range(1, places)], 2, 4.0),
                  ("more", [loopback(n) for n in range(1, 40)], 1, 4.0))
    else:
        shapes = (("fewer", [loopback(3000 + n) for n in range(places // 2)], 3, 400.0),
                  ("more", [loopback(3000 + n) for n in range(places + places // 10)], 1, 400.0))
    for what, sources, per_source, rate in shapes:
        for shape, hold in (("held", None), ("churning", 4.0)):
            flood = SpreadFlood(port, sources, rate, hold, per_source)
            flood.start()
            # Every place taken, the held ones stale once.
            time.sleep(min(places, len(sources)) / rate + 5.5)
            banners, answers, refused, closes = [], [], 0, 0
            for _ in range(samples):
                banner, answer, refusals, closed = patient_login(port)
                banners.append(banner)
                answers.append(answer)
                refused += refusals
                closes += closed
                time.sleep(0.5)
            flood.stop()
            print(f"churn, {label}: {shape} flood from {len(sources)} addresses ({what} than places, "
                  f"{per_source} connections each at most), "
                  f"{rate:.0f} new connections/s: a right login thinking 4 s, {samples} times: first try to banner "
                  f"{spread(banners)}, to answer {spread(answers)}; {refused} refusals, {closes} closed before "
                  f"its login; the flood: {flood.greeted} greeted, {flood.refused} refused, {flood.closed_young} "
                  f"closed before 5 s, {flood.closed_stale} after")
            time.sleep(1.0)


def bench_groups(port, places, label, runs, limit=20.0):
    """Clients of 127.0.0.1 that connect together (one, two, three), each a
    patient right login; 0.3 s later a held flood from other addresses that
    keeps one, two or many connections each (one closed or refused is opened
    again at the flood's next turn): the clients in, when, and how often they
    were closed before their login."""
    if places <= 12:
        floods = (("one", [loopback(100 + n) for n in range(places + places // 2)], 1, 40.0),
                  ("two", [loopback(200 + n) for n in range(places // 2)], 2, 40.0),
                  ("many", [loopback(300 + n) for n in range(2)], places, 40.0))
    else:
        floods = (("two", [loopback(4000 + n) for n in range(places // 2)], 2, 400.0),)
    for clients in (1, 2, 3):
        for what, sources, per_source, rate in floods:
            answers, closes, refusals = [], 0, 0
            for _ in range(runs):
                results = [None] * clients

                def client(index):
                    results[index] = patient_login(port, limit=limit)

                logins = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
                for login in logins:
                    login.start()
                time.sleep(0.3)
                flood = SpreadFlood(port, sources, rate, None, per_source)
                flood.start()
                for login in logins:
                    login.join()
                flood.stop()
                for _, answer, refused, closed in results:
                    answers.append(answer)
                    closes += closed
                    refusals += refused
                time.sleep(1.0)
            got_in = sum(1 for answer in answers if answer is not None)
            print(f"churn, {label}: {clients} of 127.0.0.1 connecting together, 0.3 s later a held flood from "
                  f"{len(sources)} addresses keeping {per_source} each ({what}), {rate:.0f} new connections/s, "
                  f"{runs} runs, each trying for {limit:.0f} s: {got_in} of {len(answers)} in, first try to answer "
                  f"{spread(answers)}; {closes} closed before their login ({closes / runs:.1f} a run), "
                  f"{refusals} refusals")


def bench_reopen_at_once(port, tries, limit=30.0):
    """A held flood from one address more than places, one connection each,
    that opens one closed or refused again at once (40 a second at most), so
    that one of its addresses always waits for a place, and a patient right
    login against it, tries times."""
    flood = SpreadFlood(port, [loopback(500 + n) for n in range(13)], 40.0)
    flood.start()
    time.sleep(13 / 40.0 + 5.5)  # every place taken, the first ones stale
    begin, opened = time.monotonic(), flood.greeted + flood.refused
    banners, answers, closes = [], [], 0
    for _ in range(tries):
        banner, answer, _, closed = patient_login(port, limit=limit)
        banners.append(banner)
        answers.append(answer)
        closes += closed
        time.sleep(0.5)
    rate = (flood.greeted + flood.refused - opened) / (time.monotonic() - begin)
    flood.stop()
    got_in = sum(1 for answer in answers if answer is not None)
    print(f"churn, 12 places: a held flood from 13 addresses (one more than places, 1 each) opening one closed or "
          f"refused again at once ({rate:.1f} new connections/s): a right login thinking 4 s, {tries} tries of "
          f"{limit:.0f} s: {got_in} in; first try to banner {spread(banners)}, to answer {spread(answers)}; "
          f"{closes} closed before its login; the flood: {flood.closed_young} closed before 5 s, "
          f"{flood.closed_stale} after")


def bench_log(port, log, seconds=60.0):
    """A held flood from 1100 addresses, one connection each, 400 new
    connections a second, at the bound of 1000 places: once its connections
    are stale each new one takes a stale one's place. How much the model's
    log grows in a minute."""
    flood = SpreadFlood(port, [loopback(3000 + n) for n in range(1100)], 400.0)
    flood.start()
    time.sleep(1100 / 400.0 + 6.0)  # every place taken, and stale once
    closed_by_model = lambda: flood.closed_young + flood.closed_stale
    size, closed, refused, begin = os.path.getsize(log), closed_by_model(), flood.refused, time.monotonic()
    time.sleep(seconds)
    took = time.monotonic() - begin
    grown = os.path.getsize(log) - size
    closed, refused = closed_by_model() - closed, flood.refused - refused
    flood.stop()
    with open(log, "rb") as output:
        output.seek(size)
        lines = output.read(grown).count(b"\n")
    print(f"log: a held flood from 1100 addresses at 400 new connections/s, 1000 places: {closed / took:.0f} "
          f"connections closed for new ones and {refused / took:.0f} refused a second; the model's log grew by "
          f"{grown / 1024:.1f} KB, {lines} lines, in {took:.0f} s")


def still_open(socks):
    """How many of the sockets the model has not closed."""
    count = 0
    for sock in socks:
        sock.setblocking(False)
        try:
            while sock.recv(65536):
                pass
        except BlockingIOError:
            count += 1
        except OSError:
            pass
    return count


def udp_right_login(port, source):
    """The seconds the right password in a datagram from the source waits
    for its answer (inf for none within ANSWER_LIMIT)."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((source, 0))
    sock.settimeout(ANSWER_LIMIT)
    begin = time.monotonic()
    try:
        sock.sendto(RIGHT, ("127.0.0.1", port))
        answer, _ = sock.recvfrom(65536)
    except socket.timeout:
        return float("inf")
    finally:
        sock.close()
    if not answer.startswith(b"connect logged in as admin"):
        raise RuntimeError("the right password was refused: " + answer.decode(errors="replace"))
    return time.monotonic() - begin


def bench_stale(port, samples):
    """An address's stale connections: 20 held past the grace, and one more;
    40 guessing past the grace, and the right password from that address
    over TCP and over UDP."""
    held = greeted_at_once(port, "127.0.0.20", 20)
    time.sleep(6.5)
    stale = still_open(held)
    held += greeted_at_once(port, "127.0.0.20", 1)
    time.sleep(0.5)
    print(f"stale: 20 connections of 127.0.0.20 ({len(held) - 1} greeted) held 6.5 s: {stale} still held; "
          f"after one more: {still_open(held)}")
    for sock in held:
        sock.close()
    guessers = Guessers(port, ["127.0.0.21"] * 40)
    time.sleep(6.5)
    tcp, udp = [], []
    for _ in range(samples):
        tcp.append(right_login(port, "127.0.0.21")[1])
        udp.append(udp_right_login(port, "127.0.0.21"))
    guessers.stop()
    print(f"stale: 40 connections of 127.0.0.21 guessing for 6.5 s; the right password from 127.0.0.21, "
          f"{samples} times: over TCP {spread(tcp)}, over UDP {spread(udp)} ((8 + 1) x the wait: "
          f"{9 * LOGIN_WAIT:.1f} s)")


def bench_slow(port, rates_kb=(16, 24, 32, 48, 64, 96), seconds=60.0):
    results = {}

    def read_at(rate_kb):
        sock = logged_in(port)
        sock.sendall(b"ls \\\\Storage\\Presets\\SV\n" * 3000)
        sock.setblocking(False)
        quota, taken, begin = rate_kb * 1024 // 10, 0, time.monotonic()
        closed = None
        while closed is None and time.monotonic() - begin < seconds:
            time.sleep(0.1)
            left = quota
            while left > 0:
                try:
                    data = sock.recv(left)
                except BlockingIOError:
                    break
                except OSError:
                    data = b""
                if not data:
                    closed = time.monotonic() - begin
                    break
                taken += len(data)
                left -= len(data)
        results[rate_kb] = (closed, taken)
        sock.close()

    threads = [threading.Thread(target=read_at, args=(rate,)) for rate in rates_kb]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for rate in rates_kb:
        closed, taken = results[rate]
        state = f"closed after {closed:.1f} s" if closed is not None else f"served for {seconds:.0f} s"
        print(f"slow: a reader of {rate} KB/s: {state}, {taken} bytes read")


BOUND_BENCHES = ("total", "hold-one", "hold-many", "guess-5000", "burst", "burst-stores", "login-at-once",
                 "hold-bound", "churn", "churn-bound", "reopen", "stale", "log", "slow")


def bound_benches(args):
    return (("total", lambda p, port, log: bench_total(p, port, log)),
            ("hold-one", lambda p, port, log: bench_hold(port, ["127.0.0.9"] * 1000, "hold-one", args.samples)),
            ("hold-many", lambda p, port, log: bench_hold(
                port, [loopback(2000 + n // 8) for n in range(1000)], "hold-many", args.samples)),
            ("guess-5000", lambda p, port, log: bench_guess_5000(port, args.samples)),
            ("burst", lambda p, port, log: (bench_burst(port, 400, 10.0), time.sleep(3),
                                            bench_burst(port, 990, 50.0))),
            ("burst-stores", lambda p, port, log: bench_burst_stores(port, log)),
            ("login-at-once", lambda p, port, log: (bench_login_at_once(port, 100), time.sleep(3),
                                                    bench_login_at_once(port, 400))),
            ("hold-bound", lambda p, port, log: bench_hold_bound(port, min(args.samples, 3))),
            ("churn", lambda p, port, log: (bench_churn(port, args.samples),
                                            bench_churn_many(port, 12, "12 places", args.samples),
                                            bench_groups(port, 12, "12 places", min(args.samples, 3)))),
            ("churn-bound", lambda p, port, log: (bench_churn_many(port, 1000, "1000 places", min(args.samples, 5)),
                                                  bench_groups(port, 1000, "1000 places", min(args.samples, 3)))),
            ("reopen", lambda p, port, log: bench_reopen_at_once(port, min(args.samples, 5))),
            ("stale", lambda p, port, log: bench_stale(port, min(args.samples, 3))),
            ("log", lambda p, port, log: bench_log(port, log)),
            ("slow", lambda p, port, log: bench_slow(port)))


# The descriptor limit some of them run the model under.
NOFILE = {"burst-stores": 400, "churn": 140, "reopen": 140}
# The section a bench runs in as well (--only SECTION), on a model of its own.
SECTION = {"churn-bound": "churn"}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--model", default=MODEL)
    parser.add_argument("--seconds", type=float, default=5.0, help="time of each guessing run")
    parser.add_argument("--only", choices=["pause", "delay", "guesses-one", "guesses-parallel", "guesses-udp",
                                           "guesses-udp1", *LOGIN_BENCHES, *[name for name, _ in UNREAD_BENCHES],
                                           "connections", *BOUND_BENCHES])
    parser.add_argument("--addresses", type=int, default=990, help="login-many: the guessing addresses")
    parser.add_argument("--samples", type=int, default=10, help="login-many, login-one, churn: right logins timed")
    args = parser.parse_args()
    # One descriptor per guessing connection, here and in the model.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, max(args.addresses, 5000) + 1024)), hard))
    work = tempfile.mkdtemp(prefix="pelko-limits-")
    process = None
    try:
        benches = (("pause", lambda p, port: bench_pause(p, port)),
                   ("delay", lambda p, port: bench_delay(p, port)),
                   ("guesses-one", lambda p, port: bench_guesses(port, args.seconds, "one")),
                   ("guesses-parallel", lambda p, port: bench_guesses(port, args.seconds, "parallel")),
                   ("guesses-udp", lambda p, port: bench_guesses(port, args.seconds, "udp")),
                   ("guesses-udp1", lambda p, port: bench_guesses(port, args.seconds, "udp1"))) + login_benches(args)
        for name, bench in benches:
            if args.only and args.only != name:
                continue
            # A model of its own per figure: one's memory does not count in another's.
            process, port = start_model(args.model, work + "/" + name)
            bench(process.pid, port)
            process.kill()
            process.wait()
            process = None
        run_unread_benches(args, work, args.only)
        for name, bench in bound_benches(args):
            if args.only and args.only not in (name, SECTION.get(name)):
                continue
            process, port = start_model(args.model, work + "/" + name, NOFILE.get(name))
            bench(process.pid, port, os.path.join(work, name, "model.log"))
            process.kill()
            process.wait()
            process = None
    finally:
        if process is not None:
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)
        for name in os.listdir("/dev/shm"):
            if name.startswith(f"pelko-limits-{os.getpid()}-"):
                try:
                    os.unlink(os.path.join("/dev/shm", name))
                except OSError:
                    pass


if __name__ == "__main__":
    sys.exit(main())
