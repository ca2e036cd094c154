"""The end-to-end harness's own connection to the X server, through libX11
by ctypes, for what the X tools cannot tell (see desktop.py)."""

import ctypes
import ctypes.util


class PointerGrabs:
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
