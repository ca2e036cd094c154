"""The window managers the end-to-end harness runs (see desktop.py): how each
is started and configured in the desktop's private HOME, which tools it
needs, and the parts of its frame that tests click."""

import os
import shutil
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
OPENBOX_CONFIG = os.path.join(HERE, "openbox-rc.xml")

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
