"""A top-level window of the end-to-end harness's desktop, by its X id:
where it lies, its frame, and a user's clicks on it (see desktop.py)."""

import re
import subprocess
import time
from collections import namedtuple

from waits import TIMEOUT, wait_until

Geometry = namedtuple("Geometry", "x y width height")
Extents = namedtuple("Extents", "left right top bottom")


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
