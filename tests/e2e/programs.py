"""The programs under test in the end-to-end harness (see desktop.py): where
they are, copies of them, their environment, and a started program with
its event log."""

import os
import re
import shutil
import subprocess
import threading
import time

from processes import _end, _spawn
from waits import SETTLE, TIMEOUT, wait_until

EVENT_PREFIX = "vexilo.events: "


# What a desktop session or a user's shell may carry that reaches the
# programs, Qt's plugins or the window managers: none of it goes to a
# process the harness starts.
SESSION_PREFIXES = ("QT_", "QML_", "QSG_", "LC_", "XDG_", "DBUS_", "KDE", "GNOME", "GTK", "GDK",
                    "GIO", "GSETTINGS", "WAYLAND", "SESSION_MANAGER", "AT_SPI", "FONTCONFIG_")
SESSION_NAMES = ("LANG", "LANGUAGE", "DISPLAY", "XAUTHORITY", "DESKTOP_SESSION", "XMODIFIERS",
                 "NO_AT_BRIDGE", "XCURSOR_THEME", "XCURSOR_SIZE")


def session_free_environment():
    """This process's environment without the desktop session's variables
    (SESSION_PREFIXES, SESSION_NAMES)."""
    return {k: v for k, v in os.environ.items()
            if not k.startswith(SESSION_PREFIXES) and k not in SESSION_NAMES}


def displayless_environment(folder):
    """A session without a display under folder: a HOME and a runtime
    folder of its own, no DISPLAY, no WAYLAND_DISPLAY, no session bus, a
    UTF-8 locale."""
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(home)
    os.mkdir(runtime, 0o700)
    env = session_free_environment()
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8", LANG="C.UTF-8",
               DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(runtime, "no-bus"))
    return env


def program_path(name):
    """A program by file name from $VEXILO_BIN, or a path as it is."""
    if os.sep in name:
        return name
    folder = os.environ.get("VEXILO_BIN")
    if not folder:
        raise RuntimeError("VEXILO_BIN is not set: point it at the build's bin folder")
    path = os.path.join(folder, name)
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"no program {path}: build it first")
    return path


def picture_folder(path):
    """The folder a program reads its pictures from, as its messages name
    it: ../share/vexilo/nato! from the program's own folder."""
    bin_folder = os.path.dirname(os.path.realpath(path))
    return os.path.normpath(os.path.join(bin_folder, os.pardir, "share", "vexilo", "nato!"))


def copy_program(name, dest, pictures=True):
    """Copies a built program to <dest>/bin and, when pictures is true, its
    picture folder to <dest>/share/vexilo/nato!, the same layout as the build
    and install trees. Returns the copy's path; a test can then remove or
    spoil pictures, or leave the folder out altogether."""
    source = program_path(name)
    os.makedirs(os.path.join(dest, "bin"), exist_ok=True)
    target = os.path.join(dest, "bin", os.path.basename(source))
    shutil.copy2(source, target)
    if pictures:
        share = os.path.join("share", "vexilo", "nato!")
        shutil.copytree(
            os.path.join(os.path.dirname(source), os.pardir, share), os.path.join(dest, share)
        )
    return target


class Program:
    """A program under test, with its event log read from stderr (stdout goes
    the same way). `locale` sets LC_ALL and LANG: "pl_PL.UTF-8" gives Qt the
    Polish decimal comma even where that system locale is not installed.
    `env` adds or overrides variables (None removes one); `args` are the
    command line; `encoding` that of its output (a Windows program's is
    its code page)."""

    def __init__(self, desktop, path, locale="C.UTF-8", env=None, args=(), encoding="utf-8"):
        self.desktop = desktop
        self.path = path
        self._encoding = encoding
        full_env = dict(desktop.env)
        full_env.update(
            QT_QPA_PLATFORM="xcb", LC_ALL=locale, LANG=locale,
            QT_LOGGING_RULES="vexilo.events.debug=true",
            QT_MESSAGE_PATTERN="%{if-category}%{category}: %{endif}%{message}",
        )
        for name, value in (env or {}).items():
            if value is None:
                full_env.pop(name, None)
            else:
                full_env[name] = value
        self._cond = threading.Condition()
        self._lines = []
        self._events = []
        self._position = 0
        self._eof = False
        self.proc = _spawn([path, *args], env=full_env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for raw in self.proc.stdout:
            line = raw.decode(self._encoding, errors="replace").rstrip("\r\n")
            with self._cond:
                self._lines.append(line)
                if line.startswith(EVENT_PREFIX):
                    self._events.append(line[len(EVENT_PREFIX):])
                self._cond.notify_all()
        with self._cond:
            self._eof = True
            self._cond.notify_all()

    # Windows of this program

    def window(self, title, timeout=TIMEOUT):
        """Waits for a visible window of this program whose title matches."""
        pattern = title
        found = wait_until(lambda: self.windows(pattern), timeout,
                           f"a window titled {title!r} of {self.path}",
                           lambda: self.desktop._describe_windows() + self._report())
        return found[0]

    def windows(self, title=None):
        return self.desktop.windows(title, pid=self.proc.pid)

    # The event log

    def events(self):
        """All events so far."""
        with self._cond:
            return list(self._events)

    def output(self):
        """All lines the program wrote so far, events and the rest."""
        with self._cond:
            return list(self._lines)

    @property
    def position(self):
        """Index in events() after the last event that wait_event matched."""
        return self._position

    def count(self, pattern, start=0):
        """How many events from index `start` on match."""
        rx = re.compile(pattern)
        return sum(1 for e in self.events()[start:] if rx.search(e))

    def wait_event(self, pattern, timeout=TIMEOUT):
        """Waits for the next event after the read position that matches;
        returns the re.Match and moves the position past that event."""
        rx = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                for i in range(self._position, len(self._events)):
                    m = rx.search(self._events[i])
                    if m:
                        self._position = i + 1
                        return m
                left = deadline - time.monotonic()
                if self._eof or left <= 0:
                    if self._eof:
                        why = "the program ended"
                    else:
                        why = f"timed out after {timeout} s" + self.desktop._describe_windows()
                    raise AssertionError(f"no event matching {pattern!r}: {why}" + self._report())
                self._cond.wait(left)

    def assert_no_event(self, pattern, quiet_time=SETTLE):
        """Lets the X events drain for quiet_time seconds and fails if an
        event after the read position matches. Does not move the position."""
        rx = re.compile(pattern)
        deadline = time.monotonic() + quiet_time
        with self._cond:
            while True:
                for e in self._events[self._position:]:
                    if rx.search(e):
                        raise AssertionError(f"unexpected event {e!r}" + self._report())
                left = deadline - time.monotonic()
                if left <= 0:
                    return
                self._cond.wait(left)

    def _report(self):
        state = (f"\n{self.path} ended with status {self.proc.returncode}"
                 if self.proc.poll() is not None else f"\n{self.path} is running")
        with self._cond:
            events = self._events
            shown = [("> " if i == self._position else "  ") + e for i, e in enumerate(events)]
            others = [l for l in self._lines if not l.startswith(EVENT_PREFIX)]
        text = state + "; events (> marks the read position):\n" + "\n".join(shown[-40:])
        if others:
            text += "\nother output:\n" + "\n".join(others[-20:])
        return text

    # The process

    @property
    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=TIMEOUT):
        """Waits for the program to end by itself; returns its exit code."""
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.path} still running after {timeout} s"
                                 + self._report()) from None
        self._reader.join(TIMEOUT)
        return code

    def kill(self):
        """Ends the program if it still runs (the fixture does this after each test)."""
        _end(self.proc)
        self._reader.join(TIMEOUT)
        if not self._reader.is_alive():
            self.proc.stdout.close()
