r"""The accessibility bus of a private desktop (AT-SPI: what screen readers,
magnifiers and desktop automation read), for end-to-end tests that play a
program through it alone.

How a test uses it:

    import atspi

    class ReadingTest(atspi.AccessibleTestCase):
        def test_score(self):
            app = self.start_program("findflag")      # also on the bus
            main = self.window(app, "Vexilo i USNavy v.1.0")
            label = main.find(role="label", name="Zadano :")
            value = main.beside(label)                 # the label right of it
            self.assertEqual(value.text, "0")
            main.find(name="Flaga 5").press()          # its "Press" action
            main.wait_until(lambda: value.text == "1", "the new score")
            self.events.wait_name(value, "1")          # announced on the bus
            print("\n".join(main.dump()))              # roles and names

Each test class gets the desktop of desktop.DesktopTestCase and beside it a
private D-Bus session bus with at-spi-bus-launcher on it, which starts the
accessibility bus and, on the first program's request, the registry
(at-spi2-registryd). The programs are started with that session bus and
with Qt's accessibility switched on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON, as a
running screen reader would have it). The test reads the bus through
Debian's pyatspi, which is built for Debian's own Python: CTest runs these
modules (test_a11y_*.py) with /usr/bin/python3.

pyatspi keeps one connection to one accessibility bus for the whole
process, so a test process has one bus, started with its first test class;
CTest runs each module in a process of its own.

Reading is live: without a running event loop libatspi caches nothing but
an object's interfaces, so every read asks the program. Presses are sent
without waiting for the program's answer, since a press that opens a modal
message box is only answered once the box closes.

The tools: dbus-daemon (Debian package dbus-daemon), at-spi-bus-launcher
and at-spi2-registryd (at-spi2-core) and pyatspi (python3-pyatspi). When
one is missing the tests are skipped, or fail where VEXILO_E2E_REQUIRED is
set, as with the X tools.
"""

import importlib
import os
import re
import select
import shutil
import subprocess
import tempfile
import time
import unittest
import warnings

import desktop

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TIMEOUT = desktop.TIMEOUT

# A session bus of its own, without the system's service files, so that
# nothing is started on demand: the launcher below is the only one.
SESSION_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

_bus = None  # the one bus of this process, see AccessibilityBus.shared()


def missing_tools():
    """What the accessibility bus needs and is missing, as 'tool (Debian package)'."""
    missing = []
    if not shutil.which("dbus-daemon"):
        missing.append("dbus-daemon (dbus-daemon)")
    if not os.access(LAUNCHER, os.X_OK):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        importlib.import_module("pyatspi")
    except (ImportError, ValueError):
        missing.append("pyatspi (python3-pyatspi, for /usr/bin/python3)")
    return missing


def check_tools():
    """Skips (unittest.SkipTest) when tools are missing, unless VEXILO_E2E_REQUIRED is set."""
    missing = missing_tools()
    if not missing:
        return
    message = "missing accessibility tools: " + ", ".join(missing)
    if os.environ.get("VEXILO_E2E_REQUIRED"):
        raise RuntimeError(message + " (VEXILO_E2E_REQUIRED is set)")
    raise unittest.SkipTest(message)


def _gio():
    from gi.repository import Gio, GLib

    return Gio, GLib


class AccessibilityBus:
    """A private session bus with the accessibility bus launcher on it."""

    def __init__(self, display_env):
        self._display_env = display_env
        self._folder = None
        self.session_address = None
        self.address = None
        self._connection = None

    @classmethod
    def shared(cls, display_env):
        """The bus of this process, started on first use beside the desktop
        whose environment is given (the launcher marks its display)."""
        global _bus
        if _bus is None:
            _bus = cls(display_env)
            _bus.start()
        return _bus

    @property
    def program_env(self):
        """What a program needs in its environment to appear on the bus."""
        return {
            "DBUS_SESSION_BUS_ADDRESS": self.session_address,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        }

    def start(self):
        self._folder = tempfile.mkdtemp(prefix="bus-")
        desktop._folders.append(self._folder)
        config = os.path.join(self._folder, "session.conf")
        with open(config, "w") as f:
            f.write(SESSION_CONFIG.format(folder=self._folder))
        daemon = desktop._spawn(
            ["dbus-daemon", "--config-file", config, "--nofork", "--nopidfile",
             "--print-address"],
            env=self._display_env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
        )
        self.session_address = _read_line(daemon, "dbus-daemon's address")
        daemon.stdout.close()  # it prints nothing more
        env = dict(self._display_env, DBUS_SESSION_BUS_ADDRESS=self.session_address)
        launcher = desktop._spawn([LAUNCHER, "--launch-immediately"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        Gio, GLib = _gio()
        session = Gio.DBusConnection.new_for_address_sync(
            self.session_address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def address():
            if launcher.poll() is not None:
                raise RuntimeError("at-spi-bus-launcher ended at start")
            try:
                reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                          "GetAddress", None, GLib.VariantType("(s)"),
                                          Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
            except GLib.Error:
                return None  # not on the bus yet
            return reply.unpack()[0] or None

        self.address = desktop.wait_until(address, TIMEOUT, "the accessibility bus's address")
        session.close_sync(None)
        # pyatspi finds the bus through these when it first connects.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.session_address
        os.environ["AT_SPI_BUS_ADDRESS"] = self.address
        # libatspi gives a program 0.8 s to answer a call; a loaded machine
        # (or a sanitizer build) can take longer, and a test waits anyway.
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi

        Atspi.set_timeout(int(TIMEOUT * 1000), int(TIMEOUT * 1000))

    def send_action(self, accessible, index):
        """Asks the program to do the accessible's action `index`, without
        waiting for its answer."""
        Gio, GLib = _gio()
        if self._connection is None:
            self._connection = Gio.DBusConnection.new_for_address_sync(
                self.address,
                Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        message = Gio.DBusMessage.new_method_call(
            accessible.app.bus_name, accessible.path,
            "org.a11y.atspi.Action", "DoAction")
        message.set_body(GLib.Variant("(i)", (index,)))
        message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
        self._connection.send_message(message, Gio.DBusSendMessageFlags.NONE)
        self._connection.flush_sync(None)


def _read_line(proc, what):
    deadline = time.monotonic() + TIMEOUT
    line = b""
    fd = proc.stdout.fileno()
    while not line.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError(f"timed out waiting for {what}")
        chunk = os.read(fd, 4096)
        if not chunk:
            raise RuntimeError(f"no {what}: the process ended")
        line += chunk
    return line.decode().strip()


def _pump(seconds=0.0):
    """Delivers the bus's events to their listeners, for `seconds` at least."""
    _, GLib = _gio()
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def wait_until(condition, what, timeout=TIMEOUT):
    """desktop.wait_until that keeps delivering the bus's events meanwhile."""
    def check():
        _pump()
        return condition()

    return desktop.wait_until(check, timeout, what)


class Node:
    """One object on the accessibility bus; every property reads it afresh."""

    def __init__(self, bus, accessible):
        self.bus = bus
        self.accessible = accessible

    def __eq__(self, other):
        return isinstance(other, Node) and self.key == other.key

    def __hash__(self):
        return hash(self.key)

    def __repr__(self):
        return f"<{self.role} {self.name!r}>"

    @property
    def key(self):
        return (self.accessible.app.bus_name, self.accessible.path)

    @property
    def role(self):
        return self.accessible.getRoleName()

    @property
    def name(self):
        return self.accessible.name

    @property
    def description(self):
        return self.accessible.description

    @property
    def text(self):
        """The text of its text interface, None where it has none."""
        try:
            text = self.accessible.queryText()
        except NotImplementedError:
            return None
        return text.getText(0, -1)

    @property
    def extents(self):
        """Its rectangle on the screen: x, y, width, height."""
        import pyatspi

        e = self.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def has_state(self, state):
        return self.accessible.getState().contains(state)

    @property
    def showing(self):
        import pyatspi

        return self.has_state(pyatspi.STATE_SHOWING)

    @property
    def active(self):
        import pyatspi

        return self.has_state(pyatspi.STATE_ACTIVE)

    @property
    def actions(self):
        try:
            action = self.accessible.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    @property
    def children(self):
        return [Node(self.bus, child) for child in self.accessible if child is not None]

    def walk(self):
        """This object and all below it, depth first."""
        yield self
        for child in self.children:
            yield from child.walk()

    def find_all(self, role=None, name=None, showing=True):
        """The objects below this one of the role and name given, in the
        order of the tree; only those on the screen unless showing is False."""
        return [n for n in list(self.walk())[1:]
                if (role is None or n.role == role) and (name is None or n.name == name)
                and (not showing or n.showing)]

    def find(self, role=None, name=None, timeout=TIMEOUT):
        """Waits for an object below this one of the role and name given."""
        found = wait_until(lambda: self.find_all(role, name), f"a {role} named {name!r} in {self!r}",
                           timeout)
        return found[0]

    def beside(self, label):
        """The label right of `label` on its line: the nearest one whose
        middle lies within the height of `label`."""
        x, y, width, height = label.extents
        right = []
        for other in self.find_all(role="label"):
            ox, oy, ow, oh = other.extents
            if other != label and ox >= x + width and y <= oy + oh // 2 < y + height:
                right.append((ox, other))
        if not right:
            raise AssertionError(f"no label right of {label!r}")
        return min(right, key=lambda pair: pair[0])[1]

    def press(self, action="Press"):
        """Does the named action, as a screen reader's user would; does not
        wait for the program to finish it."""
        names = self.actions
        if action not in names:
            raise AssertionError(f"{self!r} has no action {action!r}, only {names}")
        self.bus.send_action(self.accessible, names.index(action))

    def dump(self, depth=0):
        """Its tree as lines of role and name, indented by depth; the
        showing objects only."""
        lines = [f"{'  ' * depth}{self.role} {self.name!r}"]
        for child in self.children:
            if child.showing:
                lines += child.dump(depth + 1)
        return lines

    def wait_until(self, condition, what, timeout=TIMEOUT):
        return wait_until(condition, what, timeout)


class EventLog:
    """The bus's name and text change events since the test class began:
    what a screen reader hears of a new score or a new flag to find."""

    TYPES = ("object:property-change:accessible-name", "object:text-changed")

    def __init__(self):
        import pyatspi

        self.events = []
        self._registry = pyatspi.Registry
        self._registry.registerEventListener(self._record, *self.TYPES)

    def close(self):
        self._registry.deregisterEventListener(self._record, *self.TYPES)

    def _record(self, event):
        source = event.source
        key = (source.app.bus_name, source.path) if source else None
        data = event.any_data if isinstance(event.any_data, str) else None
        self.events.append((event.type, key, data))

    def mark(self):
        """A position in the log, for since=."""
        _pump()
        return len(self.events)

    def wait_name(self, node, since=0, timeout=TIMEOUT):
        """Waits for a name change of the object after position `since`."""
        def seen():
            return any(t == self.TYPES[0] and key == node.key for t, key, _ in self.events[since:])

        wait_until(seen, f"a name change of {node!r}", timeout)

    def wait_text(self, node, inserted, since=0, timeout=TIMEOUT):
        """Waits for the text `inserted` to be announced as the object's new text."""
        def seen():
            return any(t == "object:text-changed:insert" and key == node.key and data == inserted
                       for t, key, data in self.events[since:])

        wait_until(seen, f"{inserted!r} inserted into {node!r}", timeout)

    def changed(self, since=0):
        """The objects whose name changed after position `since`, as keys."""
        _pump()
        return {key for t, key, _ in self.events[since:] if t == self.TYPES[0]}


class AccessibleTestCase(desktop.DesktopTestCase):
    """desktop.DesktopTestCase with the accessibility bus: programs started
    through the test appear on it; self.events hears its name and text
    changes."""

    bus = None
    events = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Not ours to mend: pyatspi calls libatspi functions that libatspi
        # marks as deprecated, and gi imports in a way Python warns about.
        # (Here, since unittest's runner sets its own filters for the run.)
        warnings.filterwarnings("ignore", category=DeprecationWarning, module=r"pyatspi\b")
        warnings.filterwarnings("ignore", category=ImportWarning, message="DynamicImporter")
        check_tools()
        cls.bus = AccessibilityBus.shared(cls.desktop.env)
        # Listening before any program starts: a program asks the registry
        # which events are listened to when it registers.
        cls.events = EventLog()
        cls.addClassCleanup(cls.events.close)

    def start_program(self, name, **kwargs):
        env = dict(self.bus.program_env)
        env.update(kwargs.pop("env", None) or {})
        return super().start_program(name, env=env, **kwargs)

    def application(self, app):
        """The program's application object on the bus, once it is there."""
        import pyatspi

        def registered():
            desk = pyatspi.Registry.getDesktop(0)
            for candidate in desk:
                if candidate is not None and candidate.get_process_id() == app.proc.pid:
                    return Node(self.bus, candidate)
            return None

        return wait_until(registered, f"{app.path} on the accessibility bus")

    def window(self, app, title, timeout=TIMEOUT):
        """Waits for a window of the program with this title to show on the bus."""
        root = self.application(app)

        def shown():
            for node in root.children:
                if node.name == title and node.showing:
                    return node
            return None

        return wait_until(shown, f"a window {title!r} on the bus", timeout)

    def wait_gone(self, node, timeout=TIMEOUT):
        """Waits until the window no longer shows."""
        wait_until(lambda: not node.showing, f"{node!r} to close", timeout)

    def save_tree(self, node, name):
        """Writes the object's tree (role and name) to <screenshots>/<name>.txt."""
        path = os.path.join(desktop.screenshot_dir(), name + ".txt")
        with open(path, "w") as f:
            f.write("\n".join(node.dump()) + "\n")
        return path

    def colours_at(self, points):
        """The colours of these screen pixels, as '#rrggbb', from one grab
        of the screen."""
        result = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                env=self.desktop.env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=TIMEOUT, check=True)
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", result.stdout)
        if not m:
            raise AssertionError("the screen grab is no 8-bit PPM")
        width, pixels = int(m.group(1)), result.stdout[m.end():]
        colours = []
        for x, y in points:
            at = 3 * (y * width + x)
            colours.append("#" + pixels[at:at + 3].hex())
        return colours

    def settled(self, read, what, pause=0.3):
        """Waits until read() gives something true, and the same twice
        `pause` seconds apart: a picture that has been painted."""
        last = [None]

        def steady():
            now = read()
            same = now == last[0]
            last[0] = now
            if now and same:
                return now
            time.sleep(pause)
            return None

        return wait_until(steady, what)


# Pictures of one colour each, for reading which flag a picture box shows
# from the screen: every flag file gets a colour of its own.

def flag_colour(i):
    """The colour of the i-th picture (0..31), as (r, g, b): each channel a
    step of 60 or more from the next colour's."""
    return (40 + (i % 4) * 60, 40 + (i // 4 % 4) * 60, 60 + (i // 16) * 120)


def write_bmp(path, colour, width=12, height=8):
    """A 24-bit uncompressed BMP of one colour."""
    row = bytes((colour[2], colour[1], colour[0])) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header_size = 14 + 40
    data = b"BM" + (header_size + len(pixels)).to_bytes(4, "little") + b"\0\0\0\0"
    data += header_size.to_bytes(4, "little")
    data += (40).to_bytes(4, "little") + width.to_bytes(4, "little")
    data += height.to_bytes(4, "little") + (1).to_bytes(2, "little") + (24).to_bytes(2, "little")
    data += b"\0" * 4 + len(pixels).to_bytes(4, "little") + (2835).to_bytes(4, "little") * 2
    data += b"\0" * 8
    with open(path, "wb") as f:
        f.write(data + pixels)


def colour_pictures(folder, files):
    """Replaces each picture file in the folder by one of its own colour;
    returns {'#rrggbb': file name}."""
    colours = {}
    for i, name in enumerate(files):
        r, g, b = flag_colour(i)
        write_bmp(os.path.join(folder, name), (r, g, b))
        colours[f"#{r:02x}{g:02x}{b:02x}"] = name
    return colours
