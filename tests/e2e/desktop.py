r"""A private X desktop for end-to-end tests: Xvfb, a window manager (openbox
unless VEXILO_E2E_WM names another) and real mouse and keyboard input
through xdotool.

How a test uses it:

    import desktop

    class AboutWindowTest(desktop.DesktopTestCase):
        def test_return_from_about_window_sets_up_a_round(self):
            app = self.start_program("nameflag")        # from $VEXILO_BIN
            main = app.window(r"^Vexilo v\.2\.0$")      # waits for it to show
            app.wait_event(r"^activate$")
            app.wait_event(r"^round target=(\d+)$")     # returns the re.Match
            self.desktop.key("alt+o")                   # to the focused window
            about = app.window(r"^O mnie")
            about.wait_active()
            about.screenshot("nameflag-about")          # <screenshots>/nameflag-about.png
            about.close()                               # Alt+F4, as a user would
            app.wait_event(r"^activate$")
            app.wait_event(r"^round target=\d+$")
            main.click(20, 300)                         # client coordinates
            app.wait_event(r"^answer \d+ (right|wrong)$")
            other = self.start_other_application()      # takes the focus
            main.activate()                             # and back, as a task bar does
            app.assert_no_event(r"^activate$")          # nothing, after a short settle
            self.desktop.key("Escape")
            app.wait_event(r'^message "nameflag" ')
            self.desktop.key("Return")
            self.assertEqual(app.wait_exit(), 0)
            self.assertEqual(app.count(r'^message "nameflag" '), 1)

Event waits work on the program's `vexilo.events: <event>` lines on stderr;
the pattern is searched (re.search) in <event>. Each program keeps a read
position: wait_event() looks only at events after the last one it matched and
moves the position past its match, so a sequence of waits also checks the
order. assert_no_event() looks after the position and does not move it.

Every wait polls the X server or the log until a deadline (TIMEOUT, 30 s
unless VEXILO_E2E_TIMEOUT says otherwise: generous, for a loaded machine;
a wait that succeeds ends as soon as it can); the only fixed pauses are the
short settle of assert_no_event(), a key held down (hold_key()) and the
pace of a person, who looks at what a press did before pressing again:
key(), click_at() and hold_key() let PACE pass after the harness's last
press (the programs hold back a press that comes within the desktop's
double-click interval after an answer). A timed-out wait lists the visible
windows and saves a screenshot named after the test.

The harness acts only on the X server's and the window manager's own
answers: a window is active (wait_active, is_active) when the window
manager names it in _NET_ACTIVE_WINDOW and the X server has given it the
input focus; key() sends nothing before the input focus is in the window
the window manager calls active; activate() asks the window manager the
way a task bar does and waits for that answer; a click waits until no
client holds the pointer grabbed (a window manager does while it tells a
click on a title bar from a double click); a click on a close box goes
step by step on the box's looks (lit under the pointer, then pressed).
Before the window manager starts, the harness sends a first key and
pointer event: the server's switch to XTEST's devices announces a new
keymap, on which window managers take their key grabs anew, and a key
sent meanwhile (Alt+F4) would reach the program instead.

Window managers: each module runs under any of WINDOW_MANAGERS, chosen
with VEXILO_E2E_WM (openbox, xfwm4, mutter, kwin; openbox by default).
What differs between them and a test needs, it reads from the desktop:
the frame around a window (Window.frame_extents, from the window
manager's _NET_FRAME_EXTENTS), the free part of the title bar and the
close box (Window.title_bar_span, Window.close_box_point: the window
manager's frame and its button layout, which the harness sets in the
window manager's configuration).

The environment of everything the harness starts is the harness's own:
none of the desktop session's variables (session_free_environment: the
user's Qt settings, locale, display, Wayland, session bus), a private HOME,
XDG folders and runtime folder for each desktop, and a private D-Bus
session bus where its window manager needs one; elsewhere the bus address
names a socket nobody serves, so that no bus is autolaunched. A test sets
a variable on purpose (start_program(env=...), locale=...). The window
manager and that bus run in a process group of their own, ended with the
desktop. Nothing outlives the run: all its files lie in one folder
(RUN_FOLDER, the TMPDIR of the harness and of all it starts), removed at
the end; every process it starts, and what those start, carries a marker
in its environment, and each one still there at the end is ended, by the
reaper (reaper.py) if the harness itself was killed.

The harness's parts, each a module here: windowmanagers.py (the window
managers, their set-up and the tools they need), xlib.py (the harness's
own connection to the X server), processes.py (the run's folder, its
processes and their ending), waits.py (the deadline and the wait),
windows.py (Window), programs.py (Program and the programs' files and
environments); this module the desktop, its input and the test case. A
test module imports this one only: it names all of them.

Run a module with `python3 desktop.py -v test_x` (what CTest does): it exits
with 77, which CTest reports as skipped, when the X tools are missing and
VEXILO_E2E_REQUIRED is not set. `python3 -m unittest test_x` works too.
A new module tests/e2e/test_<x>.py is registered as CTest test e2e_<x>
(under openbox); VEXILO_E2E_EVERY_WM in CMakeLists.txt lists the modules
that also run under each other window manager, as e2e_<x>_<wm>.

Environment: VEXILO_BIN (folder of the built programs), VEXILO_SCREENSHOTS
(folder for screenshots, default ./screenshots), VEXILO_E2E_REQUIRED (fail
instead of skip when a tool is missing), VEXILO_E2E_WM (the window
manager), VEXILO_E2E_TIMEOUT (seconds for a wait).
"""

import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from processes import RUN_FOLDER, RUN_MARKER, _end, _folders, _spawn
from programs import (EVENT_PREFIX, Program, copy_program, displayless_environment,
                      picture_folder, program_path, session_free_environment)
from waits import SETTLE, TIMEOUT, wait_until
from windowmanagers import (DEFAULT_WINDOW_MANAGER, WINDOW_MANAGERS, check_tools,
                            chosen_window_manager, missing_tools)
from windows import Extents, Geometry, Window
from xlib import PointerGrabs

# What the test modules reach through this module.
__all__ = [
    "DEFAULT_WINDOW_MANAGER", "EVENT_PREFIX", "RUN_FOLDER", "RUN_MARKER", "SCREEN", "SCREEN_SIZE",
    "SETTLE", "SKIP_EXIT_CODE", "TIMEOUT", "WINDOW_MANAGERS", "_end", "_folders", "_spawn",
    "Desktop", "DesktopTestCase", "Extents", "Geometry", "Program", "Window", "check_tools",
    "chosen_window_manager", "copy_program", "displayless_environment", "main", "missing_tools",
    "picture_folder", "program_path", "screenshot_dir", "session_free_environment", "wait_until",
]

SCREEN = "1024x768x24"
SCREEN_SIZE = (1024, 768)
# The programs hold back a press that comes within the desktop's
# double-click interval (Qt's mouseDoubleClickInterval, 400 ms) after an
# answer: the harness's presses come this far apart, as a person's do. A
# test of quick presses gives them in one call (key()'s delay, click_at()'s
# repeat).
PACE = 0.5
# Keys that only move the focus: never held back, so not paced.
FOCUS_KEYS = {"Tab", "shift+Tab", "ISO_Left_Tab", "Left", "Right", "Up", "Down"}
SKIP_EXIT_CODE = 77


def screenshot_dir():
    folder = os.environ.get("VEXILO_SCREENSHOTS") or os.path.join(os.getcwd(), "screenshots")
    os.makedirs(folder, exist_ok=True)
    return folder


class Desktop:
    """Xvfb with a window manager on a free display; start() and stop(), or
    `with`. window_manager: a name of WINDOW_MANAGERS, by default the one
    VEXILO_E2E_WM names (openbox when it is unset)."""

    def __init__(self, window_manager=None, screen_size=SCREEN_SIZE):
        self.window_manager = chosen_window_manager(window_manager)
        self.screen_size = tuple(screen_size)
        self.display = None
        self.env = None
        self._xvfb = None
        self._wm = None
        self._bus = None
        self._grabs = None
        self._tmp = None
        self._others = []
        self._programs = []
        self._last_press = None  # when the harness last pressed a key or a button
        self.test_name = "desktop"  # names the screenshot of a timed-out wait

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        self._tmp = tempfile.mkdtemp(prefix="desktop-")
        _folders.append(self._tmp)
        runtime = os.path.join(self._tmp, "runtime")
        os.mkdir(runtime, 0o700)
        read_end, write_end = os.pipe()
        try:
            with open(os.path.join(self._tmp, "xvfb.log"), "wb") as log:
                self._xvfb = _spawn(
                    # -noreset: without it the server resets whenever its last
                    # client leaves, and a client connecting just then (the
                    # window manager right after a probe) is turned away.
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     "%dx%dx24" % self.screen_size, "-dpi", "96",
                     "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log,
                )
            os.close(write_end)
            write_end = None
            number = self._read_line(read_end, "Xvfb", "a display", "xvfb.log")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number

        # Nothing of the user's session: no settings, no bus, no Wayland, a
        # HOME of its own that the window manager keeps its state in.
        home = os.path.join(self._tmp, "home")
        config = os.path.join(home, ".config")
        os.makedirs(config)
        env = session_free_environment()
        # Where the window manager needs no bus, the address names a socket
        # that nobody serves: a client that asks for the session bus (Qt's
        # accessibility, a platform theme) finds none. With no address at
        # all, libdbus would autolaunch a bus through dbus-launch (package
        # dbus-x11), which outlives the program and writes into the runtime
        # folder.
        env.update(DISPLAY=self.display, HOME=home, XDG_RUNTIME_DIR=runtime,
                   DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(runtime, "no-bus"),
                   XDG_CONFIG_HOME=config,
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"))
        wm = self.window_manager
        env.update(wm.env())
        self.env = env
        wm.configure(home, config)

        # The first key and pointer events through XTEST switch the server's
        # core keyboard and pointer to XTEST's own devices, and the keyboard
        # switch announces a new keymap: window managers (and kglobalaccel)
        # then let go of their key grabs and take them anew, and a key sent
        # meanwhile reaches the focused program instead (Alt+F4 under mutter
        # did). So the switch comes now, before anyone listens.
        self.run(["xdotool", "mousemove", str(self.screen_size[0] - 1),
                  str(self.screen_size[1] - 1)])
        self.run(["xdotool", "key", "shift"])

        if wm.needs_bus:
            # A session bus of this desktop, with the system's services that
            # the window manager asks for (xfconfd, kglobalaccel, dconf).
            read_end, write_end = os.pipe()
            try:
                with open(os.path.join(self._tmp, "dbus.log"), "wb") as log:
                    self._bus = _spawn(
                        ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                         f"--print-address={write_end}"],
                        group=True, env=env, pass_fds=(write_end,),
                        stdout=subprocess.DEVNULL, stderr=log)
                os.close(write_end)
                write_end = None
                env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(
                    read_end, "dbus-daemon", "its address", "dbus.log")
            finally:
                os.close(read_end)
                if write_end is not None:
                    os.close(write_end)

        self._grabs = PointerGrabs(self.display)

        def wm_ready():
            if self._wm.poll() is not None:
                raise RuntimeError(f"{wm} ended at start" + self._log_tail("wm.log"))
            return self._wm_manages_the_screen()

        # Openbox can name itself on the root window and then sleep in its
        # loop on requests that came while it was starting (read from the
        # connection during start-up, never handled), so that the first
        # program's window is never managed nor shown (under load, one
        # start in three). The next request that reaches its connection
        # wakes it and it handles them all. So the harness asks for one
        # desktop more and then the configured one again, repeating each
        # request until openbox has done it; a window manager that does
        # not answer even then is started afresh.
        attempts = 3 if wm.name == "openbox" else 1
        for attempt in range(1, attempts + 1):
            with open(os.path.join(self._tmp, "wm.log"), "ab") as log:
                self._wm = _spawn(wm.command(self._tmp), group=True, env=env,
                                  stdout=log, stderr=subprocess.STDOUT)
            wait_until(wm_ready, TIMEOUT, f"{wm} to manage the screen",
                       lambda: self._log_tail("wm.log"))
            if wm.name != "openbox" or self._openbox_answers():
                break
            _end(self._wm)
            if attempt == attempts:
                raise RuntimeError(f"{wm} answers no requests" + self._log_tail("wm.log"))

    def _openbox_answers(self):
        def desktops(n):
            return f"= {n}" in self.run(["xprop", "-root", "_NET_NUMBER_OF_DESKTOPS"],
                                        check=False)

        for n in (2, 1):
            asked = {"at": 0.0}

            def done():
                if desktops(n):
                    return True
                if time.monotonic() - asked["at"] > 1:
                    self.run(["xdotool", "set_num_desktops", str(n)])
                    asked["at"] = time.monotonic()
                return False

            try:
                wait_until(done, 20, f"openbox to have {n} desktops")
            except AssertionError:
                return False
        return True

    def _read_line(self, fd, who, what, log):
        """A line that a starting process writes to the pipe fd."""
        data = b""
        deadline = time.monotonic() + TIMEOUT
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError(f"{who} reported no {what}" + self._log_tail(log))
            chunk = os.read(fd, 256)
            if not chunk:
                raise RuntimeError(f"{who} ended at start" + self._log_tail(log))
            data += chunk
        return data.decode().strip()

    def _wm_manages_the_screen(self):
        """The window manager has announced itself: root names its check
        window, which bears its name, and lists what it supports."""
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"],
                       check=False)
        m = re.search(r"_NET_SUPPORTING_WM_CHECK\(WINDOW\): window id # (0x[0-9a-f]+)", out)
        if not m or "_NET_ACTIVE_WINDOW" not in out:
            return False
        name = self.run(["xprop", "-id", m.group(1), "_NET_WM_NAME"], check=False)
        return "=" in name

    def stop(self):
        for program in self._programs:
            program.kill()
        for other in self._others:
            _end(other)
        self._programs, self._others = [], []
        if self._grabs:
            self._grabs.close()
        if self._wm:
            _end(self._wm, gentle=True)
        if self._bus:
            _end(self._bus, gentle=True)
        if self._xvfb:
            _end(self._xvfb, gentle=True)
        if self._tmp:
            shutil.rmtree(self._tmp, ignore_errors=True)
        self._wm = self._bus = self._grabs = self._xvfb = self._tmp = None

    def _log_tail(self, name):
        try:
            with open(os.path.join(self._tmp, name), errors="replace") as f:
                return ":\n" + "".join(f.readlines()[-15:])
        except OSError:
            return ""

    def run(self, args, check=True):
        """Runs an X tool on this desktop; returns its standard output."""
        result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=TIMEOUT)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed: "
                               + result.stderr.decode(errors="replace").strip())
        return result.stdout.decode(errors="replace")

    # Windows

    def windows(self, title=None, pid=None):
        """The visible top-level windows whose title matches the regex `title`
        (re.search, case-sensitive), of process `pid` if given."""
        args = ["xdotool", "search", "--onlyvisible"]
        args += ["--pid", str(pid)] if pid else ["--name", "."]
        found = []
        for wid in self.run(args, check=False).split():
            window = Window(self, int(wid))
            name = window.title
            if name is not None and (title is None or re.search(title, name)):
                found.append(window)
        return found

    def wait_window(self, title, pid=None, timeout=TIMEOUT):
        """Waits until a visible window's title matches; returns the first match."""
        found = wait_until(lambda: self.windows(title, pid), timeout,
                      f"a window titled {title!r}", self._describe_windows)
        return found[0]

    def active_window(self):
        """The window the window manager reports as active (_NET_ACTIVE_WINDOW),
        or None."""
        out = self.run(["xdotool", "getactivewindow"], check=False).strip()
        return Window(self, int(out)) if out and int(out) else None

    def focus_window(self):
        """The top-level window that holds the X server's input focus (the
        window itself or one inside it), or None."""
        out = self.run(["xdotool", "getwindowfocus"], check=False).strip()
        return Window(self, int(out)) if out.isdigit() and int(out) > 1 else None

    def settled_active_window(self):
        """The active window once the window manager and the X server
        agree on it (it holds the input focus), else None."""
        active = self.active_window()
        return active if active and active == self.focus_window() else None

    def wait_active(self, title, timeout=TIMEOUT):
        """Waits until the active window's title matches and it has the input
        focus; returns it."""
        def active():
            window = self.settled_active_window()
            return window if window and re.search(title, window.title or "") else None
        return wait_until(active, timeout, f"the window titled {title!r} to be active",
                     self._describe_windows)

    def _describe_windows(self):
        active, focus = self.active_window(), self.focus_window()
        lines = [f"  {w!r}{' (active)' if w == active else ''}{' (focus)' if w == focus else ''}"
                 for w in self.windows()]
        if focus is None or focus not in self.windows():
            lines.append(f"  input focus: {focus!r}")
        shot = self.screenshot(self.test_name + "-timeout")
        text = (f"; {self.window_manager}, visible windows:\n" + "\n".join(lines)
                + f"\nscreen saved in {shot}")
        log = self._log_tail("wm.log").strip(":\n")
        if log:
            text += f"\n{self.window_manager}'s last words:\n{log}"
        return text

    # Input: real X events, through XTEST

    def key(self, *keys, delay=None):
        """Presses keys (xdotool names: Escape, Return, space, Tab, shift+Tab,
        alt+k, Left, ...) one after another, `delay` ms apart (xdotool's
        12 by default); they go to the focused window. Waits first until
        the input focus is in the active window: keys never go to a window
        that is losing the focus or not yet given it."""
        presses = not set(keys) <= FOCUS_KEYS
        if presses:
            self._pace()
        self._wait_focus_settled("keys " + " ".join(keys))
        pace = ["--delay", str(delay)] if delay is not None else []
        self.run(["xdotool", "key", "--clearmodifiers", *pace, *keys])
        if presses:
            self._last_press = time.monotonic()

    def quick_inputs(self, *commands):
        """Sends a run of inputs in one xdotool call, its commands chained
        ("mousemove", x, y, "click", "1", "key", "3", ...), as quickly as
        xdotool gives them: one gesture of a hurried user. Paced like key()
        and click_at() before it, once the pointer is free and the input
        focus has settled."""
        self._pace()
        self.wait_pointer_free()
        self._wait_focus_settled("quick inputs")
        self.run(["xdotool", *commands])
        self._last_press = time.monotonic()

    def _pace(self):
        """Lets PACE pass since the harness's last press."""
        if self._last_press is not None:
            since = time.monotonic() - self._last_press
            if since < PACE:
                time.sleep(PACE - since)

    def hold_key(self, key, seconds):
        """Holds a key down (an xdotool name) for `seconds`, as a user who
        leans on it, and lets it go: the X server repeats it meanwhile (a
        release and a press at one time, after its repeat delay). Like
        key(), it waits first until the input focus is in the active
        window. The hold is a fixed pause: its length is what is being
        tested."""
        self._pace()
        self._wait_focus_settled(f"holding {key}")
        self.run(["xdotool", "keydown", "--clearmodifiers", key])
        try:
            time.sleep(seconds)
        finally:
            self.run(["xdotool", "keyup", key])
            self._last_press = time.monotonic()

    def press_until(self, key, done):
        """Presses a key and lets it go once done() holds (e.g. the box
        that it closes is gone), as a person's finger comes up a moment
        after the press: the release then reaches the window that has the
        focus after the press, not the one that the press closed. Paced and
        focus-checked like key()."""
        self._pace()
        self._wait_focus_settled(f"pressing {key}")
        self.run(["xdotool", "keydown", "--clearmodifiers", key])
        try:
            done()
        finally:
            self.run(["xdotool", "keyup", key])
            self._last_press = time.monotonic()

    def modified_key(self, modifier, key):
        """A key with a modifier as a person presses it (alt, then k a
        moment later), not as one chord of xdotool's, whose keys come
        milliseconds apart. Qt's bridge to the accessibility bus holds each
        key event back until the bus has seen it, but not a shortcut: on a
        busy machine the held modifier would come after the shortcut that it
        belongs to, seen as a modifier pressed alone (which closes the menu
        that Alt+letter has just opened)."""
        self._pace()
        self._wait_focus_settled(f"keys {modifier}+{key}")
        self.run(["xdotool", "keydown", "--clearmodifiers", modifier])
        try:
            time.sleep(PACE)
            self.run(["xdotool", "key", key])
        finally:
            self.run(["xdotool", "keyup", modifier])
            self._last_press = time.monotonic()

    def _wait_focus_settled(self, before):
        wait_until(self.settled_active_window, TIMEOUT,
                   f"the input focus to be in the active window before {before}",
                   self._describe_windows)

    def move_pointer(self, x, y):
        # Without --sync, which waits forever when the pointer is already there;
        # the server has handled the move when xdotool has closed its connection.
        self.run(["xdotool", "mousemove", str(x), str(y)])

    def wait_pointer_free(self):
        """Waits until no client holds the pointer grabbed (see PointerGrabs)."""
        wait_until(lambda: not self._grabs.grabbed(), TIMEOUT,
                   f"{self.window_manager} to let go of the pointer", self._describe_windows)

    def click_at(self, x, y, button=1, repeat=1, delay=80):
        """Moves the pointer to the screen position and clicks, once the
        pointer is free (no window manager holds it from a click before);
        `repeat` clicks `delay` ms apart (a double click: 2, and a delay
        within the desktop's double-click time, 400 ms)."""
        self._pace()
        self.wait_pointer_free()
        self.move_pointer(x, y)
        self._click(button, repeat, delay)
        self._last_press = time.monotonic()

    def _click(self, button=1, repeat=1, delay=80):
        args = ["xdotool", "click"]
        if repeat > 1:
            args += ["--repeat", str(repeat), "--delay", str(delay)]
        self.run(args + [str(button)])

    def park_pointer(self):
        """Moves the pointer to the bottom right corner, away from every window."""
        self.move_pointer(self.screen_size[0] - 1, self.screen_size[1] - 1)

    # Screenshots

    def screenshot(self, name, window=None):
        """Saves the whole screen (or one window's client area) as <name>.png
        in the screenshot folder (in its subfolder <window manager> for
        another than openbox); returns the file's path."""
        folder = screenshot_dir()
        if self.window_manager.name != DEFAULT_WINDOW_MANAGER:
            folder = os.path.join(folder, self.window_manager.name)
            os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name + ".png")
        target = str(window.id) if window else "root"
        self.run(["import", "-window", target, path])
        return path

    def grab_screen(self, rect):
        """The pixels of a rectangle of the screen (left, top, width,
        height), as the screen shows them now (PPM bytes)."""
        left, top, width, height = rect
        fd, path = tempfile.mkstemp(suffix=".ppm")
        os.close(fd)
        try:
            self.run(["import", "-window", "root", "-crop",
                      f"{width}x{height}+{left}+{top}", "+repage", path])
            with open(path, "rb") as f:
                return f.read()
        finally:
            os.unlink(path)

    # Another application

    def start_other_application(self, title="Inna aplikacja"):
        """Starts xmessage as a foreign X client in the top left corner and
        returns its window; it takes the focus as a new window does."""
        pattern = "^" + re.escape(title) + "$"
        before = set(self.windows(pattern))  # one started earlier may still be open
        proc = _spawn(["xmessage", "-title", title, "-geometry", "+0+0",
                       "another application"], env=self.env,
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._others.append(proc)
        found = wait_until(lambda: [w for w in self.windows(pattern) if w not in before],
                           TIMEOUT, f"a new window titled {title!r}", self._describe_windows)
        window = found[0]
        window.process = proc
        return window

    def start_program(self, name, locale="C.UTF-8", env=None, args=(), encoding="utf-8"):
        """Starts a program on this desktop; see Program."""
        program = Program(self, program_path(name), locale=locale, env=env, args=args,
                          encoding=encoding)
        self._programs.append(program)
        return program


class DesktopTestCase(unittest.TestCase):
    """One desktop for the test class; programs and other applications
    started through the test are ended after each test."""

    desktop = None
    # A name of WINDOW_MANAGERS for this class's desktop; None: the one
    # VEXILO_E2E_WM names, openbox by default.
    window_manager = None
    # The size of this class's screen.
    screen_size = SCREEN_SIZE

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        check_tools(cls.window_manager)
        cls.desktop = Desktop(cls.window_manager, cls.screen_size)
        cls.addClassCleanup(cls.desktop.stop)
        cls.desktop.start()

    def setUp(self):
        super().setUp()
        self.desktop.test_name = self.id()
        self.desktop.park_pointer()

    def start_program(self, name, **kwargs):
        app = self.desktop.start_program(name, **kwargs)
        self.addCleanup(app.kill)
        return app

    def start_trainer(self, name, main_title, round_pattern):
        """Starts a trainer (a name or a path, as start_program takes it)
        and waits for its first activation and round; returns the program,
        its main window (active) and the round's event as matched by
        round_pattern."""
        app = self.start_program(name)
        main = app.window(main_title)
        app.wait_event(r"^activate$")
        first = app.wait_event(round_pattern)
        main.wait_active()
        return app, main, first

    def open_by_key(self, app, key, title):
        """Presses the key (an access key such as "alt+o") and waits until
        the program's window of that title pattern is active; returns it."""
        self.desktop.key(key)
        return app.window(title).wait_active()

    def check_returns_keep_the_round(self, app, main, returns, new_round):
        """From another application back to the main window, which was the
        program's focused window, each way of `returns` (name -> function):
        the main window is active again and no event of new_round comes."""
        for how, come_back in returns.items():
            with self.subTest(how):
                other = self.start_other_application()
                other.wait_active()
                come_back()
                main.wait_active()
                app.assert_no_event(new_round)

    def close_box(self, app, title, text=None, pattern=None, key="Return"):
        """Waits for the program's next message box with this title, checks
        its text (equal to `text`, or matching `pattern`), closes it with the
        key and waits until it has closed."""
        shown = app.wait_event(r'^message "' + re.escape(title) + r'" "(.*)"$').group(1)
        if text is not None:
            self.assertEqual(shown, text)
        if pattern is not None:
            self.assertRegex(shown, pattern)
        app.window("^" + re.escape(title) + "$").wait_active()
        self.desktop.key(key)
        app.wait_event(r"^message closed$")

    def check_ways_out(self, start, ways_out, title, verdict):
        """For each way out (name -> function of the main window), in a
        fresh program from start(): the verdict box shows once with this
        title and text, and after Return the program ends with code 0."""
        for how, leave in ways_out.items():
            with self.subTest(how):
                app, main, _ = start()
                leave(main)
                self.close_box(app, title, verdict)
                app.wait_event(r"^exit$")
                self.assertEqual(app.wait_exit(), 0)
                self.assertEqual(app.count(r'^message "'), 1)
                self.assertEqual(app.count(r"^exit$"), 1)

    def start_other_application(self, title="Inna aplikacja"):
        window = self.desktop.start_other_application(title)
        self.addCleanup(_end, window.process)
        return window

    def grab(self, window, rect=None, unlike=None):
        """The pixels of the window, or of a client rectangle of it (left,
        top, width, height), once two grabs in a row agree (it has painted)
        and differ from `unlike`."""
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "grab.ppm")
        crop = []
        if rect:
            left, top, width, height = rect
            crop = ["-crop", f"{width}x{height}+{left}+{top}"]

        def pixels():
            self.desktop.run(["import", "-window", str(window.id), *crop, path])
            with open(path, "rb") as f:
                return f.read()

        last = [pixels()]

        def steady():
            now, before = pixels(), last[0]
            last[0] = now
            return now if now == before and now != unlike else None

        return wait_until(steady, TIMEOUT, f"{window!r} to settle")

    def program_copy(self, name, pictures=True):
        """A copy of a built program in a temporary tree; see copy_program."""
        dest = tempfile.mkdtemp(prefix="vexilo-e2e-copy-")
        self.addCleanup(shutil.rmtree, dest, True)
        return copy_program(name, dest, pictures)


def main():
    """Runs test modules like `python3 -m unittest`, but ends with 77 (a
    CTest skip) when the X tools are missing and the tests may be skipped."""
    missing = missing_tools()  # of the window manager VEXILO_E2E_WM names
    if missing and not os.environ.get("VEXILO_E2E_REQUIRED"):
        print("skipped, missing X tools: " + ", ".join(missing))
        sys.exit(SKIP_EXIT_CODE)
    unittest.main(module=None)


if __name__ == "__main__":
    # The test modules import this file as `desktop`: one module, one process list.
    sys.modules["desktop"] = sys.modules[__name__]
    main()
