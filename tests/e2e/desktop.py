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

import atexit
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from collections import namedtuple

import reaper

HERE = os.path.dirname(os.path.abspath(__file__))
OPENBOX_CONFIG = os.path.join(HERE, "openbox-rc.xml")
SCREEN = "1024x768x24"
SCREEN_SIZE = (1024, 768)
# Long enough for a machine busy with other work; a wait that succeeds does
# not take longer for it.
TIMEOUT = float(os.environ.get("VEXILO_E2E_TIMEOUT") or 30.0)
SETTLE = 0.75
# The programs hold back a press that comes within the desktop's
# double-click interval (Qt's mouseDoubleClickInterval, 400 ms) after an
# answer: the harness's presses come this far apart, as a person's do. A
# test of quick presses gives them in one call (key()'s delay, click_at()'s
# repeat).
PACE = 0.5
# Keys that only move the focus: never held back, so not paced.
FOCUS_KEYS = {"Tab", "shift+Tab", "ISO_Left_Tab", "Left", "Right", "Up", "Down"}
SKIP_EXIT_CODE = 77
EVENT_PREFIX = "vexilo.events: "

# Debian package of each tool, for the message when one is missing.
TOOLS = {
    "Xvfb": "xvfb",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "xwininfo": "x11-utils",
    "xprop": "x11-utils",
    "xmessage": "x11-utils",
    "import": "imagemagick",
}

Geometry = namedtuple("Geometry", "x y width height")
Extents = namedtuple("Extents", "left right top bottom")


class WindowManager:
    """How the harness runs one window manager: its command, the tools it
    needs (tool -> Debian package), its environment and configuration in
    the desktop's private HOME, whether it needs a D-Bus session bus, and
    the parts of its title bar that tests click (see title_bar_span and
    close_box_point of Window): the width of the buttons at either end of
    the title bar and the distance of the close box's middle from the
    frame's right edge, for the button layout that configure() sets."""

    name = None
    tools = {}
    needs_bus = False
    title_bar_buttons = (0, 0)  # widths taken by buttons at the left, right
    close_box_from_right = 0
    # The close box lights up under the pointer: a click waits for that
    # answer of the window manager (mutter takes a press that comes
    # before it has handled the pointer's arrival for none).
    close_box_hovers = True

    def command(self, folder):
        raise NotImplementedError

    def env(self):
        """Variables to add to the desktop's environment."""
        return {}

    def configure(self, home, config):
        """Writes the window manager's settings under the private HOME and
        XDG_CONFIG_HOME before it starts."""

    def __repr__(self):
        return self.name


class Openbox(WindowManager):
    name = "openbox"
    tools = {"openbox": "openbox"}
    title_bar_buttons = (22, 48)  # the icon; iconify, maximize, close
    close_box_from_right = 10
    close_box_hovers = False

    def command(self, folder):
        return ["openbox", "--sm-disable", "--config-file", OPENBOX_CONFIG]


class Xfwm4(WindowManager):
    """Xfce's window manager without its compositor; its settings come
    from xfconf (xfconfd, started on the session bus)."""

    name = "xfwm4"
    tools = {"xfwm4": "xfwm4"}
    needs_bus = True
    title_bar_buttons = (32, 80)  # the menu; hide, maximize, close
    close_box_from_right = 15

    def command(self, folder):
        return ["xfwm4", "--compositor=off"]

    def configure(self, home, config):
        folder = os.path.join(config, "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "xfwm4.xml"), "w") as f:
            f.write("""<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfwm4" version="1.0">
  <property name="general" type="empty">
    <property name="theme" type="string" value="Default"/>
    <property name="button_layout" type="string" value="O|HMC"/>
    <property name="use_compositing" type="bool" value="false"/>
  </property>
</channel>
""")


class Mutter(WindowManager):
    """GNOME's window manager, as an X11 window and compositing manager
    (it always composites). Its settings come from GSettings, here from a
    key file in the private XDG_CONFIG_HOME."""

    name = "mutter"
    tools = {"mutter": "mutter"}
    needs_bus = True
    title_bar_buttons = (8, 48)  # nothing; close
    close_box_from_right = 19

    def command(self, folder):
        return ["mutter", "--x11", "--replace", "--sm-disable"]

    def env(self):
        return {"GSETTINGS_BACKEND": "keyfile"}

    def configure(self, home, config):
        folder = os.path.join(config, "glib-2.0", "settings")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "keyfile"), "w") as f:
            f.write("[org/gnome/desktop/wm/preferences]\n"
                    "button-layout=':close'\n")


class KWin(WindowManager):
    """KDE's window manager on X11 without compositing, with its Breeze
    decoration; Alt+F4 and its other shortcuts go through kglobalaccel,
    started on the session bus."""

    name = "kwin"
    tools = {"kwin_x11": "kwin-x11"}
    needs_bus = True
    title_bar_buttons = (34, 100)  # the menu; minimize, maximize, close
    close_box_from_right = 19

    def command(self, folder):
        return ["kwin_x11", "--replace"]

    def env(self):
        return {"KWIN_COMPOSE": "N"}

    def configure(self, home, config):
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "kwinrc"), "w") as f:
            f.write("[org.kde.kdecoration2]\n"
                    "library=org.kde.breeze\n"
                    "ButtonsOnLeft=M\n"
                    "ButtonsOnRight=IAX\n"
                    "\n[Compositing]\n"
                    "Enabled=false\n")


WINDOW_MANAGERS = {wm.name: wm for wm in (Openbox(), Xfwm4(), Mutter(), KWin())}
DEFAULT_WINDOW_MANAGER = "openbox"


def chosen_window_manager(name=None):
    """The window manager by name, or the one VEXILO_E2E_WM names (openbox
    when it is unset)."""
    name = name or os.environ.get("VEXILO_E2E_WM") or DEFAULT_WINDOW_MANAGER
    if name not in WINDOW_MANAGERS:
        raise RuntimeError(f"unknown window manager {name!r} (VEXILO_E2E_WM): "
                           f"one of {', '.join(WINDOW_MANAGERS)}")
    return WINDOW_MANAGERS[name]


def missing_tools(window_manager=None):
    """The tools not on PATH, as 'tool (Debian package)': the X tools and
    those of the window manager (and dbus-daemon where it needs a bus)."""
    wm = chosen_window_manager(window_manager)
    tools = dict(TOOLS, **wm.tools)
    if wm.needs_bus:
        tools["dbus-daemon"] = "dbus-daemon"
    return [f"{tool} ({package})" for tool, package in tools.items() if not shutil.which(tool)]


def check_tools(window_manager=None):
    """Skips (unittest.SkipTest) when tools are missing, unless VEXILO_E2E_REQUIRED is set."""
    missing = missing_tools(window_manager)
    if not missing:
        return
    message = "missing X tools: " + ", ".join(missing)
    if os.environ.get("VEXILO_E2E_REQUIRED"):
        raise RuntimeError(message + " (VEXILO_E2E_REQUIRED is set)")
    raise unittest.SkipTest(message)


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


def screenshot_dir():
    folder = os.environ.get("VEXILO_SCREENSHOTS") or os.path.join(os.getcwd(), "screenshots")
    os.makedirs(folder, exist_ok=True)
    return folder


# Every process and folder we make, so that none outlives the test run,
# whatever ends it.
_processes = []
_folders = []
_processes_lock = threading.Lock()

# Every file of the run lies in one folder of its own: TMPDIR of this
# process (the tempfile module's folder) and of everything it starts, the
# desktops' HOME and runtime folders included. It is removed at the end,
# with whatever anyone wrote into it. The run's sockets lie in it (the
# buses', the Wayland display's of test_display), up to 40 characters
# deeper, and a socket's path has at most 107: in a TMPDIR too deep for
# that, the run's folder is made in /tmp.
RUN_FOLDER = tempfile.mkdtemp(prefix="vexilo-e2e-")
if len(RUN_FOLDER) > 64:
    os.rmdir(RUN_FOLDER)
    RUN_FOLDER = tempfile.mkdtemp(prefix="vexilo-e2e-", dir="/tmp")
tempfile.tempdir = RUN_FOLDER
os.environ["TMPDIR"] = RUN_FOLDER
_folders.append(RUN_FOLDER)

# Every process of the run carries the marker in its environment (see
# reaper.py); each one still there is ended at the end, and by the reaper
# if this process is killed.
RUN_MARKER = reaper.MARKER
os.environ[RUN_MARKER] = f"{os.getpid()}-{os.urandom(8).hex()}"
_reaper_pipe = reaper.start(os.environ[RUN_MARKER], RUN_FOLDER)


def _spawn(args, group=False, **kwargs):
    """Starts a process that ends with the test run. group=True starts it
    in a process group of its own, which _end() ends as a whole: for a
    window manager or a bus and what they start (a D-Bus service, say)."""
    proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, start_new_session=group, **kwargs)
    proc.group = group
    with _processes_lock:
        _processes.append(proc)
    return proc


def _signal(proc, signum):
    try:
        if proc.group:
            os.killpg(proc.pid, signum)  # its group has the leader's id
        elif proc.poll() is None:
            proc.send_signal(signum)
    except (ProcessLookupError, PermissionError):
        pass


def _end(proc, gentle=False):
    if proc.poll() is None or getattr(proc, "group", False):
        if gentle:
            _signal(proc, signal.SIGTERM)
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        # The group's other members may outlive its leader.
        _signal(proc, signal.SIGKILL)
        proc.wait()
        proc.group = False  # gone: its id may be given out again


def _end_all():
    with _processes_lock:
        procs = [p for p in reversed(_processes) if p.poll() is None or p.group]
    for proc in procs:
        _signal(proc, signal.SIGTERM)  # lets Xvfb remove its socket and lock file
    deadline = time.monotonic() + 2
    for proc in procs:
        try:
            proc.wait(timeout=max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            pass
        _signal(proc, signal.SIGKILL)
        proc.wait()
        proc.group = False
    # What left its process group (an autolaunched bus, a D-Bus service).
    reaper.end_marked(os.environ[RUN_MARKER])
    for folder in _folders:
        shutil.rmtree(folder, ignore_errors=True)
    # The reaper's last look, waited for: a reaper still at work as the run
    # ends would count as a process the run left behind.
    reaper.finish(_reaper_pipe)


def _on_sigterm(signum, frame):
    _end_all()
    signal.signal(signum, signal.SIG_DFL)
    os.kill(os.getpid(), signum)


atexit.register(_end_all)
if threading.current_thread() is threading.main_thread():
    for _signum in (signal.SIGTERM, signal.SIGHUP):
        if signal.getsignal(_signum) == signal.SIG_DFL:
            signal.signal(_signum, _on_sigterm)


def wait_until(condition, timeout, what, on_timeout=None):
    """Calls condition() until it returns something true and returns that;
    fails after timeout seconds, naming `what` and adding on_timeout()."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            detail = on_timeout() if on_timeout else ""
            raise AssertionError(f"timed out after {timeout} s waiting for {what}{detail}")
        time.sleep(0.05)


class _PointerGrabs:
    """A connection of the harness's own to the X server (through libX11,
    which the X tools use as well) that tells whether another client holds
    the pointer grabbed: a window manager does while it decides what a
    press on its frame means (xfwm4 waits for a double click on a title
    bar), and a click meanwhile goes to it, not where it was aimed."""

    _x11 = None
    _errors = []
    _handler = None

    @classmethod
    def _library(cls):
        if cls._x11 is None:
            name = ctypes.util.find_library("X11")
            if not name:
                return None
            x = ctypes.CDLL(name)
            x.XOpenDisplay.restype = ctypes.c_void_p
            x.XOpenDisplay.argtypes = [ctypes.c_char_p]
            x.XCloseDisplay.argtypes = [ctypes.c_void_p]
            x.XDefaultRootWindow.restype = ctypes.c_ulong
            x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
            x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [
                ctypes.POINTER(ctypes.c_ulong)] * 2 + [ctypes.POINTER(ctypes.c_int)] * 4 + [
                ctypes.POINTER(ctypes.c_uint)]
            x.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
            x.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
            x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
            # Errors (a window gone between two requests) are noted, not fatal.
            handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
            cls._handler = handler_type(lambda display, event: cls._errors.append(1) or 0)
            x.XSetErrorHandler.argtypes = [handler_type]
            x.XSetErrorHandler(cls._handler)
            cls._x11 = x
        return cls._x11

    def __init__(self, display):
        self._x = self._library()
        self._display = self._x.XOpenDisplay(display.encode()) if self._x else None

    def close(self):
        if self._display:
            self._x.XCloseDisplay(self._display)
            self._display = None

    def _window_under_pointer(self):
        """The innermost window that holds the pointer, or None."""
        x = self._x
        window = x.XDefaultRootWindow(self._display)
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        ints = [ctypes.c_int() for _ in range(4)]
        mask = ctypes.c_uint()
        for _ in range(32):
            if not x.XQueryPointer(self._display, window, ctypes.byref(root), ctypes.byref(child),
                                   *[ctypes.byref(i) for i in ints], ctypes.byref(mask)):
                return None
            if not child.value:
                return window
            window = child.value
        return window

    def grabbed(self):
        """Whether another client holds the pointer grabbed (False when
        this cannot be asked). The test grab is taken on the window that
        holds the pointer, so that it moves the pointer nowhere: no window
        sees it leave or enter."""
        if not self._display:
            return False
        del self._errors[:]
        window = self._window_under_pointer()
        if window is None:
            return False
        # GrabModeAsync = 1; CurrentTime = 0. AlreadyGrabbed = 1, GrabFrozen = 4.
        status = self._x.XGrabPointer(self._display, window, 0, 0, 1, 1, 0, 0, 0)
        if status == 0:
            self._x.XUngrabPointer(self._display, 0)
        self._x.XSync(self._display, 0)
        return status in (1, 4) and not self._errors


class Desktop:
    """Xvfb with a window manager on a free display; start() and stop(), or
    `with`. window_manager: a name of WINDOW_MANAGERS, by default the one
    VEXILO_E2E_WM names (openbox when it is unset)."""

    def __init__(self, window_manager=None):
        self.window_manager = chosen_window_manager(window_manager)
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
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-dpi", "96",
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
        self.run(["xdotool", "mousemove", str(SCREEN_SIZE[0] - 1), str(SCREEN_SIZE[1] - 1)])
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

        self._grabs = _PointerGrabs(self.display)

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
        """Waits until no client holds the pointer grabbed (see _PointerGrabs)."""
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
        self.move_pointer(1023, 767)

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

    def start_program(self, name, locale="C.UTF-8", env=None, args=()):
        """Starts a program on this desktop; see Program."""
        program = Program(self, program_path(name), locale=locale, env=env, args=args)
        self._programs.append(program)
        return program


class Window:
    """A top-level window by its X id. Coordinates are of its client area."""

    def __init__(self, desktop, wid):
        self.desktop = desktop
        self.id = wid
        self.process = None

    def __eq__(self, other):
        return isinstance(other, Window) and other.id == self.id

    def __hash__(self):
        return self.id

    def __repr__(self):
        return f"<window 0x{self.id:x} {self.title!r}>"

    @property
    def title(self):
        """The current title, or None when the window is gone."""
        result = subprocess.run(["xdotool", "getwindowname", str(self.id)],
                                env=self.desktop.env, capture_output=True, timeout=TIMEOUT)
        if result.returncode != 0:
            return None
        return result.stdout.decode("utf-8", errors="replace").rstrip("\n")

    def _info(self):
        return self.desktop.run(["xwininfo", "-id", str(self.id)], check=False)

    def geometry(self):
        """Position of the client area on the screen and its size. (xdotool
        getwindowgeometry adds the frame offset twice under openbox, so the
        absolute position comes from xwininfo.)"""
        info = self._info()
        fields = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("width", "Width"), ("height", "Height")):
            m = re.search(r"^\s*" + label + r":\s*(-?\d+)", info, re.M)
            if not m:
                raise AssertionError(f"no geometry for {self!r}")
            fields[key] = int(m.group(1))
        return Geometry(**fields)

    def outer_rect(self):
        """The window with the window manager's frame on the screen: left,
        top, right, bottom (right and bottom just outside)."""
        g, e = self.geometry(), self.frame_extents()
        return (g.x - e.left, g.y - e.top, g.x + g.width + e.right, g.y + g.height + e.bottom)

    def covers(self, x, y):
        """The window, with its frame, lies over this point of the screen."""
        left, top, right, bottom = self.outer_rect()
        return left <= x < right and top <= y < bottom

    def frame_extents(self):
        """Widths of the window manager's frame: left, right, top (title bar), bottom."""
        out = self.desktop.run(["xprop", "-id", str(self.id), "_NET_FRAME_EXTENTS"])
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        if not m:
            raise AssertionError(f"no frame for {self!r}")
        return Extents(*map(int, m.groups()))

    def is_visible(self):
        return "IsViewable" in self._info()

    def is_active(self):
        """The window manager names it the active window and the X server
        has given it the input focus."""
        return self.desktop.active_window() == self and self.desktop.focus_window() == self

    def wait_active(self, timeout=TIMEOUT):
        wait_until(self.is_active, timeout, f"{self!r} to be active",
                   self.desktop._describe_windows)
        return self

    def wait_hidden(self, timeout=TIMEOUT):
        """Waits until the window is unmapped or destroyed."""
        wait_until(lambda: not self.is_visible(), timeout, f"{self!r} to close",
              self.desktop._describe_windows)

    def _screen(self, x, y):
        g = self.geometry()
        return g.x + x, g.y + y

    def screen_point(self, x, y):
        """Client coordinates on the screen."""
        return self._screen(x, y)

    def click(self, x, y, button=1):
        """A real click at client coordinates; it also activates the window."""
        self.desktop.click_at(*self._screen(x, y), button=button)

    def double_click(self, x, y, delay=80):
        self.desktop.click_at(*self._screen(x, y), repeat=2, delay=delay)

    def move_pointer(self, x, y):
        self.desktop.move_pointer(*self._screen(x, y))

    def title_bar_span(self):
        """The part of the title bar between the window manager's buttons,
        on the screen: (left, right, y of its middle). The frame comes from
        the window manager (_NET_FRAME_EXTENTS), the buttons' widths from
        its button layout (WindowManager.title_bar_buttons)."""
        g, e = self.geometry(), self.frame_extents()
        if e.top <= 0:
            raise AssertionError(f"{self!r} has no title bar under {self.desktop.window_manager}")
        left_buttons, right_buttons = self.desktop.window_manager.title_bar_buttons
        return (g.x - e.left + left_buttons, g.x + g.width + e.right - right_buttons,
                g.y - (e.top + 1) // 2)

    def close_box_point(self):
        """The middle of the close box at the right end of the title bar, on
        the screen."""
        g, e = self.geometry(), self.frame_extents()
        wm = self.desktop.window_manager
        return g.x + g.width + e.right - wm.close_box_from_right, g.y - (e.top + 1) // 2

    def click_title_bar(self):
        """Activates the window by a click on its title bar, touching no widget."""
        left, right, y = self.title_bar_span()
        self.desktop.click_at((left + right) // 2, y)

    def click_close_box(self):
        """Clicks the close box at the right end of the title bar. Where the
        window manager lights the box up under the pointer and draws it
        pressed, the click goes step by step on its answers: the pointer
        comes from outside onto the box, the button goes down once the box
        is lit and up once it shows pressed (mutter takes a press before it
        has handled the pointer's arrival, or a release before the press,
        for nothing)."""
        x, y = self.close_box_point()
        desk = self.desktop
        if not desk.window_manager.close_box_hovers:
            desk.click_at(x, y)
            return
        box = (x - 6, y - 6, 12, 12)
        desk.wait_pointer_free()
        desk.park_pointer()
        unlit = desk.grab_screen(box)
        looks = {}

        def lit():
            # The pointer comes onto the box again now and then, in case the
            # window manager missed its arrival.
            if time.monotonic() > looks.get("enter_again", 0):
                desk.park_pointer()
                desk.move_pointer(x, y)
                looks["enter_again"] = time.monotonic() + 5
            looks["lit"] = desk.grab_screen(box)
            return looks["lit"] != unlit

        wait_until(lit, TIMEOUT, f"the close box of {self!r} to light up under the pointer",
                   desk._describe_windows)
        desk._pace()
        desk.run(["xdotool", "mousedown", "1"])
        try:
            wait_until(lambda: desk.grab_screen(box) not in (unlit, looks["lit"]), TIMEOUT,
                       f"the close box of {self!r} to show pressed", desk._describe_windows)
        finally:
            desk.run(["xdotool", "mouseup", "1"])
            desk._last_press = time.monotonic()

    def close(self):
        """Alt+F4, as a user closes the active window."""
        if not self.is_active():
            raise AssertionError(f"{self!r} is not active; Alt+F4 would close another window")
        self.desktop.key("alt+F4")

    def move_to(self, left, top, timeout=TIMEOUT):
        """Moves the window to this point of the screen, as the user drags
        it there, and waits until the window manager has placed it (its
        frame's top left there, or its inside's: window managers differ)."""
        e = self.frame_extents()
        self.desktop.run(["xdotool", "windowmove", str(self.id), str(left), str(top)])
        wait_until(lambda: self.outer_rect()[:2] == (left, top)
                   or self.geometry()[:2] == (left + e.left, top + e.top),
                   timeout, f"{self!r} to move to {left}, {top}", self.desktop._describe_windows)

    def activate(self, timeout=TIMEOUT):
        """Makes the window active the way a task bar or task switcher does
        (for a return from another application without clicking into it):
        asks the window manager (_NET_ACTIVE_WINDOW from a pager) and waits
        until it is active and has the input focus."""
        self.desktop.run(["xdotool", "windowactivate", str(self.id)])
        return self.wait_active(timeout)

    def minimize(self, timeout=TIMEOUT):
        """Minimizes the window and waits until the window manager has
        unmapped it."""
        self.desktop.run(["xdotool", "windowminimize", str(self.id)])
        self.wait_hidden(timeout)

    def screenshot(self, name):
        return self.desktop.screenshot(name, window=self)


class Program:
    """A program under test, with its event log read from stderr (stdout goes
    the same way). `locale` sets LC_ALL and LANG: "pl_PL.UTF-8" gives Qt the
    Polish decimal comma even where that system locale is not installed.
    `env` adds or overrides variables (None removes one); `args` are the
    command line."""

    def __init__(self, desktop, path, locale="C.UTF-8", env=None, args=()):
        self.desktop = desktop
        self.path = path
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
            line = raw.decode("utf-8", errors="replace").rstrip("\r\n")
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


class DesktopTestCase(unittest.TestCase):
    """One desktop for the test class; programs and other applications
    started through the test are ended after each test."""

    desktop = None
    # A name of WINDOW_MANAGERS for this class's desktop; None: the one
    # VEXILO_E2E_WM names, openbox by default.
    window_manager = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        check_tools(cls.window_manager)
        cls.desktop = Desktop(cls.window_manager)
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
