#!/usr/bin/env python3
"""Random use of the ORVI window while a line's script drives the remote control.

Runs the real ORVI under an X display with openbox and uses it at random through xdotool:
clicks, double clicks, drags and hovering over the image, right clicks into context menus,
keys (undo and redo among them), the wheel, robot kinds picked in the PCB ribbon (often never
drawn) and a few fixed places (the PCB tutorial, Inspect, the robot table, the property bar).
Meanwhile a thread sends the remote-control requests 101 (add an image with a template), 104
(inspect), 103 (remove all images) and 100 (add an image) every few seconds, each 101 and 104
followed by 203 (verdict) and 204 (robot list) for the same board. ORVI runs with the
sanitizers' reports written into the output folder; the walk stops at the first report, or
when ORVI dies.

After every Inspect and every reply the walk checks that the records agree, and logs each
disagreement as a FINDING (the exit status is then 1):
- ORVI's developer trace "[records]" after each inspection (switched on for the walk): the
  robot table has one row per tool of the image, every robot of the image is drawn to the end,
  and the word on the image tells the image's verdict;
- the replies: a board 203 calls GOOD has no robot that 204 lists with a defect (203 and 204
  are asked twice in a row and compared only when both pairs are alike, so the board did not
  change between them), 101 and 203 tell the same verdict, and a 104 about a board 203 knows
  did not fail (compared whether or not 204 answers). The word on the image is read in every
  language of the translations (Source/ovLanguages/*.ts), as a switch of language during the
  walk stamps its own word.

Every step is written to <out>/walk-<seed>.log with its time, so a failure replays with the
same --seed (the remote-control requests follow their own generator of the same seed).
Not a test of the suite: run by hand, for example

    scripts/randomwalk.py --orvi build-test/bin/ORVI --display :16 --seed 7 --minutes 10 \\
        --server-port 41600 --reply-port 41601 --out /tmp/walk

and with the places of the maximised window at 1600x1000 (the PCB tutorial inspected first, the
robot kinds of the PCB tab picked often):

    --landmarks "tutorial=138,33;tut-pcb=449,78;pcb=726,33;template=1295,546;good=1320,204;\\
bad=1317,225;inspect=707,101;props=924,104;clearall=647,104;kind-rect=323,86;kind-chip=357,86;\\
kind-ring=392,86;kind-bga=323,119;kind-qfp=357,119" --prologue tutorial,tut-pcb,pcb,template,good,inspect,props

Exit status: 0 when the time ran out without a report, 1 with a sanitizer report or a crash.
"""

import argparse
import glob
import xml.etree.ElementTree as ElementTree
import os
import random
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TUTORIAL = os.path.join(HERE, "..", "Source", "ribbons", "tutorials", "pcb")

TRANSLATIONS = os.path.join(HERE, "..", "Source", "ovLanguages")

# The verdict words ORVI writes on a judged image, in English; the other languages' words are
# read from the translations.
BANNER_CONTEXT = "ovSceneProcessingBase"
BANNER_VERDICTS = {"GOOD": "GOOD", "NG": "NG"}


def banner_words(folder=TRANSLATIONS):
    """The verdict each banner word tells, in every language of the translations: the English
    words and each finished translation of them in the banner's context (a language switched
    during the walk stamps its own word)."""
    words = dict(BANNER_VERDICTS)
    for path in sorted(glob.glob(os.path.join(folder, "*.ts"))):
        try:
            root = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError):
            continue
        for context in root.iter("context"):
            if context.findtext("name") != BANNER_CONTEXT:
                continue
            for message in context.iter("message"):
                source = message.findtext("source")
                translation = message.find("translation")
                if source not in BANNER_VERDICTS or translation is None or not translation.text:
                    continue
                if translation.get("type") in ("unfinished", "vanished", "obsolete"):
                    continue
                words[translation.text.strip()] = BANNER_VERDICTS[source]
    return words


# Screen size of the display the walk starts itself; ORVI is maximised on it.
SCREEN_W, SCREEN_H = 1600, 1000


class Log:
    def __init__(self, path):
        self.file = open(path, "w", buffering=1)
        self.start = time.monotonic()
        self.lock = threading.Lock()

    def __call__(self, text):
        with self.lock:
            line = "%9.3f %s" % (time.monotonic() - self.start, text)
            self.file.write(line + "\n")


def request(ident, command, payload):
    data = payload.encode("utf-8")
    return b"ORVI" + b"\0\0\0\0" + struct.pack("<HHi", ident, command, len(data)) + data


class Findings:
    """Disagreements of the records, counted and logged."""

    def __init__(self, log):
        self.log = log
        self.count = 0
        self.lock = threading.Lock()

    def __call__(self, text):
        with self.lock:
            self.count += 1
        self.log("FINDING " + text)


def robot_entries(text):
    """The robots of a 204 reply: (name, type, result) for each "name:type:result;"."""
    entries = []
    for item in filter(None, text.split(";")):
        parts = item.rsplit(":", 2)
        if len(parts) == 3:
            entries.append(tuple(parts))
    return entries


class RemoteLine(threading.Thread):
    """Sends 101, 104, 103 and 100 in turn, a few seconds apart; after 101 and 104 it asks 203
    and 204 about the board and checks that the replies agree."""

    def __init__(self, seed, log, findings, server_port, reply_port, boards, template, records=None):
        super().__init__(daemon=True)
        self.records = records
        self.rng = random.Random(seed * 7919 + 1)
        self.log = log
        self.findings = findings
        self.server_port = server_port
        self.boards = boards
        self.template = template
        self.stop = threading.Event()
        self.reply = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.reply.bind(("127.0.0.1", reply_port))
        self.reply.settimeout(0.2)
        self.send = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.serial = 0
        self.replies = 0

    def ask(self, command, payload, wait, until_reply=False):
        """Sends one request; the reply (result, text) or None. Waits out `wait` seconds, or only
        until the reply with `until_reply` (and always so for 203 and 204)."""
        self.serial = self.serial % 30000 + 1
        ident = self.serial
        self.send.sendto(request(ident, command, payload), ("127.0.0.1", self.server_port))
        self.log("udp send %d %s" % (command, payload))
        answer = None
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline and not self.stop.is_set():
            try:
                data, _ = self.reply.recvfrom(70000)
            except socket.timeout:
                continue
            if data[:8] != b"ORVIORVI" or len(data) < 16:
                continue
            got, result = struct.unpack("<HH", data[8:12])
            text = data[16:].split(b"\0")[0].decode("utf-8", "replace")
            self.log("udp reply %d result %d %r" % (got, result, text[:120]))
            if got == ident:
                self.replies += 1
                answer = (result, text)
                if command in (203, 204) or until_reply:
                    break
        return answer

    def settled(self, name):
        """203 and 204 about the board while nothing changed it: the pair asked twice in a row
        and both times alike, or None when the board kept changing (a robot drawn, an Inspect in
        the window) or a request was not answered."""
        for _ in range(3):
            pairs = []
            for _ in range(2):
                verdict = self.ask(203, name, 10.0)
                robots = self.ask(204, name, 10.0)
                if not verdict or not robots or verdict[0] != 0 or robots[0] != 0:
                    self.log("%s: 203 and 204 not compared: answered %s and %s"
                             % (name, verdict and verdict[0], robots and robots[0]))
                    return None
                pairs.append((verdict[1], robots[1]))
            if pairs[0] == pairs[1]:
                return pairs[1]
            self.log("%s changed while 203 and 204 were asked: asked again" % name)
            if self.stop.is_set():
                return None
        self.log("%s: 203 and 204 not compared: the board kept changing" % name)
        return None

    def check(self, command, board, first, judged_before=0):
        """203 and 204 about the board right after 101 or 104, and whether they agree."""
        name = os.path.basename(board)
        said_first = self.ask(203, name, 10.0)
        settled = self.settled(name)
        if not said_first or said_first[0] != 0:
            return
        said = said_first[1]
        # A 104 about a board that is loaded (203 tells its verdict) and a template the line
        # holds has nothing to fail on, whatever 204 answers next: unless the window was judging
        # that board meanwhile, its failure is a finding.
        if command == 104 and first and first[0] != 0:
            judged_meanwhile = self.records and self.records.judged(name) > judged_before
            if judged_meanwhile:
                self.log("%s: 104 failed (%d) while the window judged the board" % (name, first[0]))
            else:
                self.findings("%s: 104 answered failure %d, 203 right after %s" % (name, first[0], said))
        # The window may judge the board again between the reply and 203 (an Inspect of the
        # walk's, a robot drawn by hand): 203 then tells that later verdict, which the trace has
        # checked on its own.
        again = self.records and self.records.judged(name) - judged_before > 1
        if again:
            self.log("%s judged again in the window before 203" % name)
        inspected = self.records.tools(name) if self.records else None
        if not again and settled and inspected is not None and len(robot_entries(settled[1])) != inspected:
            self.log("%s: %d robots in 204, %d inspected: changed in the window before 203"
                     % (name, len(robot_entries(settled[1])), inspected))
            again = True
        if command == 101 and first and first[0] == 0 and ";" in first[1] and not again:
            told = first[1].split(";", 1)[1]
            if told != said:
                self.findings("%s: 101 answered %s, 203 right after %s" % (name, told, said))
        # 203 and 204 asked while the board stood still tell one verdict, whatever happened to
        # the board before: a board called GOOD lists no robot with a defect.
        if settled is None:
            return
        if settled[0] == "GOOD":
            bad = ["%s:%s:%s" % e for e in robot_entries(settled[1]) if e[2].upper() != "GOOD"]
            if bad:
                self.findings("%s: 203 GOOD but 204 lists %s" % (name, ", ".join(bad)))

    def run(self):
        cycle = [101, 104, 103, 100]
        i = 0
        while not self.stop.is_set():
            command = cycle[i % len(cycle)]
            i += 1
            board = self.rng.choice(self.boards)
            payload = {
                101: "%s;%s" % (board, self.template),
                104: "%s;%s" % (os.path.basename(board), self.template)
                if self.rng.random() < 0.5 else os.path.basename(board),
                103: "",
                100: board,
            }[command]
            judged_before = self.records.judged(os.path.basename(board)) if self.records else 0
            wait = self.rng.uniform(2.0, 5.0)
            started = time.monotonic()
            # 203 and 204 follow the reply at once, so that what the walk does in the window
            # meanwhile (a robot drawn, Clear All) rarely changes the board between them.
            first = self.ask(command, payload, wait, until_reply=command in (101, 104))
            if command in (101, 104) and not self.stop.is_set():
                self.check(command, board, first, judged_before)
            self.stop.wait(max(0.0, wait - (time.monotonic() - started)))


class RecordsTrace:
    """Reads ORVI's "[records]" trace lines as they are written and checks each one."""

    PATTERN = re.compile(r"\[records\] (.*) tools=(\d+) robots=(\d+) unfinished=(\d+) rows=(\S+) "
                         r"verdict=(\w+) status=(\d+) banner=(.*)$")
    def __init__(self, path, log, findings, words=None):
        self.words = words if words is not None else banner_words()
        self.path = path
        self.log = log
        self.findings = findings
        self.offset = 0
        self.inspections = 0
        self.by_board = {}
        self.last_tools = {}
        self.lock = threading.Lock()

    def tools(self, name):
        """The number of robots of the board's last inspection the trace has shown, or None."""
        self.poll()
        with self.lock:
            return self.last_tools.get(name)

    def judged(self, name):
        """How many inspections of the board the trace has shown so far (read up to now)."""
        self.poll()
        with self.lock:
            return self.by_board.get(name, 0)

    def poll(self):
        with self.lock:
            self.read()

    def read(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except OSError:
            return
        end = data.rfind(b"\n")
        if end < 0:
            return
        self.offset += end + 1
        for line in data[:end].decode("utf-8", "replace").splitlines():
            m = self.PATTERN.search(line)
            if m:
                self.check(m)

    def check(self, m):
        name, tools, robots, unfinished, rows, verdict, status, banner = m.groups()
        self.inspections += 1
        self.by_board[name] = self.by_board.get(name, 0) + 1
        self.last_tools[name] = int(robots)
        self.log("records %s tools %s robots %s unfinished %s rows %s verdict %s status %s banner %r"
                 % (name, tools, robots, unfinished, rows, verdict, status, banner))
        if int(unfinished):
            self.findings("%s: %s robot(s) not drawn to the end among the image's robots" % (name, unfinished))
        if rows != "-" and int(rows) != int(tools):
            self.findings("%s: the robot table shows %s rows for %s tools" % (name, rows, tools))
        banner = banner.strip()
        if banner in self.words and self.words[banner] != verdict:
            self.findings("%s: the image reads %s, its verdict is %s" % (name, banner, verdict))
        if banner and banner != "-" and banner not in self.words and verdict != "NG" and status == "0":
            self.findings("%s: the image reads %r with the verdict %s" % (name, banner, verdict))


def xdo(display, *args):
    env = dict(os.environ, DISPLAY=display)
    return subprocess.run(["xdotool"] + [str(a) for a in args], env=env, capture_output=True, text=True, timeout=10)


def active_window_name(display):
    r = xdo(display, "getactivewindow", "getwindowname")
    return r.stdout.strip() if r.returncode == 0 else ""


def sanitizer_reports(out):
    return sorted(glob.glob(os.path.join(out, "asan*")) + glob.glob(os.path.join(out, "ubsan*")))


class Walk:
    # Places worth going to more often than chance would (at the maximised layout of the
    # display size above); found on screenshots, they only weight the walk.
    LANDMARKS = {}

    def __init__(self, args, log):
        self.args = args
        self.log = log
        self.rng = random.Random(args.seed)
        self.display = args.display
        self.orvi = None
        self.main_name = None

    # --- one step
    def step(self):
        name = active_window_name(self.display)
        if self.main_name and name and name != self.main_name:
            lowered = name.lower()
            # Never wander around the file system in a file dialog.
            if any(w in lowered for w in ("open", "save", "load", "select", "folder", "file", "export", "print")):
                self.key("Escape", why="file dialog %r" % name)
                return
            if self.rng.random() < 0.6:
                self.key(self.rng.choice(["Escape", "Return"]), why="dialog %r" % name)
                return
        r = self.rng.random()
        if r < 0.22:
            self.click(*self.point(), button=1)
        elif r < 0.30:
            self.click(*self.point(central=True), button=1, repeat=2)
        elif r < 0.40:
            self.drag()
        elif r < 0.50:
            self.hover()
        elif r < 0.58:
            self.context_menu()
        elif r < 0.70:
            self.random_key()
        elif r < 0.74:
            self.undo_or_redo()
        elif r < 0.77:
            self.type_number()
        elif r < 0.80:
            self.wheel()
        elif r < 0.86:
            self.pick_kind()
        else:
            self.landmark()

    def point(self, central=False):
        if central:
            return self.rng.randint(350, SCREEN_W - 350), self.rng.randint(250, SCREEN_H - 120)
        # The title bar's buttons (close among them) are left alone.
        x = self.rng.randint(0, SCREEN_W - 1)
        y = self.rng.randint(30, SCREEN_H - 1)
        return x, y

    def click(self, x, y, button=1, repeat=1):
        self.log("click %d %d button %d x%d" % (x, y, button, repeat))
        xdo(self.display, "mousemove", x, y, "click", "--repeat", repeat, button)

    def drag(self):
        x, y = self.point(central=True)
        button = self.rng.choice([1, 1, 1, 2])
        mods = self.rng.choice([[], [], ["ctrl"], ["shift"], ["alt"]])
        steps = self.rng.randint(2, 10)
        self.log("drag from %d %d button %d mods %s steps %d" % (x, y, button, "+".join(mods) or "-", steps))
        for m in mods:
            xdo(self.display, "keydown", m)
        xdo(self.display, "mousemove", x, y, "mousedown", button)
        for _ in range(steps):
            x = max(0, min(SCREEN_W - 1, x + self.rng.randint(-60, 60)))
            y = max(40, min(SCREEN_H - 1, y + self.rng.randint(-60, 60)))
            xdo(self.display, "mousemove", x, y)
            time.sleep(self.rng.uniform(0.01, 0.08))
        xdo(self.display, "mouseup", button)
        for m in mods:
            xdo(self.display, "keyup", m)
        self.log("drag to %d %d" % (x, y))

    def hover(self):
        n = self.rng.randint(3, 15)
        x, y = self.point(central=True)
        self.log("hover %d moves from %d %d" % (n, x, y))
        for _ in range(n):
            x = max(0, min(SCREEN_W - 1, x + self.rng.randint(-40, 40)))
            y = max(40, min(SCREEN_H - 1, y + self.rng.randint(-40, 40)))
            xdo(self.display, "mousemove", x, y)
            time.sleep(self.rng.uniform(0.01, 0.05))

    def context_menu(self):
        x, y = self.point(central=self.rng.random() < 0.7)
        self.click(x, y, button=3)
        time.sleep(0.2)
        if self.rng.random() < 0.7:
            # An entry of the menu that opened below and right of the pointer.
            self.click(x + self.rng.randint(10, 150), y + self.rng.randint(5, 300), button=1)
        else:
            self.key("Escape", why="menu")

    KEYS = ["Escape", "Delete", "Left", "Right", "Up", "Down", "Return", "Tab", "ctrl+a", "ctrl+c", "ctrl+v",
            "ctrl+z", "ctrl+y", "ctrl+x", "ctrl+r", "ctrl+f", "ctrl+k", "ctrl+b", "f", "u", "shift", "space",
            "BackSpace", "Home", "End", "Page_Up", "Page_Down", "plus", "minus"]

    def key(self, key, why=""):
        self.log("key %s%s" % (key, (" (" + why + ")") if why else ""))
        xdo(self.display, "key", key)

    def random_key(self):
        self.key(self.rng.choice(self.KEYS))

    def undo_or_redo(self):
        # A click on the image first, as a user gives the view the keys, then one to three steps.
        if self.rng.random() < 0.5:
            self.click(*self.point(central=True), button=1)
        for _ in range(self.rng.randint(1, 3)):
            self.key(self.rng.choice(["ctrl+z", "ctrl+z", "ctrl+y", "ctrl+shift+z"]), why="undo/redo")

    def pick_kind(self):
        # A robot kind of the PCB ribbon (landmarks named "kind-..."), left undrawn more often
        # than not: Inspect, the line and the tables must not take it for a robot.
        kinds = sorted(k for k in self.LANDMARKS if k.startswith("kind-"))
        if not kinds:
            return self.random_key()
        name = self.rng.choice(kinds)
        x, y = self.LANDMARKS[name]
        self.log("pick %s" % name)
        self.click(x, y, button=1)
        if self.rng.random() < 0.3:
            self.drag()

    def type_number(self):
        text = str(self.rng.choice([0, 1, 5, 12, 57, 123, 999, -40, 2.5]))
        self.log("type %s" % text)
        xdo(self.display, "type", "--delay", 20, text)
        if self.rng.random() < 0.7:
            self.key("Return")

    def wheel(self):
        x, y = self.point(central=True)
        button = self.rng.choice([4, 5])
        self.click(x, y, button=button, repeat=self.rng.randint(1, 4))

    def landmark(self):
        if not self.LANDMARKS:
            return self.click(*self.point(), button=1)
        name = self.rng.choice(sorted(self.LANDMARKS))
        x, y = self.LANDMARKS[name]
        self.log("landmark %s" % name)
        self.click(x, y, button=1)

    # --- ORVI's life
    def start_orvi(self, home):
        out = self.args.out
        env = dict(os.environ)
        env.update(
            {
                "DISPLAY": self.display,
                "HOME": home,
                "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
                "QT_QPA_PLATFORM": "xcb",
                # The "[records]" trace after each inspection, which the walk checks.
                "QT_LOGGING_RULES": "orvi.trace.debug=true",
                "ASAN_OPTIONS": "log_path=%s/asan:detect_leaks=0:halt_on_error=1" % out,
                "UBSAN_OPTIONS": "log_path=%s/ubsan:print_stacktrace=1:halt_on_error=1" % out,
            }
        )
        self.stderr = open(os.path.join(out, "orvi-stderr.log"), "a")
        self.orvi = subprocess.Popen([self.args.orvi], env=env, cwd=home, stdout=self.stderr, stderr=self.stderr)
        self.log("orvi started pid %d" % self.orvi.pid)
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and self.orvi.poll() is None:
            r = xdo(self.display, "search", "--onlyvisible", "--pid", self.orvi.pid)
            if r.returncode == 0 and r.stdout.strip():
                wid = r.stdout.split()[-1]
                xdo(self.display, "windowactivate", "--sync", wid)
                xdo(self.display, "windowsize", wid, SCREEN_W, SCREEN_H - 20)
                xdo(self.display, "windowmove", wid, 0, 0)
                time.sleep(2)
                self.main_name = active_window_name(self.display)
                self.log("orvi window %s %r" % (wid, self.main_name))
                return True
            time.sleep(1)
        return False

    def prologue(self):
        # Brings the window to a state worth walking in (the PCB tutorial inspected, say).
        for name in filter(None, self.args.prologue.split(",")):
            x, y = self.LANDMARKS[name]
            self.log("prologue %s" % name)
            self.click(x, y, button=1)
            time.sleep(3)

    def stop_orvi(self):
        if self.orvi and self.orvi.poll() is None:
            self.orvi.send_signal(signal.SIGTERM)
            try:
                self.orvi.wait(20)
            except subprocess.TimeoutExpired:
                self.orvi.kill()
                self.orvi.wait()


def main():
    global SCREEN_W, SCREEN_H
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orvi", required=True)
    parser.add_argument("--display", default=":16")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--server-port", type=int, default=41600)
    parser.add_argument("--reply-port", type=int, default=41601)
    parser.add_argument("--out", required=True)
    parser.add_argument("--landmarks", default="", help="name=x,y;... places clicked more often")
    parser.add_argument("--prologue", default="", help="landmark names clicked in order after ORVI starts")
    parser.add_argument("--language", default="", help="the language ORVI starts in: Korean, Chinese, Japanese")
    parser.add_argument("--size", default="%dx%d" % (SCREEN_W, SCREEN_H),
                        help="the screen of a display the walk starts itself, and the window's size")
    args = parser.parse_args()
    args.out = os.path.abspath(args.out)
    args.orvi = os.path.abspath(args.orvi)
    SCREEN_W, SCREEN_H = (int(v) for v in args.size.lower().split("x"))
    os.makedirs(args.out, exist_ok=True)
    log = Log(os.path.join(args.out, "walk-%d.log" % args.seed))
    log("seed %d minutes %.1f orvi %s" % (args.seed, args.minutes, args.orvi))

    started = []
    env = dict(os.environ, DISPLAY=args.display)
    if subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True).returncode != 0:
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H), "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(xvfb)
        time.sleep(2)
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started.append(wm)

    home = tempfile.mkdtemp(prefix="orvi-walk-")
    os.makedirs(os.path.join(home, ".config", "KELM"), exist_ok=True)
    os.makedirs(os.path.join(home, "runtime"), mode=0o700, exist_ok=True)
    with open(os.path.join(home, ".config", "KELM", "ORVI.conf"), "w") as conf:
        conf.write("[General]\nRemoteControl_ServerPort=%d\nRemoteControl_ReplyPort=%d\n"
                   % (args.server_port, args.reply_port))
        if args.language:
            conf.write("SoftwareLanguage=%s\n" % args.language)
    boards = []
    folder = os.path.join(home, "line")
    os.makedirs(folder)
    for name in ("board_bad.png", "board_good.png"):
        shutil.copy(os.path.join(TUTORIAL, name), folder)
        boards.append(os.path.join(folder, name))

    findings = Findings(log)
    walk = Walk(args, log)
    for item in filter(None, args.landmarks.split(";")):
        name, xy = item.split("=")
        x, y = xy.split(",")
        Walk.LANDMARKS[name] = (int(x), int(y))
    status = 0
    line = None
    try:
        if not walk.start_orvi(home):
            log("orvi did not show its window")
            return 1
        walk.prologue()
        records = RecordsTrace(os.path.join(args.out, "orvi-stderr.log"), log, findings)
        line = RemoteLine(args.seed, log, findings, args.server_port, args.reply_port, boards, "PCB_Tutorial",
                          records)
        line.start()
        end = time.monotonic() + args.minutes * 60
        steps = 0
        while time.monotonic() < end:
            records.poll()
            if sanitizer_reports(args.out):
                log("sanitizer report: %s" % sanitizer_reports(args.out))
                status = 1
                break
            if walk.orvi.poll() is not None:
                log("orvi ended with %s" % walk.orvi.returncode)
                time.sleep(1)
                if sanitizer_reports(args.out) or walk.orvi.returncode < 0:
                    status = 1
                    break
                # Ended by the walk itself (the quit command): start it again.
                if not walk.start_orvi(home):
                    status = 1
                    break
                walk.prologue()
            walk.step()
            steps += 1
            time.sleep(walk.rng.uniform(0.05, 0.3))
        records.poll()
        if findings.count:
            status = 1
        log("steps %d inspections %d replies %d findings %d status %d"
            % (steps, records.inspections, line.replies, findings.count, status))
    finally:
        if line:
            line.stop.set()
        walk.stop_orvi()
        time.sleep(1)
        reports = sanitizer_reports(args.out)
        if reports:
            log("sanitizer reports: %s" % reports)
            status = 1
        for p in reversed(started):
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(home, ignore_errors=True)
    print("seed %d: %s, %d finding(s) (log %s)"
          % (args.seed, "REPORT" if status else "clean", findings.count, log.file.name))
    return status


if __name__ == "__main__":
    sys.exit(main())
